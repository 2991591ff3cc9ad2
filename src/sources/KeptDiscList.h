// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "jobs/JobList.h"
#include "jobs/JobListStore.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tw {

// A saved DVD list as it was saved, with the title sets its rows came from.
// Its disc may be missing when the program starts: the list is then kept, not
// replaced by an empty one, until the same title sets are read again (the
// disc inserted and opened, or the next start with it present), when the rows
// read anew take back their ticks, statuses, marks and stream choices.
class KeptDiscList {
public:
    KeptDiscList(std::unique_ptr<JobList> rows, QueueContext context);

    const QueueContext &context() const { return m_context; }
    // Whether the title sets just read are the list's own, in its order.
    bool isOf(const QStringList &ifoPaths) const;
    // The disc the list needs, as the user chose it: the folder above
    // VIDEO_TS, the disc image or the drive.
    QString discName() const;
    // Gives rows read anew from the disc their saved state. False, and
    // nothing changed, when the disc gave other rows than those saved.
    bool restoreInto(JobList &rows) const;

private:
    std::unique_ptr<JobList> m_rows;
    QueueContext m_context;
};

}  // namespace tw

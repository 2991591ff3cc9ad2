// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "DiscRead.h"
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

class TrackChoice;

// The saved DVD list from its load at start until the rows read again from its
// disc take it back, or a list the user made takes its place.
class KeptDiscRestore {
public:
    // Keeps a saved DVD list; its disc is to be read again.
    void keep(std::unique_ptr<JobList> rows, QueueContext context);
    // The read of its title sets starts, in the view the list was saved in.
    void readStarts(TitleReader &titles);
    // Whether a list of `rowCount` rows may be saved over the file: a kept
    // list whose disc is missing is never replaced by an empty one; a list
    // the user made meanwhile takes its place.
    bool maySave(int rowCount);
    // After a disc read: true when it was the kept list's own and found no
    // disc, or only part of it (the rows read go, and the list stays kept).
    bool readMissed(const DiscRead::Outcome &outcome, TitleReader &titles, int rowCount);
    // Gives the kept list back to the rows just read when they come from its
    // own title sets, in the view it was saved in; true when it did.
    bool takeBack(TitleReader &titles, TrackChoice &tracks, JobList &rows);
    // The list kept, null when none is.
    const KeptDiscList *list() const { return m_list.get(); }

private:
    std::unique_ptr<KeptDiscList> m_list;
    bool m_reading = false;
    bool m_onDisk = false;
};

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MediaProbe.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"

#include <QStringList>
#include <optional>

namespace tw {

// The name filters of the open-file dialog, in Qt's form, in their order.
QStringList openDialogFilters();
// The extensions that a folder import takes, lower case with the dot.
const QStringList &folderVideoExtensions();
// The files of one folder (not its sub-folders) that a folder import takes,
// in the order a person reads their names: letters without regard to case,
// digits by their value ("clip2" before "clip10"). A name whose bytes are no
// UTF-8 is given with U+FFFD in their place: no file has that path, and the
// import names it as left out.
QStringList folderVideoFiles(const QString &folder);

struct SettledRates {
    QString videobit;
    QString audiobit;
    QString resolution;
};
// Fills in what the probe did not find: the video rate from the overall rate
// less the audio rate, and the defaults 768 / 128 kb/s and 320x240.
SettledRates settleRates(const ProbeResult &probe);

// The row caption of a file: its name without the extension.
QString fileRowTitle(const QString &path);
// The status text of a new row, from the language file.
QString newRowStatus(const SharedState &state);
// The row and records of a probed file, the output size left empty; nothing
// when the probe found no length.
std::optional<JobList::Entry> probedFileEntry(const QString &path, const ProbeResult &probe, const QString &status);

}  // namespace tw

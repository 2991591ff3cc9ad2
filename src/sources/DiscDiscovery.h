// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "TitleReader.h"

#include <QString>
#include <QStringList>

namespace tw {

// The title-set IFO files of a chosen folder: those lying directly in it and
// in a VIDEO_TS folder directly below it (any letter case), never deeper,
// and never VIDEO_TS.IFO (the disc menu). A disc image file stands for its
// disc: its title sets are listed as "<image>/VIDEO_TS/VTS_nn_0.IFO".
// Without the edition switch the search stops at the first IFO file met and
// reports it as refused. An image's title sets are listed by `listTitleSets`.
struct IfoSearch {
    QStringList ifoPaths;
    bool editionRefused = false;
    bool found() const { return editionRefused || !ifoPaths.isEmpty(); }
};
IfoSearch findIfoFiles(const QString &folder, bool generalDvd = true,
                       const TitleSetLister &listTitleSets = readTitleSetIfoPaths);

// Reads what the search found into rows, as "Add DVD" does once the list was
// emptied (TitleReader::startDisc). `found` false asks for "Not found DVD
// movies in this folder"; `editionRefused` for the edition question; else
// the window selects `selectRow` (-1: none) and runs the list click. Title
// sets that could not be read are left out of the list and named in
// `skipped` (their IFO paths), so the user learns what is missing.
struct DiscLoad {
    bool found = false;
    bool editionRefused = false;
    int selectRow = -1;
    QStringList skipped;
};
DiscLoad loadDisc(TitleReader &reader, const QString &folder, bool generalDvd = true);

}  // namespace tw

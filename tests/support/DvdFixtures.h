// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "dvd/IfoFile.h"
#include "jobs/JobList.h"

#include <QMap>
#include <QString>
#include <initializer_list>

namespace tw::test {

// The authored DVD fixtures (tests/fixtures/make-dvd.sh): "disc" (a DVD
// folder), "disc.iso", "damaged", "wide", "late".
QString dvdFixture(const QString &name);
// The disc encoder program.
QString mydvdProgram();
// VIDEO_TS/VTS_nn_0.IFO of the fixture folder "disc".
QString discIfo(int titleSet);

// A job-list row of a video file.
JobList::Row fileRow(const QString &title);

// IFO contents made up in a test, to drive the title reader's rules.
struct FakeCell {
    std::uint32_t first;
    std::uint32_t last;
    int seconds;
};
IfoChain fakeChain(int seconds, std::initializer_list<FakeCell> cells);
IfoContents fakeIfo(QList<IfoChain> chains, int audioStreams = 2, int subStreams = 1);

// An IfoOpener that serves fake contents by path; other paths cannot be read.
class FakeIfoFiles {
public:
    QMap<QString, IfoContents> files;
    IfoOpener opener();
};

}  // namespace tw::test

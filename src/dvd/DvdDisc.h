// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <dvdread/dvd_reader.h>
#include <functional>
#include <memory>

namespace tw {

// The disc root and title-set number behind a title-set IFO path. The root
// is the folder above VIDEO_TS (or the disc image, or the drive's mount
// point); an IFO lying outside a VIDEO_TS folder has its own folder as root.
struct IfoLocation {
    QString root;
    int titleSet = 0;  // 1..99, 0 when the name is not VTS_nn_0.IFO
};
IfoLocation locateIfo(const QString &ifoPath);

// The number of title sets that the VIDEO_TS.IFO of a disc image or drive
// names (libdvdread reads them as a whole), at most 99; -1 when it is no
// readable DVD.
int titleSetCount(const QString &root);

// "<root>/VIDEO_TS/VTS_nn_0.IFO" for title sets 1..count (count at most 99).
QStringList titleSetIfoPaths(const QString &root, int count);

// Lists the title-set IFO paths of a disc image or drive; empty when it is
// no readable DVD. readTitleSetIfoPaths reads them in this process,
// childTitleSetLister (IfoChildReader.h) in a child, where a damaged disc
// must not end the caller.
using TitleSetLister = std::function<QStringList(const QString &root)>;
QStringList readTitleSetIfoPaths(const QString &root);

// What a user of an encrypted disc is told: libdvdread reads one as it is,
// scrambled, unless libdvdcss is installed.
QString encryptedDiscAdvice();

// An opened DVD: a folder, a disc image or a drive, as libdvdread reads it,
// with libdvdread's own messages kept off the console.
class DvdDisc {
public:
    static std::unique_ptr<DvdDisc> open(const QString &root);
    ~DvdDisc();
    DvdDisc(const DvdDisc &) = delete;
    DvdDisc &operator=(const DvdDisc &) = delete;

    dvd_reader_t *handle() const { return m_dvd; }

private:
    explicit DvdDisc(dvd_reader_t *dvd) : m_dvd(dvd) { }
    dvd_reader_t *m_dvd;
};

}  // namespace tw

#pragma once

#include <QString>
#include <QStringList>
#include <dvdread/dvd_reader.h>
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

// The title-set IFO paths of a disc image or drive that libdvdread reads as
// a whole, "<root>/VIDEO_TS/VTS_nn_0.IFO" for each title set the disc's
// VIDEO_TS.IFO names; empty when it is no readable DVD.
QStringList titleSetIfoPaths(const QString &root);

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
    explicit DvdDisc(dvd_reader_t *dvd) : m_dvd(dvd) {}
    dvd_reader_t *m_dvd;
};

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
#include "DvdDisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <dvdread/ifo_read.h>

namespace tw {

namespace {

// Drops every libdvdread message; passed to DVDOpen2 so opening a disc prints nothing through the
// logger.
void silentLog(void *, dvd_logger_level_t, const char *, va_list)
{
}

const dvd_logger_cb kSilentLogger{silentLog};

}  // namespace

IfoLocation locateIfo(const QString &ifoPath)
{
    const QString clean = QDir::cleanPath(ifoPath);
    const int slash = static_cast<int>(clean.lastIndexOf(QLatin1Char('/')));
    const QString name = clean.mid(slash + 1);
    // A path with no slash before the name, or a name right below "/", takes "/" as its folder.
    QString folder = slash > 0 ? clean.left(slash) : QStringLiteral("/");

    IfoLocation where;
    // An IFO inside VIDEO_TS, in any case, has its root one folder up:
    // "/media/dvd/VIDEO_TS/VTS_01_0.IFO" gives "/media/dvd".
    if (QFileInfo(folder).fileName().compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0) {
        const int up = static_cast<int>(folder.lastIndexOf(QLatin1Char('/')));
        folder = up > 0 ? folder.left(up) : QStringLiteral("/");
    }
    where.root = folder;

    static const QLatin1String prefix("VTS_"), suffix("_0.IFO");
    // Only a 12-character VTS_NN_0.IFO with two digits from 01 to 99 sets the title set; the digit
    // check rejects signs that toInt would accept.
    if (name.size() == 12 && name.startsWith(prefix, Qt::CaseInsensitive)
        && name.endsWith(suffix, Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = name.mid(4, 2).toInt(&ok);
        if (ok && n >= 1 && n <= 99 && name.at(4).isDigit() && name.at(5).isDigit())
            where.titleSet = n;
    }
    return where;
}

std::unique_ptr<DvdDisc> DvdDisc::open(const QString &root)
{
    // libdvdread reports a missing path on stderr, past its logger.
    if (!QFileInfo::exists(root))
        return nullptr;
    const QByteArray path = QFile::encodeName(root);
    dvd_reader_t *dvd = DVDOpen2(nullptr, &kSilentLogger, path.constData());
    if (!dvd)
        return nullptr;
    // The returned object owns the reader and closes it when destroyed.
    return std::unique_ptr<DvdDisc>(new DvdDisc(dvd));
}

int titleSetCount(const QString &root)
{
    const std::unique_ptr<DvdDisc> disc = DvdDisc::open(root);
    if (!disc)
        return -1;
    ifo_handle_t *vmg = ifoOpenVMGI(disc->handle());
    if (!vmg)
        return -1;
    // A missing VMG table counts as zero sets and more than 99 are capped, as names hold two
    // digits; -1 means the disc or its VMG could not be opened.
    const int sets = vmg->vmgi_mat ? vmg->vmgi_mat->vmg_nr_of_title_sets : 0;
    ifoClose(vmg);
    return std::min(sets, 99);
}

QStringList titleSetIfoPaths(const QString &root, int count)
{
    QStringList paths;
    // Paths are built, not checked: count 2 gives VTS_01_0.IFO and VTS_02_0.IFO; -1 or 0 gives an
    // empty list.
    for (int n = 1; n <= count; ++n)
        paths.append(QStringLiteral("%1/VIDEO_TS/VTS_%2_0.IFO").arg(root).arg(n, 2, 10, QLatin1Char('0')));
    return paths;
}

QStringList readTitleSetIfoPaths(const QString &root)
{
    return titleSetIfoPaths(root, titleSetCount(root));
}

QString encryptedDiscAdvice()
{
    return QStringLiteral("the disc is encrypted (CSS) and cannot be read without libdvdcss; on Debian, install the "
                          "contrib package libdvd-pkg, which builds and installs it");
}

DvdDisc::~DvdDisc()
{
    DVDClose(m_dvd);
}

}  // namespace tw

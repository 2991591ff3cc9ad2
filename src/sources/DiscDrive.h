// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

namespace tw {

// The mount behind a path, from the text of /proc/self/mountinfo: the mount
// whose mount point is the longest folder prefix of the path.
struct MountEntry {
    QString mountPoint;
    QString source;  // e.g. /dev/sr0
};
MountEntry mountOf(const QString &path, const QString &mountinfo);

// Whether a block device is an optical drive: /dev/srN, or a device whose
// SCSI type under sysBlock (normally /sys/block) is 5 (CD/DVD).
bool isOpticalDevice(const QString &device, const QString &sysBlock = QStringLiteral("/sys/block"));

// The system questions that disc discovery asks about a chosen folder.
class DriveQuery {
public:
    virtual ~DriveQuery() = default;
    // Whether the path lies on an optical drive.
    virtual bool isOpticalDrive(const QString &path) = 0;
    // Asks the system about the volume at the path; blocks until it answers
    // (a drive may first spin up). False when the query failed.
    virtual bool queryVolume(const QString &path) = 0;
};

// The real answers: /proc/self/mountinfo, /sys/block, statvfs.
class SystemDriveQuery : public DriveQuery {
public:
    bool isOpticalDrive(const QString &path) override;
    bool queryVolume(const QString &path) override;
};

// The one volume query of a disc discovery, on a thread of its own; its
// answer arrives as answered() on the thread that started it.
class DrivePollThread : public QThread {
    Q_OBJECT
public:
    DrivePollThread(DriveQuery &query, QString path, QObject *parent = nullptr);

signals:
    void answered(bool ok);

protected:
    void run() override;

private:
    DriveQuery &m_query;
    QString m_path;
};

// Waits for the volume query while the event loop keeps running, so the
// window stays responsive. Returns the query's answer; the discovery goes on
// whatever it is.
bool waitForDrive(DriveQuery &query, const QString &path);

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
#include "AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>
#include <sys/stat.h>

namespace tw::AppFolders {

namespace {

// Takes the variable when it holds an absolute path, else the fallback below home: with
// XDG_CONFIG_HOME unset or relative, ".config" gives $HOME/.config.
QString baseFolder(const char *variable, const char *fallbackBelowHome)
{
    const QString fromEnv = qEnvironmentVariable(variable);
    // The XDG rules ignore a relative path.
    if (!fromEnv.isEmpty() && QDir::isAbsolutePath(fromEnv))
        return QDir::cleanPath(fromEnv);
    return QDir::cleanPath(QDir::homePath() + u'/' + QLatin1String(fallbackBelowHome));
}

// Appends "/tarnwick" and makes that folder private on every call, so a folder removed meanwhile
// is made again.
QString ourFolder(const char *variable, const char *fallbackBelowHome)
{
    const QString path = baseFolder(variable, fallbackBelowHome) + QLatin1String("/tarnwick");
    ensurePrivateFolder(path);
    return path;
}

}  // namespace

// Only the last folder gets mode 0700; its parents are made by mkpath with the usual mode. EEXIST
// is accepted because another process may make the folder between the check and mkdir.
bool ensurePrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent))
            return false;
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // Checked after making it: a symbolic link or a plain file at the path is refused, and chmod
    // narrows a folder that already existed with wider rights.
    const QFileInfo made(path);
    if (!made.isDir() || made.isSymLink())
        return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

QString settingsFolder()
{
    return ourFolder("XDG_CONFIG_HOME", ".config");
}
QString markersFolder()
{
    return ourFolder("XDG_DATA_HOME", ".local/share");
}
QString stateFolder()
{
    return ourFolder("XDG_STATE_HOME", ".local/state");
}

QString appFolder()
{
    return QCoreApplication::applicationDirPath();
}

}  // namespace tw::AppFolders

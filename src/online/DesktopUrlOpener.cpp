// SPDX-License-Identifier: GPL-2.0-or-later
#include "DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace tw {

// Disconnecting first keeps a run that is killed when m_runs deletes its children from reaching
// reportFailure as if xdg-open had failed.
DesktopUrlOpener::~DesktopUrlOpener()
{
    for (QProcess *run : m_runs.findChildren<QProcess *>())
        run->disconnect();
}

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // With no xdg-open on the path, Qt's own opener decides at once, and no later failure is
    // reported.
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    auto *run = new QProcess(&m_runs);
    run->setStandardOutputFile(QProcess::nullDevice());
    run->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(run, &QProcess::finished, run, [this, run, url](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            reportFailure(url);
        run->deleteLater();
    });
    // A process that fails to start never emits finished, so this is its only report and its only
    // cleanup; other errors are followed by finished.
    QObject::connect(run, &QProcess::errorOccurred, run, [this, run, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        reportFailure(url);
        run->deleteLater();
    });
    run->start(opener, {url.toString(QUrl::FullyEncoded)});
    // True means only that xdg-open was launched.
    return true;
}

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
// Paths handed to the main window from outside, dropped on it or given to the
// program when it starts: each goes to the Add command of its kind.
#include "MainWindow.h"
#include "jobs/Availability.h"
#include "jobs/HintLine.h"

#include "sources/DroppedPaths.h"
#include "widgets/TrayIcon.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tw {

namespace {

QStringList localPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// The files are read where they are and stay there: a drop is taken as a
// copy (or a link), never as a move, after which the program the files came
// from would delete them. A drop that offers only a move is turned down.
bool acceptAsCopy(QDropEvent *event)
{
    if (localPaths(event->mimeData()).isEmpty())
        return false;
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    }
    return false;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    acceptAsCopy(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    acceptAsCopy(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    if (!acceptAsCopy(event))
        return;
    const QStringList paths = localPaths(event->mimeData());
    // The program the paths were dragged from waits until the drop returns;
    // the Add commands ask questions and read discs, so they run after it.
    QMetaObject::invokeMethod(
        this, [this, paths] { addPaths(paths); }, Qt::QueuedConnection);
}

void MainWindow::addPaths(const QStringList &paths)
{
    const DropPlan plan = planDrop(paths);
    // Paths that name nothing are named with the files the import leaves out.
    m_fileImport->noteLeftOut(plan.leftOut);
    if (plan.isEmpty()) {
        if (!isImportingFiles())
            reportLeftOut();
        return;
    }
    const bool asked = dropAsksToClearList(plan, m_state, m_jobs.count());
    if (asked && !confirmClearing()) {
        m_fileImport->takeLeftOut();
        return;
    }
    if (!plan.disc.isEmpty() || !plan.ifoFiles.isEmpty()) {
        if (!plan.disc.isEmpty())
            addDisc(plan.disc);
        else
            addIfoFiles(plan.ifoFiles);
        if (!isImportingFiles())
            reportLeftOut();
        return;
    }
    if (!plan.folder.isEmpty() && !importFolder(plan.folder, asked)) {
        m_fileImport->takeLeftOut();
        return;
    }
    if (!plan.videoFiles.isEmpty())
        importFiles(plan.videoFiles);
}

void MainWindow::bringToFront()
{
    if (m_tray->iconShown())
        m_tray->iconActivated(QSystemTrayIcon::Trigger);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

}  // namespace tw

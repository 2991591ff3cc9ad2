// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's side of the preview: the panel it draws into, the
// buttons, and what the preview asks of the window.
#include "MainWindow.h"

#include "preview/MpvDiscPlayer.h"
#include "preview/MpvFilePlayer.h"
#include "preview/PreviewController.h"
#include "preview/PreviewPanel.h"
#include "skin/SkinBinding.h"
#include "skin/SkinButton.h"
#include "skin/SkinForm.h"
#include "widgets/SkinAssembly.h"
#include "widgets/WaitWindow.h"

#include <QTreeView>

namespace tw {

FilePlayer &MainWindow::filePlayer()
{
    return *m_filePlayer;
}

void MainWindow::buildPreview()
{
    // The panel stays hidden until the controller calls showPreviewPanel.
    m_previewPanel = new PreviewPanel(this);
    m_previewPanel->setObjectName(QStringLiteral("pl_play"));
    m_previewPanel->hide();
    // Both players are created before the controller, which takes them by reference. m_runner must
    // already exist, since its snapshot signal is connected here.
    m_discPlayer = std::make_unique<MpvDiscPlayer>();
    m_filePlayer = std::make_unique<MpvFilePlayer>();
    m_preview = std::make_unique<PreviewController>(m_state, m_jobs, static_cast<PreviewHost &>(*this), *m_discPlayer,
                                                    *m_filePlayer);
    connect(m_runner.get(), &ConversionRunner::snapshotEnded, m_preview.get(), &PreviewController::snapshotEnded);

    // skinText builds one slot per skin label. The name is a string literal, so capturing the
    // pointer stays valid. The skin is checked at each call, not once here.
    const auto skinText = [this](const char *name) {
        return [this, name](const QString &text) {
            if (m_skin && m_skin->isSkinned())
                m_skin->binding().setSkinText(QLatin1String(name), text);
        };
    };
    connect(m_preview.get(), &PreviewController::playTimeChanged, this, skinText("play_time"));
    connect(m_preview.get(), &PreviewController::beginTimeChanged, this, skinText("begin_time"));
    connect(m_preview.get(), &PreviewController::endTimeChanged, this, skinText("End_time"));
    connect(m_preview.get(), &PreviewController::playFillChanged, this, [this](int fraction) {
        if (m_skin && m_skin->isSkinned())
            m_skin->binding().setFillFraction(QStringLiteral("playpos"), fraction);
    });
    // play_bar is looked up on every change. Without a skin, or without that object, the change is
    // dropped.
    connect(m_preview.get(), &PreviewController::playBarPositionChanged, this, [this](int position) {
        if (SkinObject *bar = skinObject(QStringLiteral("play_bar")))
            bar->setPosition(position);
    });
    connect(m_preview.get(), &PreviewController::playBarVisibleChanged, this, [this](bool visible) {
        if (SkinObject *bar = skinObject(QStringLiteral("play_bar")))
            bar->setVisible(visible);
    });

    // Each button is kept in m_previewButtons and forwards its click straight to a controller
    // slot. The object names are the ones the shortcuts code finds by name, such as bt_play and
    // bt_playstop.
    const auto button = [this](const char *name, const QString &caption, void (PreviewController::*handler)()) {
        auto *b = new SkinButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        connect(b, &QAbstractButton::clicked, m_preview.get(), handler);
        m_previewButtons.append(b);
        return b;
    };
    button("bt_play", QStringLiteral("Play"), &PreviewController::play);
    button("bt_playstop", QStringLiteral("Stop Preview"), &PreviewController::stop);
    button("bt_back", QStringLiteral("-30 s"), &PreviewController::stepBack);
    button("bt_next", QStringLiteral("+30 s"), &PreviewController::stepForward);
    button("bt_begin", QStringLiteral("Begin"), &PreviewController::markBegin);
    button("bt_end", QStringLiteral("End"), &PreviewController::markEnd);
    button("bt_images", QStringLiteral("Snapshot"), &PreviewController::takeSnapshot);
}

SkinObject *MainWindow::skinObject(const QString &name) const
{
    // nullptr comes back whenever no skin is shown.
    return m_skin && m_skin->isSkinned() ? m_skin->binding().object(name) : nullptr;
}

int MainWindow::selectedRow()
{
    const QList<int> rows = selectedRows();
    // -1 means nothing is selected.
    return rows.isEmpty() ? -1 : rows.first();
}

void MainWindow::selectRow(int row)
{
    // Unlike selectRowAndShowDetails, this only moves the selection and does not call
    // showRowDetails itself.
    if (row >= 0 && row < m_jobs.count())
        m_jobView->selectionModel()->setCurrentIndex(m_jobs.index(row, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int MainWindow::longestRow()
{
    return m_titles.longestRow();
}

PreviewWindow MainWindow::showPreviewPanel()
{
    return m_previewPanel->showForPlayer();
}

void MainWindow::hidePreviewPanel()
{
    m_previewPanel->hide();
}

void MainWindow::showPlayHint()
{
    // The wait window is switched out of disc mode and run modally, so this returns only once it
    // closes. Without a wait window nothing is shown.
    if (m_windows.wait) {
        m_windows.wait->setWaitForDisc(false);
        m_windows.wait->exec();
    }
}

EncoderChoices MainWindow::currentChoices()
{
    // This gives the same choices offerDiscTracks uses, by passing -1 to choicesFor.
    return choicesFor(-1);
}

void MainWindow::startSnapshot(const EncoderRecord &rec)
{
    m_runner->startSnapshot(rec);
}

}  // namespace tw

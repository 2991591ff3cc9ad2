// SPDX-License-Identifier: GPL-2.0-or-later
#include "AppWindows.h"

#include "mainwindow/MainWindow.h"
#include "online/SendLogWindow.h"
#include "settings/OutputFolderDialog.h"
#include "settings/SettingsDialog.h"
#include "widgets/TipsWindow.h"
#include "widgets/WaitWindow.h"

namespace tw {

// The main window is made first because every other window takes it as its parent. The members are
// declared in the same order, so the initializer list really runs in this order.
AppWindows::AppWindows(const QString &executablePath, const QString &logFolder)
    : m_main(std::make_unique<MainWindow>(executablePath, logFolder)),
      m_outputFolder(std::make_unique<OutputFolderDialog>(m_main.get())),
      m_settings(std::make_unique<SettingsDialog>(m_main.get())),
      m_wait(std::make_unique<WaitWindow>(m_main.get())),
      m_sendLog(std::make_unique<SendLogWindow>(m_main.get())),
      m_tips(std::make_unique<TipsWindow>(m_main.get()))
{
    // The windows are handed over only once all of them exist, so the main window gets every one
    // in a single call. The unique pointers here still hold them.
    m_main->attachWindows({m_outputFolder.get(), m_settings.get(), m_wait.get(), m_sendLog.get(), m_tips.get()});
}

// This is defined here, where every window type is complete, because the unique pointers must see
// the full types to delete them; the header only declares them. Members go in reverse order, so
// the main window goes last.
AppWindows::~AppWindows() = default;

}  // namespace tw

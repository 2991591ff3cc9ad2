// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

class QString;

namespace tw {

class MainWindow;
class OutputFolderDialog;
class SettingsDialog;
class WaitWindow;
class SendLogWindow;
class TipsWindow;

// Every window of the program, created at start in a fixed order (the main
// window first) and kept until the program ends.
class AppWindows {
public:
    AppWindows(const QString &executablePath, const QString &logFolder);
    ~AppWindows();

    MainWindow &main() { return *m_main; }

private:
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<OutputFolderDialog> m_outputFolder;
    std::unique_ptr<SettingsDialog> m_settings;
    std::unique_ptr<WaitWindow> m_wait;
    std::unique_ptr<SendLogWindow> m_sendLog;
    std::unique_ptr<TipsWindow> m_tips;
};

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
#include "SharedState.h"

#include "platform/AppFolders.h"
#include "platform/ConversionLogFile.h"
#include "platform/Utc8Time.h"

#include <QFileInfo>

namespace tw {

SharedState::SharedState(QObject *parent) : QObject(parent)
{
}

SharedState::~SharedState() = default;

// Each value is set through its setter, so each change emits changed.
void setUpSharedState(SharedState &state, const QString &executablePath, const QString &logFolder)
{
    state.setExecutableName({});
    state.setChosenCategory(-1);
    state.setChosenProfile(-1);
    state.setPreviewing(false);
    state.setConverting(false);
    state.setFileMode(true);

    state.setVersionStamp(versionStamp(executablePath));

    const QString folder = QFileInfo(executablePath).absolutePath();
    state.setAppFolder(folder);
    state.setLangIni(std::make_unique<IniFile>(folder + QLatin1String("/lug.ini")));
    // pages.ini must be opened before the two reads below, which dereference it. The log window
    // defaults to hidden and tips to shown.
    state.setPagesIni(IniFile::openShipped(folder + QLatin1String("/pages.ini"), AppFolders::settingsFolder()));
    state.setShowLogWindow(state.pagesIni()->readBool(QStringLiteral("ini"), QStringLiteral("bshowlogdlg"), false));
    state.setShowTips(state.pagesIni()->readBool(QStringLiteral("ini"), QStringLiteral("bshow"), true));

    // The path that ConversionLogFile::createEmpty returns becomes the log path.
    state.setLogPath(ConversionLogFile::createEmpty(logFolder));
}

}  // namespace tw

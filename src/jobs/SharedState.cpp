// SPDX-License-Identifier: GPL-2.0-or-later
#include "SharedState.h"

#include "platform/AppFolders.h"
#include "platform/ConversionLogFile.h"
#include "platform/Utc8Time.h"

#include <QFileInfo>

namespace tw {

void setUpSharedState(SharedState &state, const QString &executablePath, const QString &logFolder)
{
    state.ExeName.clear();
    state.CurCategory = -1;
    state.ChosenProfile = -1;
    state.bPreviewing = false;
    state.bConverting = false;
    state.bFileMode = true;

    state.VerStamp = versionStamp(executablePath);

    const QString folder = QFileInfo(executablePath).absolutePath();
    state.AppFolder = folder;
    state.LangIni = std::make_unique<IniFile>(folder + QLatin1String("/lug.ini"));
    state.PagesIni = IniFile::openShipped(folder + QLatin1String("/pages.ini"), AppFolders::settingsFolder());
    state.bShowLogDlg = state.PagesIni->readBool(QStringLiteral("ini"), QStringLiteral("bshowlogdlg"), false);
    state.bShowPages = state.PagesIni->readBool(QStringLiteral("ini"), QStringLiteral("bshow"), true);

    state.LogPath = ConversionLogFile::createEmpty(logFolder);
}

}  // namespace tw

// The main window's DVD commands: adding a disc or IFO files, the title and
// chapter views, and the track lists of the selected row.
#include "Tfm_main.h"

#include "platform/IniFile.h"
#include "presentation/MainWindowSkin.h"
#include "presentation/SkinBinding.h"
#include "presentation/Tfm_add.h"
#include "settings/Tfm_dir.h"
#include "sources/DiscDiscovery.h"
#include "sources/DiscDrive.h"

#include <QComboBox>
#include <QFileDialog>
#include <QSignalBlocker>
#include <QTreeView>

namespace tw {

bool Tfm_main::refusedWhileBusyDvd()
{
    const int hint = m_state.bConverting ? 26 : m_state.bPreviewing ? 27 : 0;
    if (hint == 0)
        return m_importing;
    m_prompts->warning(ShowHintLine(hint).value_or(QString()));
    return true;
}

void Tfm_main::selectRowAndClick(int row)
{
    if (row < 0 || row >= m_jobs.count())
        return;
    m_lv->selectionModel()->setCurrentIndex(m_jobs.index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvClick();
}

void Tfm_main::AddDisc()
{
    if (refusedWhileBusyDvd())
        return;
    const QString folder = m_windows.dir ? m_windows.dir->choose(ShowHintLine(32).value_or(QString())) : QString();
    if (folder.isEmpty()) {
        ApplyAvailability();
        return;
    }
    AddDisc(folder);
}

void Tfm_main::AddDisc(const QString &folder)
{
    if (refusedWhileBusyDvd())
        return;
    if (m_windows.add)
        m_windows.add->show();
    if (m_state.SettingsIni)
        m_state.SettingsIni->writeString(QStringLiteral("BluRay"), QStringLiteral("Path"), folder);
    m_titles.StartDisc();
    m_lv->show();
    m_importing = true;
    ApplyAvailability();
    if (m_drives.isOpticalDrive(folder))
        WaitForDrive(m_drives, folder);
    const DiscLoad loaded = LoadDisc(m_titles, folder);
    m_importing = false;
    if (m_windows.add)
        m_windows.add->hide();
    if (!loaded.found) {
        m_lv->hide();
        m_prompts->information(langText(QStringLiteral("MessageDlg"),
                                        QStringLiteral("Not found DVD movies in this folder")));
    } else {
        selectRowAndClick(loaded.selectRow);
    }
    ApplyAvailability();
}

void Tfm_main::AddIfoFiles()
{
    if (refusedWhileBusyDvd())
        return;
    const QStringList paths = QFileDialog::getOpenFileNames(this, QString(), QString(),
                                                            QStringLiteral("IFO Files (*.ifo *.IFO)"));
    if (!paths.isEmpty())
        AddIfoFiles(paths);
    ApplyAvailability();
}

void Tfm_main::AddIfoFiles(const QStringList &paths)
{
    if (refusedWhileBusyDvd())
        return;
    const TitleReader::AddResult added = m_titles.AddIfoFiles(paths);
    if (m_jobs.count() > 0)
        m_lv->show();
    selectRowAndClick(added.selectRow);
    if (added.unreadable)
        m_prompts->information(ShowHintLine(34).value_or(QString()));
    ApplyAvailability();
}

void Tfm_main::bt_chapteClick()
{
    if (m_state.bPreviewing) {
        m_prompts->warning(ShowHintLine(27).value_or(QString()));
        return;
    }
    if (m_state.bConverting) {
        m_prompts->warning(ShowHintLine(26).value_or(QString()));
        return;
    }
    selectRowAndClick(m_titles.ToggleTitleView());
    ApplyAvailability();
}

void Tfm_main::lvClick()
{
    const QList<int> rows = selectedRows();
    const TrackChoice::Click click = m_tracks.lvClick(rows.isEmpty() ? -1 : rows.first());
    if (!click.handled)
        return;
    if (click.previewRow >= 0) {
        m_preview->PreviewRow = click.previewRow;
        if (m_skin && m_skin->isSkinned()) {
            m_skin->binding().SetSkinText(QStringLiteral("alltime"), click.alltime);
            m_skin->binding().SetSkinText(QStringLiteral("begin_time"), click.beginTime);
            m_skin->binding().SetSkinText(QStringLiteral("End_time"), click.endTime);
        }
    }
    if (click.tracks) {
        const QSignalBlocker audioBlock(m_cb_audio);
        const QSignalBlocker subtitleBlock(m_cb_subtitle);
        m_cb_audio->clear();
        m_cb_audio->addItems(click.tracks->audioItems);
        m_cb_audio->setCurrentIndex(click.tracks->audioIndex);
        m_cb_subtitle->clear();
        m_cb_subtitle->addItems(click.tracks->subtitleItems);
        m_cb_subtitle->setCurrentIndex(click.tracks->subtitleIndex);
    }
    ApplyAvailability();
}

}  // namespace tw

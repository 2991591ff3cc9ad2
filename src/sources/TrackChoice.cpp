// SPDX-License-Identifier: GPL-2.0-or-later
#include "TrackChoice.h"

#include "platform/TimeText.h"

#include <algorithm>

namespace tw {

namespace {
constexpr int kSubtitleSlots = 100;
}  // namespace

TrackChoice::TrackChoice(JobList &jobs, SharedState &state, TitleReader &reader)
    : m_jobs(jobs),
      m_state(state),
      m_reader(reader)
{
}

std::optional<TrackChoice::Lists> TrackChoice::ShowRowTracks(int row)
{
    const int at = m_reader.EntryOfRow(row);
    if (at < 0 || row >= JobList::kMaxJobs)
        return std::nullopt;
    const TitleSetRows &entry = m_reader.IfoList.at(at);
    Lists lists;
    const int audioCount = std::min<int>(entry.audiodesc.size(), kSubtitleSlots - 1);
    for (int j = 0; j < audioCount; ++j) {
        lists.audioItems.append(TrackLabel(entry.audiodesc.at(j)));
        TrackTexts[j] = entry.audiodesc.at(j);
    }
    if (offersAllAudio(row)) {
        lists.audioItems.append(AllAudioText);
        TrackTexts[audioCount] = AllAudioText;
    }
    lists.subtitleItems.append(NoSubtitleText);
    // Each stream twice at most: burned in, and as a stream.
    const int subtitleCount = std::min<int>(entry.subdesc.size(), (TrackTexts.size() - kSubtitleSlots - 1) / 2);
    for (int j = 0; j < subtitleCount; ++j) {
        lists.subtitleItems.append(TrackLabel(entry.subdesc.at(j)));
        TrackTexts[kSubtitleSlots + 1 + j] = entry.subdesc.at(j);
    }
    if (offersSubtitleTracks(row)) {
        for (int j = 0; j < subtitleCount; ++j) {
            lists.subtitleItems.append(SubtitleTrackText.arg(TrackLabel(entry.subdesc.at(j))));
            TrackTexts[kSubtitleSlots + 1 + subtitleCount + j] = entry.subdesc.at(j);
        }
    }
    // The lists show what the row converts, whatever view or position the
    // row had when the choice was made.
    syncChoiceItems(row);
    lists.audioIndex = m_jobs.AudioChoice[row];
    lists.subtitleIndex = m_jobs.SubtitleChoice[row];
    return lists;
}

void TrackChoice::syncChoiceItems(int row)
{
    const int at = m_reader.EntryOfRow(row);
    if (at < 0 || row >= JobList::kMaxJobs)
        return;
    const TitleSetRows &entry = m_reader.IfoList.at(at);
    const DiscJob &convert = m_jobs.ConvertInfos().at(row);
    const auto itemOf = [](const QStringList &descriptions, const QString &id) {
        for (int j = 0; j < descriptions.size(); ++j) {
            if (TrackId(descriptions.at(j)) == id)
                return j;
        }
        return -1;
    };
    m_jobs.AudioChoice[row] = convert.allaudio ? static_cast<int>(entry.audiodesc.size())
                                               : std::max(itemOf(entry.audiodesc, convert.audioid), 0);
    const int subtitle = itemOf(entry.subdesc, convert.subid) + 1;
    m_jobs.SubtitleChoice[row] =
        convert.subtrack && subtitle > 0 ? subtitle + static_cast<int>(entry.subdesc.size()) : subtitle;
}

bool TrackChoice::offersAllAudio(int row) const
{
    const int at = m_reader.EntryOfRow(row);
    return at >= 0 && m_reader.IfoList.at(at).audiodesc.size() > 1
        && (TracksOffered || m_jobs.ConvertInfos().at(row).allaudio);
}

bool TrackChoice::offersSubtitleTracks(int row) const
{
    const int at = m_reader.EntryOfRow(row);
    return at >= 0 && !m_reader.IfoList.at(at).subdesc.isEmpty()
        && (TracksOffered || m_jobs.ConvertInfos().at(row).subtrack);
}

void TrackChoice::rememberChoices()
{
    for (int row = 0; row < m_jobs.count(); ++row) {
        const int at = m_reader.EntryOfRow(row);
        if (at < 0)
            continue;
        TitleSetRows &entry = m_reader.IfoList[at];
        const DiscJob &convert = m_jobs.ConvertInfos().at(row);
        const StreamChoice choice{convert.audioid, convert.subid, convert.allaudio, convert.subtrack};
        const std::pair<int, int> key{convert.chain, convert.cell};
        // A title chosen anew speaks for its chapters too; the chapter rows
        // that follow it in this view say otherwise where they differ.
        if (convert.cell < 0 && entry.choices.value(key, choice) != choice) {
            for (auto it = entry.choices.begin(); it != entry.choices.end();) {
                it = it.key().first == convert.chain && it.key().second >= 0 ? entry.choices.erase(it) : std::next(it);
            }
        }
        entry.choices.insert(key, choice);
    }
}

int TrackChoice::ToggleTitleView()
{
    // The view comes back with the ticks it is left with, however they were
    // set: a box, or Select All and Unselect All of the buttons or the menus.
    m_reader.SaveChecks();
    rememberChoices();
    const int select = m_reader.ToggleTitleView();
    for (int row = 0; row < m_jobs.count(); ++row) {
        const int at = m_reader.EntryOfRow(row);
        if (at < 0)
            continue;
        const TitleSetRows &entry = m_reader.IfoList.at(at);
        DiscJob &convert = m_jobs.convertInfo(row);
        // A chapter never chosen by itself converts with its title's choice.
        auto known = entry.choices.constFind({convert.chain, convert.cell});
        if (known == entry.choices.cend())
            known = entry.choices.constFind({convert.chain, -1});
        if (known != entry.choices.cend()) {
            convert.audioid = known->audioid;
            convert.subid = known->subid;
            convert.allaudio = known->allaudio;
            convert.subtrack = known->subtrack;
        }
        syncChoiceItems(row);
    }
    return select;
}

void TrackChoice::chooseAudio(int row, int item)
{
    const int at = m_state.fileMode() || row < 0 || row >= m_jobs.count() ? -1 : m_reader.EntryOfRow(row);
    if (at < 0 || item < 0)
        return;
    const QStringList &streams = m_reader.IfoList.at(at).audiodesc;
    DiscJob &convert = m_jobs.convertInfo(row);
    if (item == streams.size() && offersAllAudio(row)) {
        convert.allaudio = true;
    } else if (item < streams.size()) {
        convert.allaudio = false;
        convert.audioid = TrackId(streams.at(item));
    } else {
        return;
    }
    m_jobs.AudioChoice[row] = item;
}

void TrackChoice::chooseSubtitle(int row, int item)
{
    const int at = m_state.fileMode() || row < 0 || row >= m_jobs.count() ? -1 : m_reader.EntryOfRow(row);
    if (at < 0 || item < 0)
        return;
    const QStringList &streams = m_reader.IfoList.at(at).subdesc;
    const int count = static_cast<int>(streams.size());
    const bool asTrack = item > count;
    if (item > (offersSubtitleTracks(row) ? 2 * count : count))
        return;
    DiscJob &convert = m_jobs.convertInfo(row);
    convert.subtrack = asTrack;
    convert.subid = item == 0 ? QStringLiteral("0") : TrackId(streams.at(asTrack ? item - count - 1 : item - 1));
    m_jobs.SubtitleChoice[row] = item;
}

TrackChoice::Click TrackChoice::rowClicked(int selectedRow)
{
    Click click;
    if (m_state.previewing() || m_state.converting())
        return click;
    click.handled = true;
    if (selectedRow < 0 || selectedRow >= m_jobs.count())
        return click;
    click.previewRow = selectedRow;
    click.alltime = m_jobs.OrigInfos().at(selectedRow).duration;
    click.beginTime = TimeText(m_jobs.JobSpans().at(selectedRow).begintime);
    click.endTime = TimeText(m_jobs.JobSpans().at(selectedRow).endtime);
    if (!m_state.fileMode()) {
        m_reader.SaveChecks();
        click.tracks = ShowRowTracks(selectedRow);
    }
    return click;
}

}  // namespace tw

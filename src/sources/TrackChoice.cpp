// SPDX-License-Identifier: GPL-2.0-or-later
#include "TrackChoice.h"

#include "platform/TimeText.h"

#include <algorithm>

namespace tw {

namespace {
// Slots 0 to 99 of trackTexts hold audio items, and subtitle item k (k >= 1) sits at slot 100 + k.
// Audio is capped at 99 streams so that slot 99 stays free for allAudioText.
constexpr int kSubtitleSlots = 100;
}  // namespace

TrackChoice::TrackChoice(JobList &jobs, SharedState &state, TitleReader &reader)
    : m_jobs(jobs),
      m_state(state),
      m_reader(reader)
{
}

std::optional<TrackChoice::Lists> TrackChoice::showRowTracks(int row)
{
    // A negative entry means the row belongs to no IFO file read. Rows at or past kMaxJobs have no
    // place in audioChoice or subtitleChoice.
    const int at = m_reader.entryOfRow(row);
    if (at < 0 || row >= JobList::kMaxJobs)
        return std::nullopt;
    const TitleSetRows &entry = m_reader.ifoList.at(at);
    Lists lists;
    // Capping at kSubtitleSlots - 1 keeps the all-audio item inside the audio slots. With 150
    // streams, 99 are listed and allAudioText takes slot 99.
    const int audioCount = std::min<int>(entry.audiodesc.size(), kSubtitleSlots - 1);
    for (int j = 0; j < audioCount; ++j) {
        lists.audioItems.append(trackLabel(entry.audiodesc.at(j)));
        // trackTexts keeps each item's full description at the index the list gives it, so a
        // chosen index can be mapped back to its stream.
        trackTexts[j] = entry.audiodesc.at(j);
    }
    // The all-audio item comes only after the streams, so its index equals audioCount.
    if (offersAllAudio(row)) {
        lists.audioItems.append(allAudioText);
        trackTexts[audioCount] = allAudioText;
    }
    lists.subtitleItems.append(noSubtitleText);
    // Each stream twice at most: burned in, and as a stream.
    const int subtitleCount = std::min<int>(entry.subdesc.size(), (trackTexts.size() - kSubtitleSlots - 1) / 2);
    // trackTexts holds 202 slots, so (202 - 100 - 1) / 2 = 50 streams at most. Burned-in items
    // take slots 101 to 150, and their as-a-track twins take 151 to 200.
    for (int j = 0; j < subtitleCount; ++j) {
        lists.subtitleItems.append(trackLabel(entry.subdesc.at(j)));
        trackTexts[kSubtitleSlots + 1 + j] = entry.subdesc.at(j);
    }
    if (offersSubtitleTracks(row)) {
        for (int j = 0; j < subtitleCount; ++j) {
            lists.subtitleItems.append(subtitleTrackText.arg(trackLabel(entry.subdesc.at(j))));
            trackTexts[kSubtitleSlots + 1 + subtitleCount + j] = entry.subdesc.at(j);
        }
    }
    // The lists show what the row converts, whatever view or position the
    // row had when the choice was made.
    syncChoiceItems(row);
    // These indices are read only after syncChoiceItems has recomputed them from the row's
    // DiscJob.
    lists.audioIndex = m_jobs.audioChoice[row];
    lists.subtitleIndex = m_jobs.subtitleChoice[row];
    return lists;
}

void TrackChoice::syncChoiceItems(int row)
{
    const int at = m_reader.entryOfRow(row);
    if (at < 0 || row >= JobList::kMaxJobs)
        return;
    const TitleSetRows &entry = m_reader.ifoList.at(at);
    const DiscJob &convert = m_jobs.convertInfos().at(row);
    // Returns the position of the first description whose trackId matches, or -1 when none does.
    const auto itemOf = [](const QStringList &descriptions, const QString &id) {
        for (int j = 0; j < descriptions.size(); ++j) {
            if (trackId(descriptions.at(j)) == id)
                return j;
        }
        return -1;
    };
    // The all-audio item follows the streams, so its index is the stream count. A stream id that
    // is no longer found falls back to the first stream.
    m_jobs.audioChoice[row] = convert.allaudio ? static_cast<int>(entry.audiodesc.size())
                                               : std::max(itemOf(entry.audiodesc, convert.audioid), 0);
    // The +1 skips the "No Subtitle" item, and an unknown id yields 0, which is "No Subtitle".
    const int subtitle = itemOf(entry.subdesc, convert.subid) + 1;
    // The as-a-track items follow the burned-in ones. With 3 subtitles, stream index 1 is item 2
    // burned in, or item 2 + 3 = 5 as a track.
    m_jobs.subtitleChoice[row] =
        convert.subtrack && subtitle > 0 ? subtitle + static_cast<int>(entry.subdesc.size()) : subtitle;
}

bool TrackChoice::offersAllAudio(int row) const
{
    const int at = m_reader.entryOfRow(row);
    // All audio is offered only with more than one stream, and only under a profile that offers it
    // or for a row that already converts all audio.
    return at >= 0 && m_reader.ifoList.at(at).audiodesc.size() > 1
        && (tracksOffered || m_jobs.convertInfos().at(row).allaudio);
}

bool TrackChoice::offersSubtitleTracks(int row) const
{
    const int at = m_reader.entryOfRow(row);
    return at >= 0 && !m_reader.ifoList.at(at).subdesc.isEmpty()
        && (tracksOffered || m_jobs.convertInfos().at(row).subtrack);
}

void TrackChoice::rememberChoices()
{
    for (int row = 0; row < m_jobs.count(); ++row) {
        const int at = m_reader.entryOfRow(row);
        if (at < 0)
            continue;
        TitleSetRows &entry = m_reader.ifoList[at];
        const DiscJob &convert = m_jobs.convertInfos().at(row);
        const StreamChoice choice{convert.audioid, convert.subid, convert.allaudio, convert.subtrack};
        // A cell below zero keys the title itself, and a cell of zero or more keys one of its
        // chapters.
        const std::pair<int, int> key{convert.chain, convert.cell};
        // A title chosen anew speaks for its chapters too; the chapter rows
        // that follow it in this view say otherwise where they differ.
        if (convert.cell < 0 && entry.choices.value(key, choice) != choice) {
            // value(key, choice) returns choice when the title has no stored entry, so only a
            // changed stored title choice clears its chapters' entries.
            for (auto it = entry.choices.begin(); it != entry.choices.end();) {
                // erase returns the following iterator, so the loop advances only when it keeps an
                // entry.
                it = it.key().first == convert.chain && it.key().second >= 0 ? entry.choices.erase(it) : std::next(it);
            }
        }
        // insert overwrites, so the row's current choice always replaces any stored one for its
        // key.
        entry.choices.insert(key, choice);
    }
}

int TrackChoice::toggleTitleView()
{
    // The view comes back with the ticks it is left with, however they were
    // set: a box, or Select All and Unselect All of the buttons or the menus.
    m_reader.saveChecks();
    // The choices must be stored before the toggle, because toggling replaces the rows that
    // rememberChoices reads.
    rememberChoices();
    const int select = m_reader.toggleTitleView();
    for (int row = 0; row < m_jobs.count(); ++row) {
        const int at = m_reader.entryOfRow(row);
        if (at < 0)
            continue;
        const TitleSetRows &entry = m_reader.ifoList.at(at);
        DiscJob &convert = m_jobs.convertInfo(row);
        // A chapter never chosen by itself converts with its title's choice.
        auto known = entry.choices.constFind({convert.chain, convert.cell});
        // When neither the chapter nor its title has a stored choice, the DiscJob keeps whatever
        // streams it already has.
        if (known == entry.choices.cend())
            known = entry.choices.constFind({convert.chain, -1});
        if (known != entry.choices.cend()) {
            convert.audioid = known->audioid;
            convert.subid = known->subid;
            convert.allaudio = known->allaudio;
            convert.subtrack = known->subtrack;
        }
        // The list indices have to follow the restored streams, because the rows may now sit at
        // other positions.
        syncChoiceItems(row);
    }
    return select;
}

void TrackChoice::chooseAudio(int row, int item)
{
    // File mode and out-of-range rows map to -1 and are ignored like rows without an IFO entry.
    const int at = m_state.fileMode() || row < 0 || row >= m_jobs.count() ? -1 : m_reader.entryOfRow(row);
    if (at < 0 || item < 0)
        return;
    const QStringList &streams = m_reader.ifoList.at(at).audiodesc;
    DiscJob &convert = m_jobs.convertInfo(row);
    // Item == size is the all-audio item, and only where the list offers it. Any item above that
    // changes nothing.
    if (item == streams.size() && offersAllAudio(row)) {
        convert.allaudio = true;
    } else if (item < streams.size()) {
        // Choosing all audio leaves audioid alone, so the earlier stream stays recorded.
        convert.allaudio = false;
        convert.audioid = trackId(streams.at(item));
    } else {
        return;
    }
    m_jobs.audioChoice[row] = item;
}

void TrackChoice::chooseSubtitle(int row, int item)
{
    const int at = m_state.fileMode() || row < 0 || row >= m_jobs.count() ? -1 : m_reader.entryOfRow(row);
    if (at < 0 || item < 0)
        return;
    const QStringList &streams = m_reader.ifoList.at(at).subdesc;
    const int count = static_cast<int>(streams.size());
    // With 3 subtitles, items 1 to 3 are burned in and items 4 to 6 go in as tracks.
    const bool asTrack = item > count;
    // Without the as-a-track block, the last valid item is count. With it, the last valid item is
    // 2 * count.
    if (item > (offersSubtitleTracks(row) ? 2 * count : count))
        return;
    DiscJob &convert = m_jobs.convertInfo(row);
    convert.subtrack = asTrack;
    // Item 5 of 3 streams maps to streams.at(5 - 3 - 1 = 1), and item 2 maps to streams.at(1).
    // Item 0 stores "0", the no-subtitle id.
    convert.subid = item == 0 ? QStringLiteral("0") : trackId(streams.at(asTrack ? item - count - 1 : item - 1));
    m_jobs.subtitleChoice[row] = item;
}

TrackChoice::Click TrackChoice::rowClicked(int selectedRow)
{
    Click click;
    // While previewing or converting, handled stays false and nothing is read.
    if (m_state.previewing() || m_state.converting())
        return click;
    click.handled = true;
    // An out-of-range row is still handled, but previewRow stays -1.
    if (selectedRow < 0 || selectedRow >= m_jobs.count())
        return click;
    click.previewRow = selectedRow;
    click.alltime = m_jobs.origInfos().at(selectedRow).duration;
    click.beginTime = timeText(m_jobs.jobSpans().at(selectedRow).begintime);
    click.endTime = timeText(m_jobs.jobSpans().at(selectedRow).endtime);
    if (!m_state.fileMode()) {
        // The ticks are saved before the lists are rebuilt, as toggleTitleView does before it
        // changes the view.
        m_reader.saveChecks();
        click.tracks = showRowTracks(selectedRow);
    }
    return click;
}

}  // namespace tw

#include "TrackChoice.h"

#include "platform/TimeText.h"

namespace tw {

namespace {
constexpr int kSubtitleSlots = 100;
}  // namespace

QString TrackId(const QString &description)
{
    const qsizetype close = description.indexOf(QLatin1Char(')'));
    if (close < 0)
        return QStringLiteral("0");
    return description.mid(std::max<qsizetype>(0, close - 4), std::min<qsizetype>(4, close));
}

QString TrackLabel(const QString &description)
{
    const qsizetype open = description.indexOf(QLatin1Char('('));
    return open < 0 ? QString() : description.left(open);
}

TrackChoice::TrackChoice(JobList &jobs, SharedState &state, TitleReader &reader)
    : m_jobs(jobs), m_state(state), m_reader(reader)
{
}

std::optional<TrackChoice::Lists> TrackChoice::ShowRowTracks(int row)
{
    const int at = m_reader.EntryOfRow(row);
    if (at < 0 || row >= JobList::kMaxJobs)
        return std::nullopt;
    const TitleSetRows &entry = m_reader.IfoList.at(at);
    Lists lists;
    for (int j = 0; j < entry.audiodesc.size() && j < kSubtitleSlots; ++j) {
        lists.audioItems.append(TrackLabel(entry.audiodesc.at(j)));
        TrackTexts[j] = entry.audiodesc.at(j);
    }
    lists.audioIndex = m_jobs.AudioChoice[row];
    lists.subtitleItems.append(NoSubtitleText);
    for (int j = 0; j < entry.subdesc.size() && kSubtitleSlots + 1 + j < static_cast<int>(TrackTexts.size()); ++j) {
        lists.subtitleItems.append(TrackLabel(entry.subdesc.at(j)));
        TrackTexts[kSubtitleSlots + 1 + j] = entry.subdesc.at(j);
    }
    lists.subtitleIndex = m_jobs.SubtitleChoice[row];
    return lists;
}

int TrackChoice::ToggleTitleView()
{
    const int select = m_reader.ToggleTitleView();
    for (int row = 0; row < m_jobs.count(); ++row) {
        const int at = m_reader.EntryOfRow(row);
        if (at < 0)
            continue;
        const TitleSetRows &entry = m_reader.IfoList.at(at);
        DiscJob &convert = m_jobs.convertInfo(row);
        const int audio = m_jobs.AudioChoice[row];
        if (audio < entry.audiodesc.size())
            convert.audioid = TrackId(entry.audiodesc.at(audio));
        const int subtitle = m_jobs.SubtitleChoice[row];
        if (subtitle > 0 && subtitle <= entry.subdesc.size())
            convert.subid = TrackId(entry.subdesc.at(subtitle - 1));
    }
    return select;
}

void TrackChoice::chooseAudio(int row, int item)
{
    if (m_state.bFileMode || row < 0 || row >= m_jobs.count() || item < 0 || item >= kSubtitleSlots)
        return;
    m_jobs.AudioChoice[row] = item;
    m_jobs.convertInfo(row).audioid = TrackId(TrackTexts[item]);
}

void TrackChoice::chooseSubtitle(int row, int item)
{
    if (m_state.bFileMode || row < 0 || row >= m_jobs.count() || item < 0
        || kSubtitleSlots + item >= static_cast<int>(TrackTexts.size()))
        return;
    m_jobs.SubtitleChoice[row] = item;
    m_jobs.convertInfo(row).subid = TrackId(TrackTexts[kSubtitleSlots + item]);
}

TrackChoice::Click TrackChoice::lvClick(int selectedRow)
{
    Click click;
    if (m_state.bPreviewing || m_state.bConverting)
        return click;
    click.handled = true;
    if (selectedRow < 0 || selectedRow >= m_jobs.count())
        return click;
    click.previewRow = selectedRow;
    click.alltime = m_jobs.OrigInfos().at(selectedRow).duration;
    click.beginTime = TimeText(m_jobs.JobSpans().at(selectedRow).begintime);
    click.endTime = TimeText(m_jobs.JobSpans().at(selectedRow).endtime);
    if (!m_state.bFileMode) {
        m_reader.SaveChecks();
        click.tracks = ShowRowTracks(selectedRow);
    }
    return click;
}

}  // namespace tw

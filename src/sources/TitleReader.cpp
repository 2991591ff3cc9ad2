#include "TitleReader.h"

#include "TrackChoice.h"
#include "platform/TimeText.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr int kMaxTitleChains = 500;
constexpr int kMinSectors = 1000;
constexpr int kMinTitleSeconds = 5;
// A title's main picture starts after its first long cell's first sectors:
// the first cell of more than 8 seconds among the first 101, 300 sectors in.
constexpr int kLongCellSeconds = 8;
constexpr int kLongCellSearch = 101;
constexpr std::uint32_t kStartOffsetSectors = 300;

QList<IfoCell> cellsOf(const IfoFile &ifo, int chain, int count)
{
    const QByteArray records = ifo.ifoGetPGCICells(chain);
    const int available = static_cast<int>(records.size() / kCellRecordSize);
    QList<IfoCell> cells;
    for (int i = 0; i < std::min(count, available); ++i)
        cells.append(decodeCellRecord(records.constData() + i * kCellRecordSize));
    return cells;
}

// The first word with its trailing blank; the whole text when it has none.
QString firstWord(const QString &text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank + 1);
}

QString secondWord(const QString &text)
{
    const qsizetype first = text.indexOf(QLatin1Char(' '));
    if (first < 0)
        return {};
    const qsizetype second = text.indexOf(QLatin1Char(' '), first + 1);
    if (second < 0)
        return {};
    return text.mid(first + 1, second - first - 1);
}

QString numbered(const QString &prefix, int n)
{
    return prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

qint64 span(std::uint32_t first, std::uint32_t last)
{
    return static_cast<qint64>(last) - static_cast<qint64>(first);
}

}  // namespace

TitleReader::TitleReader(JobList &jobs, SharedState &state, IfoOpener opener)
    : m_jobs(jobs),
      m_state(state),
      m_open(std::move(opener))
{
}

std::optional<IfoFile> TitleReader::openEntry(TitleSetRows &entry)
{
    std::optional<IfoFile> ifo = m_open(entry.ifopath);
    if (!ifo)
        return ifo;
    entry.audiocount = ifo->ifoGetNumAudio();
    entry.audiodesc.clear();
    for (int i = 0; i < entry.audiocount; ++i)
        entry.audiodesc.append(ifo->ifoGetAudioDesc(i));
    entry.encrypted = std::any_of(ifo->contents().chains.cbegin(), ifo->contents().chains.cend(),
                                  [](const IfoChain &chain) { return chain.scrambled; });
    entry.subcount = ifo->ifoGetNumSubPic();
    entry.subdesc.clear();
    for (int i = 0; i < entry.subcount; ++i)
        entry.subdesc.append(ifo->ifoGetSubPicDesc(i));
    return ifo;
}

DiscJob TitleReader::convertBase(const TitleSetRows &entry) const
{
    DiscJob c;
    c.audioid = entry.audiocount > 0 ? TrackId(entry.audiodesc.value(0)) : QStringLiteral("0");
    c.subid = QStringLiteral("0");
    c.ifopath = entry.ifopath;
    return c;
}

SourceInfo TitleReader::infoBase(const IfoFile &ifo, qint64 seconds) const
{
    SourceInfo info;
    info.resolution = secondWord(ifo.ifoGetVideoDesc());
    info.duration = TimeText(seconds);
    return info;
}

void TitleReader::appendRow(const QString &caption, qint64 seconds, const SourceInfo &info, const JobSpan &jobSpan,
                            const DiscJob &convert, bool scrambled)
{
    JobList::Row row;
    row.title = caption;
    row.originalTime = TimeText(seconds);
    row.conversionTime = row.originalTime;
    row.outputSize = SizeText ? SizeText(seconds) : QString();
    row.status = scrambled ? EncryptedText : StatusText;
    m_jobs.append(row, info, jobSpan, convert);
}

void TitleReader::ReadIfoTitles(const QString &ifoPath)
{
    if (IfoList.isEmpty())
        return;
    IfoList.last().ifopath = ifoPath;
    readTitles(IfoList.last());
}

void TitleReader::ReadIfoChapters(const QString &ifoPath)
{
    if (IfoList.isEmpty())
        return;
    IfoList.last().ifopath = ifoPath;
    readChapters(IfoList.last());
}

void TitleReader::readTitles(TitleSetRows &entry)
{
    m_state.bFileMode = false;
    entry.firstrow = m_jobs.count();
    entry.lastrow = -1;
    const std::optional<IfoFile> ifo = openEntry(entry);
    if (!ifo || ifo->ifoGetNumPGCI() > kMaxTitleChains)
        return;

    for (int chain = 0; chain < ifo->ifoGetNumPGCI() && !m_jobs.isFull(); ++chain) {
        IfoLength length;
        const QList<IfoCell> cells = cellsOf(*ifo, chain, ifo->ifoGetPGCIInfo(chain, length));
        const int seconds = length.totalSeconds();
        if (seconds < kMinTitleSeconds || cells.isEmpty())
            continue;

        DiscJob convert = convertBase(entry);
        // Without a long cell the title is read from its first sector: an
        // offset from sector 0 would hand the encoder the title set's
        // earlier titles instead of this one.
        std::uint32_t begin = cells.first().firstSector;
        const auto searched = cells.mid(0, kLongCellSearch);
        const auto longCell = std::find_if(searched.cbegin(), searched.cend(),
                                           [](const IfoCell &c) { return c.length.totalSeconds() > kLongCellSeconds; });
        // What converts is the title less what lies before its start: the
        // cells before the long cell and the part of it that is skipped.
        double skipped = 0;
        if (longCell != searched.cend()) {
            begin = longCell->firstSector + kStartOffsetSectors;
            for (auto cell = searched.cbegin(); cell != longCell; ++cell)
                skipped += cell->length.exactSeconds();
            const double cellSectors = std::max(1.0, double(longCell->lastSector) - longCell->firstSector + 1);
            skipped += longCell->length.exactSeconds() * std::min(1.0, kStartOffsetSectors / cellSectors);
        }
        std::uint32_t end = cells.last().lastSector;
        if (cells.size() > 1)
            end = std::max(end, cells.at(cells.size() - 2).lastSector);
        convert.beginlba = static_cast<std::int32_t>(begin);
        convert.endlba = static_cast<std::int32_t>(end);

        // Duplicates are titles of the same title set over the same sectors;
        // sector numbers of different title sets name different VOB files.
        bool replacesAbove = false;
        const int above = m_jobs.count() - 1;
        if (above >= entry.firstrow && above >= 0) {
            const DiscJob &prev = m_jobs.ConvertInfos().at(above);
            if (prev.endlba == convert.endlba) {
                if (prev.beginlba == convert.beginlba
                    || static_cast<std::uint32_t>(convert.beginlba) <= static_cast<std::uint32_t>(prev.beginlba))
                    continue;
                replacesAbove = true;
            }
        }
        if (span(begin, end) < kMinSectors)
            continue;
        if (replacesAbove)
            m_jobs.removeRows({above});

        // Whole seconds cut down, as every length of the list; the start moves
        // on to the next VOBU, a fraction of a second later still.
        const int converted = static_cast<int>(std::max(0.0, length.exactSeconds() - skipped));
        convert.seconds = converted;
        convert.begintime = 0;
        convert.endtime = converted;

        JobSpan jobSpan;
        jobSpan.istitle = 1;
        jobSpan.begintime = 0;
        jobSpan.endtime = converted;
        jobSpan.beginlba = convert.beginlba;
        jobSpan.endlba = static_cast<std::int32_t>(cells.last().lastSector);

        SourceInfo info = infoBase(*ifo, converted);
        info.videoformat = firstWord(ifo->ifoGetVideoDesc());
        info.audioformat = firstWord(ifo->ifoGetAudioDesc(1));

        appendRow(numbered(QStringLiteral("Title_"), m_jobs.count() + 1), converted, info, jobSpan, convert,
                  ifo->contents().chains.at(chain).scrambled);
    }
    entry.lastrow = m_jobs.count();
}

void TitleReader::readChapters(TitleSetRows &entry)
{
    entry.firstrow = m_jobs.count();
    entry.lastrow = -1;
    const std::optional<IfoFile> ifo = openEntry(entry);
    if (!ifo)
        return;

    for (int chain = 0; chain < ifo->ifoGetNumPGCI() && !m_jobs.isFull(); ++chain) {
        IfoLength length;
        const QList<IfoCell> cells = cellsOf(*ifo, chain, ifo->ifoGetPGCIInfo(chain, length));
        const int seconds = length.totalSeconds();
        if (cells.isEmpty() || seconds == 0 || span(cells.first().firstSector, cells.last().lastSector) < kMinSectors)
            continue;

        DiscJob title = convertBase(entry);
        title.beginlba = static_cast<std::int32_t>(cells.first().firstSector);
        title.endlba = static_cast<std::int32_t>(cells.last().lastSector);
        title.seconds = seconds;
        title.begintime = 0;
        title.endtime = seconds;
        const JobSpan titleSpan{title.beginlba, title.endlba, 0, seconds, 1};
        const bool scrambled = ifo->contents().chains.at(chain).scrambled;
        appendRow(numbered(QStringLiteral("Title_"), m_jobs.count() + 1), seconds, infoBase(*ifo, seconds), titleSpan,
                  title, scrambled);

        int offset = 0;
        for (int j = 0; j < cells.size() && !m_jobs.isFull(); ++j) {
            const IfoCell &cell = cells.at(j);
            const int cellSeconds = cell.length.totalSeconds();
            const int start = offset;
            offset += cellSeconds;
            if (cellSeconds == 0 || span(cell.firstSector, cell.lastSector) < kMinSectors)
                continue;
            DiscJob chapter = convertBase(entry);
            chapter.beginlba = static_cast<std::int32_t>(cell.firstSector);
            chapter.endlba = static_cast<std::int32_t>(cell.lastSector);
            chapter.seconds = cellSeconds;
            chapter.begintime = start;
            chapter.endtime = start + cellSeconds;
            const JobSpan chapterSpan{chapter.beginlba, chapter.endlba, start, start + cellSeconds, 0};
            appendRow(numbered(QStringLiteral("  Chapter_"), j + 1), cellSeconds, infoBase(*ifo, cellSeconds),
                      chapterSpan, chapter, scrambled);
        }
    }
    entry.lastrow = m_jobs.count();
}

bool TitleReader::ReadIfo(const QString &ifoPath)
{
    TitleSetRows entry;
    entry.ifopath = ifoPath;
    IfoList.append(entry);
    if (bTitlesOnly) {
        readTitles(IfoList.last());
        return IfoList.last().lastrow != -1;
    }
    readChapters(IfoList.last());
    return IfoList.last().lastrow != -1;
}

int TitleReader::LongestRow() const
{
    int best = 0;
    std::pair<qint64, qint64> bestLength{0, 0};
    const QList<DiscJob> &infos = m_jobs.ConvertInfos();
    for (int row = 0; row < infos.size(); ++row) {
        const DiscJob &job = infos.at(row);
        const std::pair<qint64, qint64> length{job.seconds, static_cast<qint64>(job.endlba) - job.beginlba};
        if (length.second > 0 && length > bestLength) {
            bestLength = length;
            best = row;
        }
    }
    return best;
}

bool TitleReader::AnyEncrypted() const
{
    return std::any_of(IfoList.cbegin(), IfoList.cend(), [](const TitleSetRows &entry) { return entry.encrypted; });
}

void TitleReader::tickAll(QList<bool> &checks)
{
    checks = QList<bool>(m_jobs.count(), true);
    m_jobs.setAllChecked(true);
}

TitleReader::AddResult TitleReader::AddIfoFiles(const QStringList &ifoPaths)
{
    AddResult result;
    if (m_jobs.count() == 0 || m_state.bFileMode) {
        m_jobs.clear();
        IfoList.clear();
        m_jobs.clearTrackChoices();
        TitleChecks.clear();
        ChapterChecks.clear();
    }
    for (const QString &path : ifoPaths) {
        if (!ReadIfo(path)) {
            result.unreadable = true;
            break;
        }
        if (m_jobs.count() > 0) {
            tickAll(CurrentChecks());
            result.selectRow = LongestRow();
        }
    }
    return result;
}

int TitleReader::ToggleTitleView()
{
    bTitlesOnly = !bTitlesOnly;
    m_jobs.clear();
    for (TitleSetRows &entry : IfoList) {
        if (bTitlesOnly)
            readTitles(entry);
        else
            readChapters(entry);
    }
    if (m_jobs.count() == 0)
        return -1;
    QList<bool> &checks = CurrentChecks();
    if (checks.isEmpty()) {
        tickAll(checks);
    } else {
        for (int row = 0; row < m_jobs.count(); ++row)
            m_jobs.setChecked(row, row < checks.size() ? checks.at(row) : true);
    }
    return LongestRow();
}

void TitleReader::StartDisc()
{
    IfoList.clear();
    m_jobs.clear();
    m_jobs.clearTrackChoices();
    TitleChecks.clear();
    ChapterChecks.clear();
}

int TitleReader::FinishDisc()
{
    m_state.bFileMode = false;
    if (m_jobs.count() == 0)
        return -1;
    tickAll(CurrentChecks());
    return LongestRow();
}

void TitleReader::SaveChecks()
{
    QList<bool> &checks = CurrentChecks();
    if (checks.size() < m_jobs.count())
        checks.resize(m_jobs.count());
    for (int row = 0; row < m_jobs.count(); ++row)
        checks[row] = m_jobs.isChecked(row);
}

int TitleReader::EntryOfRow(int row) const
{
    for (int i = 0; i < IfoList.size(); ++i) {
        if (IfoList.at(i).firstrow <= row && row < IfoList.at(i).lastrow)
            return i;
    }
    return -1;
}

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
#include "TitleReader.h"

#include "TrackChoice.h"
#include "platform/TimeText.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace tw {

namespace {

// A title set with more program chains than this lists no rows in the titles view.
constexpr int kMaxTitleChains = 500;
// Titles and chapters spanning fewer sectors than this are left out of both views.
constexpr int kMinSectors = 1000;
constexpr int kMinTitleSeconds = 5;
// A title's main picture starts after its first long cell's first sectors:
// the first cell of more than 8 seconds among the first 101, 300 sectors in.
constexpr int kLongCellSeconds = 8;
constexpr int kLongCellSearch = 101;
constexpr std::uint32_t kStartOffsetSectors = 300;

QList<IfoCell> cellsOf(const IfoFile &ifo, int chain, int count)
{
    // The cell count comes from the chain's info, but the records hold as many cells as their
    // bytes allow; taking the smaller keeps each decode inside the bytes returned, so a count of
    // 12 over 10 records gives 10 cells.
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
    // For "a b c" this gives "a ", blank included.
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
    // For "a b c" this gives "b"; text with fewer than two blanks, such as "a b", gives an empty
    // string.
    return text.mid(first + 1, second - first - 1);
}

QString numbered(const QString &prefix, int n)
{
    // At least two digits, zero-padded: 3 gives "Title_03", 123 gives "Title_123".
    return prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

qint64 span(std::uint32_t first, std::uint32_t last)
{
    // Widened to signed 64 bits so a last sector before the first gives a negative span instead of
    // wrapping round.
    return static_cast<qint64>(last) - static_cast<qint64>(first);
}

// The sectors the disc encoder reads of a whole title.
struct TitleRange {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    double skipped = 0;  // seconds of the title before its conversion starts
};

TitleRange titleSectors(const QList<IfoCell> &cells)
{
    // Without a long cell the title is read from its first sector: an
    // offset from sector 0 would hand the encoder the title set's earlier
    // titles instead of this one.
    TitleRange range;
    // Callers pass a non-empty cell list; first() and last() need one.
    range.begin = cells.first().firstSector;
    const auto searched = cells.mid(0, kLongCellSearch);
    const auto longCell = std::find_if(searched.cbegin(), searched.cend(),
                                       [](const IfoCell &c) { return c.length.totalSeconds() > kLongCellSeconds; });
    // What converts is the title less what lies before its start: the cells
    // before the long cell and the part of it that is skipped.
    if (longCell != searched.cend()) {
        // With cells of 3 s and 10 s, the second spanning sectors 5000 to 5999, the start is
        // sector 5300 and skipped = 3 + 10 × 300/1000 = 6 seconds.
        range.begin = longCell->firstSector + kStartOffsetSectors;
        for (auto cell = searched.cbegin(); cell != longCell; ++cell)
            range.skipped += cell->length.exactSeconds();
        // At least one sector, so the fraction below never divides by zero or by a negative count.
        const double cellSectors = std::max(1.0, double(longCell->lastSector) - longCell->firstSector + 1);
        // The fraction is capped at 1, so a long cell shorter than 300 sectors adds at most its
        // own length.
        range.skipped += longCell->length.exactSeconds() * std::min(1.0, kStartOffsetSectors / cellSectors);
    }
    range.end = cells.last().lastSector;
    // The range ends at the later of the last two cells' last sectors, so a last cell lying before
    // the one ahead of it does not cut the range short.
    if (cells.size() > 1)
        range.end = std::max(range.end, cells.at(cells.size() - 2).lastSector);
    return range;
}

// A chain the titles view would list were it not a copy of another.
struct ListedTitle {
    int chain = 0;
    IfoLength length;
    QList<IfoCell> cells;
    TitleRange range;
    int converted = 0;  // whole seconds of what converts
    // Cells are told apart by their sectors alone: a program chain plays the
    // cells of its title set's VOBs, so two chains playing one cell carry the
    // same first and last sector. A range merely inside another chain's cell
    // is not counted: well-authored discs never cut a cell so, and a false
    // match would hide a title, where a missed one only lists a copy.
    QSet<quint64> cellKeys;

    // Of two titles playing the same cells the one kept is the one a user
    // would pick: the longer converting, the larger, the earlier chain.
    std::tuple<int, qint64, int> rank() const { return {converted, span(range.begin, range.end), -chain}; }
};

quint64 cellKey(const IfoCell &cell)
{
    // First sector in the high 32 bits, last in the low: keys are equal exactly when both sectors
    // are.
    return (quint64(cell.firstSector) << 32) | cell.lastSector;
}

QList<ListedTitle> listedTitles(const IfoFile &ifo)
{
    QList<ListedTitle> titles;
    for (int chain = 0; chain < ifo.ifoGetNumPGCI(); ++chain) {
        ListedTitle title;
        title.chain = chain;
        // ifoGetPGCIInfo fills the chain's length and returns its cell count.
        title.cells = cellsOf(ifo, chain, ifo.ifoGetPGCIInfo(chain, title.length));
        // Titles under 5 seconds or without cells are dropped; the cell check also keeps
        // titleSectors from an empty list.
        if (title.length.totalSeconds() < kMinTitleSeconds || title.cells.isEmpty())
            continue;
        title.range = titleSectors(title.cells);
        if (span(title.range.begin, title.range.end) < kMinSectors)
            continue;
        // Whole seconds cut down, as every length of the list; the start moves
        // on to the next VOBU, a fraction of a second later still.
        title.converted = static_cast<int>(std::max(0.0, title.length.exactSeconds() - title.range.skipped));
        for (const IfoCell &cell : std::as_const(title.cells))
            title.cellKeys.insert(cellKey(cell));
        titles.append(std::move(title));
    }
    return titles;
}

// Fake titles and extras that replay part of the feature play only cells of
// a longer title of their title set, in any order; sector numbers of
// different title sets name different VOB files, so only the same set counts.
bool isCopy(const ListedTitle &title, const QList<ListedTitle> &titles)
{
    // Ranks always differ between chains because they end in -chain, so of two titles with
    // identical cells exactly one is dropped, and no title is a copy of itself.
    return std::any_of(titles.cbegin(), titles.cend(), [&title](const ListedTitle &other) {
        return other.rank() > title.rank()
            && std::all_of(title.cellKeys.cbegin(), title.cellKeys.cend(),
                           [&other](quint64 key) { return other.cellKeys.contains(key); });
    });
}

int titleNumberOf(const QList<IfoTitle> &titles, int chain)
{
    const auto found =
        std::find_if(titles.cbegin(), titles.cend(), [chain](const IfoTitle &t) { return t.chain == chain; });
    // 0 when no title of the disc plays the chain, the "unknown" of rowTitles.
    return found == titles.cend() ? 0 : found->number;
}

}  // namespace

TitleReader::TitleReader(JobList &jobs, SharedState &state, IfoOpener opener)
    : m_jobs(jobs),
      m_state(state),
      m_open(std::move(opener))
{
}

const IfoFile *TitleReader::openEntry(TitleSetRows &entry)
{
    // An entry whose file could not be read keeps its old stream and title fields.
    if (!entry.ifo)
        return nullptr;
    const IfoFile *ifo = &*entry.ifo;
    entry.audiocount = ifo->ifoGetNumAudio();
    entry.audiodesc.clear();
    for (int i = 0; i < entry.audiocount; ++i)
        entry.audiodesc.append(ifo->ifoGetAudioDesc(i));
    // The set counts as encrypted when any one of its chains is scrambled.
    entry.encrypted = std::any_of(ifo->contents().chains.cbegin(), ifo->contents().chains.cend(),
                                  [](const IfoChain &chain) { return chain.scrambled; });
    entry.subcount = ifo->ifoGetNumSubPic();
    entry.subdesc.clear();
    for (int i = 0; i < entry.subcount; ++i)
        entry.subdesc.append(ifo->ifoGetSubPicDesc(i));
    entry.titles = ifo->contents().titles;
    // rowTitles is emptied because each appendRow of the following read adds one number per row.
    entry.rowTitles.clear();
    return ifo;
}

DiscJob TitleReader::convertBase(const TitleSetRows &entry) const
{
    DiscJob c;
    // The first audio stream is the default; "0" when the set has none.
    c.audioid = entry.audiocount > 0 ? trackId(entry.audiodesc.value(0)) : QStringLiteral("0");
    c.subid = QStringLiteral("0");
    c.ifopath = entry.ifopath;
    return c;
}

SourceInfo TitleReader::infoBase(const IfoFile &ifo, qint64 seconds) const
{
    SourceInfo info;
    info.resolution = secondWord(ifo.ifoGetVideoDesc());
    info.duration = timeText(seconds);
    return info;
}

void TitleReader::appendRow(TitleSetRows &entry, int chain, const QString &caption, qint64 seconds,
                            const SourceInfo &info, const JobSpan &jobSpan, const DiscJob &convert, bool scrambled)
{
    entry.rowTitles.append(titleNumberOf(entry.titles, chain));
    JobList::Row row;
    row.title = caption;
    row.originalTime = timeText(seconds);
    row.conversionTime = row.originalTime;
    // No size estimate is shown until sizeText is set.
    row.outputSize = sizeText ? sizeText(seconds) : QString();
    row.status = scrambled ? encryptedText : statusText;
    m_jobs.append(row, info, jobSpan, convert);
}

void TitleReader::readIfoTitles(const QString &ifoPath)
{
    // Both readers replace the last entry's path and file by a fresh open, then append its rows;
    // with no entry they do nothing.
    if (ifoList.isEmpty())
        return;
    ifoList.last().ifopath = ifoPath;
    ifoList.last().ifo = m_open(ifoPath);
    readTitles(ifoList.last());
}

void TitleReader::readIfoChapters(const QString &ifoPath)
{
    if (ifoList.isEmpty())
        return;
    ifoList.last().ifopath = ifoPath;
    ifoList.last().ifo = m_open(ifoPath);
    readChapters(ifoList.last());
}

void TitleReader::readTitles(TitleSetRows &entry)
{
    m_state.setFileMode(false);
    // lastrow stays -1 until the loop below ends, so every early return leaves the entry marked as
    // failed.
    entry.firstrow = m_jobs.count();
    entry.lastrow = -1;
    const IfoFile *ifo = openEntry(entry);
    // A set with more than 500 chains is treated like an unreadable one: no rows, lastrow -1.
    if (!ifo || ifo->ifoGetNumPGCI() > kMaxTitleChains)
        return;

    const QList<ListedTitle> titles = listedTitles(*ifo);
    for (const ListedTitle &title : titles) {
        // A full list ends the read early, yet lastrow is still set below, so the partial read
        // counts as a success.
        if (m_jobs.isFull())
            break;
        // Every listed title, before or after this one, is compared, so a copy is dropped wherever
        // it stands.
        if (isCopy(title, titles))
            continue;

        DiscJob convert = convertBase(entry);
        convert.beginlba = static_cast<std::int32_t>(title.range.begin);
        convert.endlba = static_cast<std::int32_t>(title.range.end);
        convert.chain = title.chain;
        convert.seconds = title.converted;
        convert.begintime = 0;
        convert.endtime = title.converted;

        JobSpan jobSpan;
        jobSpan.istitle = 1;
        jobSpan.begintime = 0;
        jobSpan.endtime = title.converted;
        jobSpan.beginlba = convert.beginlba;
        // The span ends at the last cell's last sector, while the job's end may be the later
        // sector titleSectors chose.
        jobSpan.endlba = static_cast<std::int32_t>(title.cells.last().lastSector);

        SourceInfo info = infoBase(*ifo, title.converted);
        info.videoformat = firstWord(ifo->ifoGetVideoDesc());
        info.audioformat = firstWord(ifo->ifoGetAudioDesc(1));

        // The caption numbers rows in list order: with 3 rows already listed it is "Title_04",
        // whatever the disc's own number.
        appendRow(entry, title.chain, numbered(QStringLiteral("Title_"), m_jobs.count() + 1), title.converted, info,
                  jobSpan, convert, ifo->contents().chains.at(title.chain).scrambled);
    }
    entry.lastrow = m_jobs.count();
}

void TitleReader::readChapters(TitleSetRows &entry)
{
    entry.firstrow = m_jobs.count();
    entry.lastrow = -1;
    const IfoFile *ifo = openEntry(entry);
    if (!ifo)
        return;

    for (int chain = 0; chain < ifo->ifoGetNumPGCI() && !m_jobs.isFull(); ++chain) {
        IfoLength length;
        const QList<IfoCell> cells = cellsOf(*ifo, chain, ifo->ifoGetPGCIInfo(chain, length));
        const int seconds = length.totalSeconds();
        // Chapters view: no copy check and no chain limit; a chain is skipped only when it has no
        // cells, no length or too few sectors.
        if (cells.isEmpty() || seconds == 0 || span(cells.first().firstSector, cells.last().lastSector) < kMinSectors)
            continue;

        DiscJob title = convertBase(entry);
        title.beginlba = static_cast<std::int32_t>(cells.first().firstSector);
        title.endlba = static_cast<std::int32_t>(cells.last().lastSector);
        title.seconds = seconds;
        title.begintime = 0;
        title.endtime = seconds;
        title.chain = chain;
        // Fields run begin sector, end sector, begin second, end second, then 1 for a title row.
        const JobSpan titleSpan{title.beginlba, title.endlba, 0, seconds, 1};
        const bool scrambled = ifo->contents().chains.at(chain).scrambled;
        appendRow(entry, chain, numbered(QStringLiteral("Title_"), m_jobs.count() + 1), seconds,
                  infoBase(*ifo, seconds), titleSpan, title, scrambled);

        // offset sums the whole seconds of every cell, skipped ones included, so a chapter starts
        // where it plays in its title: after cells of 40 s and 60 s the third starts at 100.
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
            chapter.chain = chain;
            // Chapter numbers follow the cell index, so a skipped cell leaves a gap such as
            // "Chapter_01", "Chapter_03".
            chapter.cell = j;
            const JobSpan chapterSpan{chapter.beginlba, chapter.endlba, start, start + cellSeconds, 0};
            appendRow(entry, chain, numbered(QStringLiteral("  Chapter_"), j + 1), cellSeconds,
                      infoBase(*ifo, cellSeconds), chapterSpan, chapter, scrambled);
        }
    }
    entry.lastrow = m_jobs.count();
}

bool TitleReader::readIfo(const QString &ifoPath)
{
    return addTitleSet(ifoPath, m_open(ifoPath));
}

bool TitleReader::addTitleSet(const QString &ifoPath, std::optional<IfoFile> ifo)
{
    TitleSetRows entry;
    entry.ifopath = ifoPath;
    entry.ifo = std::move(ifo);
    // The entry is appended first and read in place as ifoList.last().
    ifoList.append(entry);
    if (titlesOnly)
        readTitles(ifoList.last());
    else
        readChapters(ifoList.last());
    // A read that listed no rows still succeeds; only a failed open or too many chains gives
    // false.
    return ifoList.last().lastrow != -1;
}

TitleReader::PickOutcome TitleReader::readDiscTitle(const QString &ifoPath, int number, int firstChapter,
                                                    int lastChapter)
{
    // The entry is appended before any check, so on Missing its titles list what the disc has;
    // lastrow stays -1 on every failure.
    TitleSetRows &entry = ifoList.emplace_back();
    entry.ifopath = ifoPath;
    entry.firstrow = m_jobs.count();
    entry.lastrow = -1;
    m_state.setFileMode(false);
    entry.ifo = m_open(ifoPath);
    const IfoFile *ifo = openEntry(entry);
    // A full list reports the same as a file that could not be read.
    if (!ifo || m_jobs.isFull())
        return PickOutcome::Unreadable;
    const auto title = std::find_if(entry.titles.cbegin(), entry.titles.cend(),
                                    [number](const IfoTitle &t) { return t.number == number; });
    if (title == entry.titles.cend())
        return PickOutcome::Missing;
    IfoLength length;
    const QList<IfoCell> cells = cellsOf(*ifo, title->chain, ifo->ifoGetPGCIInfo(title->chain, length));
    const int chapters = static_cast<int>(title->chapterCells.size());
    // The defaults 0 and 0 pass and pick the whole title; a last chapter beyond the count or
    // before the first is Missing.
    if (cells.isEmpty() || lastChapter > chapters || firstChapter > lastChapter)
        return PickOutcome::Missing;

    DiscJob convert = convertBase(entry);
    JobSpan jobSpan;
    QString caption = numbered(QStringLiteral("Title_"), number);
    int seconds = length.totalSeconds();
    if (firstChapter > 0) {
        const int firstCell = title->chapterCells.at(firstChapter - 1);
        // With chapterCells {0, 3, 7} and 10 cells, chapters 1 to 2 cover cells 0 to 6 and
        // chapters 2 to 3 cells 3 to 9.
        const int lastCell =
            lastChapter < chapters ? title->chapterCells.at(lastChapter) - 1 : static_cast<int>(cells.size()) - 1;
        int before = 0;
        // Whole seconds of the cells ahead of the first chapter give its start time.
        for (int c = 0; c < firstCell; ++c)
            before += cells.at(c).length.totalSeconds();
        seconds = 0;
        for (int c = firstCell; c <= lastCell; ++c)
            seconds += cells.at(c).length.totalSeconds();
        convert.beginlba = static_cast<std::int32_t>(cells.at(firstCell).firstSector);
        convert.endlba = static_cast<std::int32_t>(cells.at(lastCell).lastSector);
        convert.begintime = before;
        convert.endtime = before + seconds;
        jobSpan = {convert.beginlba, convert.endlba, before, before + seconds, 0};
        // Title 2, chapters 3 to 5 gives "Title_02_Chapter_03-05"; a single chapter omits the
        // "-05".
        caption += numbered(QStringLiteral("_Chapter_"), firstChapter);
        if (lastChapter > firstChapter)
            caption += numbered(QStringLiteral("-"), lastChapter);
    } else {
        // The whole title is read as the titles view would, from its long cell's offset onwards.
        const auto range = titleSectors(cells);
        convert.beginlba = static_cast<std::int32_t>(range.begin);
        convert.endlba = static_cast<std::int32_t>(range.end);
        seconds = static_cast<int>(std::max(0.0, length.exactSeconds() - range.skipped));
        convert.endtime = seconds;
        jobSpan = {convert.beginlba, static_cast<std::int32_t>(cells.last().lastSector), 0, seconds, 1};
    }
    convert.seconds = seconds;
    SourceInfo info = infoBase(*ifo, seconds);
    info.videoformat = firstWord(ifo->ifoGetVideoDesc());
    info.audioformat = firstWord(ifo->ifoGetAudioDesc(1));
    appendRow(entry, title->chain, caption, seconds, info, jobSpan, convert,
              ifo->contents().chains.at(title->chain).scrambled);
    entry.lastrow = m_jobs.count();
    return PickOutcome::Read;
}

int TitleReader::longestRow() const
{
    int best = 0;
    std::pair<qint64, qint64> bestLength{0, 0};
    const QList<DiscJob> &infos = m_jobs.convertInfos();
    for (int row = 0; row < infos.size(); ++row) {
        const DiscJob &job = infos.at(row);
        const std::pair<qint64, qint64> length{job.seconds, static_cast<qint64>(job.endlba) - job.beginlba};
        // Pairs compare seconds first, then sector span; strictly greater keeps the first row on a
        // tie, and rows without a positive span are never chosen.
        if (length.second > 0 && length > bestLength) {
            bestLength = length;
            best = row;
        }
    }
    return best;
}

bool TitleReader::anyEncrypted() const
{
    return std::any_of(ifoList.cbegin(), ifoList.cend(), [](const TitleSetRows &entry) { return entry.encrypted; });
}

void TitleReader::tickAll(QList<bool> &checks)
{
    // The check array is replaced by one tick per row, matching the rows' own ticks.
    checks = QList<bool>(m_jobs.count(), true);
    m_jobs.setAllChecked(true);
}

void TitleReader::beginIfoFiles()
{
    // Rows are cleared only when the list is empty or holds plain files; after a disc read, IFO
    // files add to the disc's rows.
    if (m_jobs.count() == 0 || m_state.fileMode()) {
        m_jobs.clear();
        ifoList.clear();
        m_jobs.clearTrackChoices();
        titleChecks.clear();
        chapterChecks.clear();
    }
}

bool TitleReader::addIfoFile(const QString &ifoPath, std::optional<IfoFile> ifo, AddResult &result)
{
    // The first unreadable file stops the adding; rows of the files before it stay listed.
    if (!addTitleSet(ifoPath, std::move(ifo))) {
        result.unreadable = true;
        return false;
    }
    if (m_jobs.count() > 0) {
        // Each file added ticks every row again, including rows the user had unticked.
        tickAll(currentChecks());
        result.selectRow = longestRow();
    }
    return true;
}

TitleReader::AddResult TitleReader::addIfoFiles(const QStringList &ifoPaths)
{
    AddResult result;
    beginIfoFiles();
    for (const QString &path : ifoPaths) {
        if (!addIfoFile(path, m_open(path), result))
            break;
    }
    return result;
}

int TitleReader::toggleTitleView()
{
    // Rows are rebuilt from each entry's stored file, without opening the disc again.
    titlesOnly = !titlesOnly;
    m_jobs.clear();
    for (TitleSetRows &entry : ifoList) {
        if (titlesOnly)
            readTitles(entry);
        else
            readChapters(entry);
    }
    if (m_jobs.count() == 0)
        return -1;
    QList<bool> &checks = currentChecks();
    // On the first visit to a view every row is ticked; later visits restore the saved ticks and
    // tick rows beyond the saved array.
    if (checks.isEmpty()) {
        tickAll(checks);
    } else {
        for (int row = 0; row < m_jobs.count(); ++row)
            m_jobs.setChecked(row, row < checks.size() ? checks.at(row) : true);
    }
    return longestRow();
}

void TitleReader::startDisc()
{
    ifoList.clear();
    m_jobs.clear();
    m_jobs.clearTrackChoices();
    titleChecks.clear();
    chapterChecks.clear();
}

int TitleReader::finishDisc()
{
    m_state.setFileMode(false);
    if (m_jobs.count() == 0)
        return -1;
    tickAll(currentChecks());
    return longestRow();
}

void TitleReader::saveChecks()
{
    QList<bool> &checks = currentChecks();
    if (checks.size() < m_jobs.count())
        checks.resize(m_jobs.count());
    for (int row = 0; row < m_jobs.count(); ++row)
        checks[row] = m_jobs.isChecked(row);
}

int TitleReader::entryOfRow(int row) const
{
    if (row < 0 || row >= m_jobs.count())
        return -1;
    const QString &path = m_jobs.convertInfos().at(row).ifopath;
    for (int i = 0; i < ifoList.size(); ++i) {
        // Failed entries are skipped; when one path was added twice, the first successful entry is
        // returned.
        if (ifoList.at(i).lastrow != -1 && ifoList.at(i).ifopath == path)
            return i;
    }
    return -1;
}

}  // namespace tw

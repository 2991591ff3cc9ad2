// SPDX-License-Identifier: GPL-2.0-or-later
#include "IfoReader.h"

#include "DvdDisc.h"
#include "DvdPackets.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <dvdread/ifo_read.h>
#include <memory>

namespace tw {

namespace {

// Lets unique_ptr close libdvdread IFO handles on every return path.
struct IfoCloser {
    void operator()(ifo_handle_t *ifo) const { ifoClose(ifo); }
};

int fromBcd(std::uint8_t v)
{
    const int high = v >> 4, low = v & 0x0f;
    // A damaged byte is not BCD; read it as 0 rather than as a huge length.
    if (high > 9 || low > 9)
        return 0;
    return high * 10 + low;
}

IfoLength lengthOf(const dvd_time_t &t)
{
    IfoLength l;
    l.hours = static_cast<std::uint8_t>(fromBcd(t.hour));
    l.minutes = static_cast<std::uint8_t>(fromBcd(t.minute));
    l.seconds = static_cast<std::uint8_t>(fromBcd(t.second));
    // The two high bits give the frame rate: 1 for 25, 3 for 30 (29.97).
    const int rate = (t.frame_u >> 6) == 1 ? 25 : 30;
    // Example: frame byte 0x45 has rate bits 01 (25 fps) and 5 frames, giving 5 × 100 / 25 = 20
    // hundredths; at 30 fps, 29 frames give 96, and the cap keeps a damaged frame count at 99 at
    // most.
    l.hundredths = static_cast<std::uint8_t>(std::min(fromBcd(t.frame_u & 0x3f) * 100 / rate, 99));
    return l;
}

QString languageName(int langType, std::uint16_t code)
{
    const char a = static_cast<char>(code >> 8), b = static_cast<char>(code & 0xff);
    // Only language type 1 with two lowercase ASCII letters is looked up; anything else reads
    // "Unknown".
    if (langType != 1 || a < 'a' || a > 'z' || b < 'a' || b > 'z')
        return QStringLiteral("Unknown");
    const QString code2 = QString(QLatin1Char(a)) + QLatin1Char(b);
    const QLocale::Language language = QLocale::codeToLanguage(code2);
    // A code that QLocale does not know is shown as the two letters themselves.
    if (language == QLocale::AnyLanguage)
        return code2;
    // Blanks are removed so the language stays one word in the blank-separated descriptions.
    return QLocale::languageToString(language).remove(QLatin1Char(' '));
}

QString hexId(int id)
{
    // Two hex digits at least: 5 gives "0x05", 0x80 gives "0x80".
    return QStringLiteral("0x") + QString::number(id, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString videoDescription(const video_attr_t &v)
{
    const bool pal = v.video_format == 1;
    const int height = pal ? 576 : 480;
    static const int widths[] = {720, 704, 352, 352};
    // The mask keeps the index inside the four-entry table whatever the attribute holds.
    const int width = widths[v.picture_size & 3];
    // Size code 3 halves the height as well: PAL gives 352x288.
    const int h = v.picture_size == 3 ? height / 2 : height;
    return QStringLiteral("%1 %2x%3 %4 %5")
        .arg(v.mpeg_version == 0 ? QStringLiteral("MPEG-1") : QStringLiteral("MPEG-2"))
        .arg(width)
        .arg(h)
        .arg(pal ? QStringLiteral("PAL") : QStringLiteral("NTSC"))
        .arg(v.display_aspect_ratio == 3 ? QStringLiteral("16:9") : QStringLiteral("4:3"));
}

QString audioCodecName(int format)
{
    switch (format) {
    case 0: return QStringLiteral("AC3");
    case 2: return QStringLiteral("MPEG1");
    case 3: return QStringLiteral("MPEG2");
    case 4: return QStringLiteral("LPCM");
    case 6: return QStringLiteral("DTS");
    default: return QStringLiteral("Unknown");
    }
}

// The stream number a chain gives audio attribute `index`: the first chain
// that marks it present decides; the position in the list is only a guess
// for a title set whose chains mark nothing.
int audioNumber(const pgcit_t *pgcit, int index)
{
    // Bit 15 of an audio control word marks the stream present, and bits 8 to 10 hold its stream
    // number.
    for (int i = 0; pgcit && i < pgcit->nr_of_pgci_srp; ++i) {
        const pgc_t *pgc = pgcit->pgci_srp[i].pgc;
        if (pgc && (pgc->audio_control[index] & 0x8000))
            return (pgc->audio_control[index] >> 8) & 0x07;
    }
    return index;
}

int subpictureNumber(const pgcit_t *pgcit, int index, bool wide)
{
    for (int i = 0; pgcit && i < pgcit->nr_of_pgci_srp; ++i) {
        const pgc_t *pgc = pgcit->pgci_srp[i].pgc;
        // Bit 31 marks the subpicture present; the 5-bit stream number is taken from bits 16 to 20
        // for a 16:9 title set and from bits 24 to 28 otherwise.
        if (pgc && (pgc->subp_control[index] & 0x80000000u))
            return static_cast<int>((pgc->subp_control[index] >> (wide ? 16 : 24)) & 0x1f);
    }
    return index;
}

IfoChain chainOf(const pgc_t &pgc)
{
    IfoChain chain;
    chain.length = lengthOf(pgc.playback_time);
    // A chain without a cell playback table gets no cells, and its length still comes from its
    // playback time.
    for (int c = 0; pgc.cell_playback && c < pgc.nr_of_cells; ++c) {
        const cell_playback_t &cell = pgc.cell_playback[c];
        chain.cells.append({cell.first_sector, cell.last_sector, lengthOf(cell.playback_time)});
    }
    for (int i = 0; i < 16; ++i)
        chain.paletteRgb[i] = ycrcbToRgb(pgc.palette[i]);
    return chain;
}

// The titles of title set `titleSet` as the disc's title table numbers them,
// with the chapters their part-of-title table places in their first chain.
QList<IfoTitle> titlesOf(dvd_reader_t *dvd, int titleSet, const ifo_handle_t &vts)
{
    QList<IfoTitle> titles;
    // Title set 0 is VIDEO_TS.IFO, whose title table numbers the titles of the whole disc.
    const std::unique_ptr<ifo_handle_t, IfoCloser> vmg(ifoOpen(dvd, 0));
    if (!vmg || !vmg->tt_srpt || !vts.vts_ptt_srpt || !vts.vts_pgcit)
        return titles;
    const tt_srpt_t &table = *vmg->tt_srpt;
    const vts_ptt_srpt_t &parts = *vts.vts_ptt_srpt;
    const pgcit_t &chains = *vts.vts_pgcit;
    // At most 99 table entries are read, matching the 1..99 range of IfoTitle::number.
    for (int t = 0; table.title && t < std::min<int>(table.nr_of_srpts, 99); ++t) {
        const title_info_t &info = table.title[t];
        // vts_ttn is the title's 1-based number within this title set's part-of-title table;
        // entries of other title sets or out of range are skipped.
        if (info.title_set_nr != titleSet || info.vts_ttn == 0 || info.vts_ttn > parts.nr_of_srpts || !parts.title)
            continue;
        const ttu_t &unit = parts.title[info.vts_ttn - 1];
        if (unit.nr_of_ptts == 0 || !unit.ptt)
            continue;
        // The chain of the title's first part is the title's chain.
        const int chain = unit.ptt[0].pgcn - 1;
        if (chain < 0 || chain >= chains.nr_of_pgci_srp || !chains.pgci_srp[chain].pgc)
            continue;
        const pgc_t &pgc = *chains.pgci_srp[chain].pgc;
        IfoTitle title;
        title.number = t + 1;
        title.chain = chain;
        for (int p = 0; p < unit.nr_of_ptts; ++p) {
            const ptt_info_t &part = unit.ptt[p];
            // Parts in another chain, or with a program number the chain does not have, are left
            // out.
            if (part.pgcn != chain + 1 || part.pgn == 0 || part.pgn > pgc.nr_of_programs || !pgc.program_map)
                continue;
            // The program map gives each program's first cell, numbered from 1.
            const int cell = pgc.program_map[part.pgn - 1] - 1;
            // Only rising cells are kept, so a repeated or backward part is dropped and
            // chapterCells stays strictly rising.
            if (cell >= 0 && cell < pgc.nr_of_cells
                && (title.chapterCells.isEmpty() || cell > title.chapterCells.last()))
                title.chapterCells.append(cell);
        }
        // A title none of whose parts lie in its chain is left out entirely.
        if (!title.chapterCells.isEmpty())
            titles.append(title);
    }
    return titles;
}

}  // namespace

void markScrambledChains(const QString &ifoPath, IfoContents &contents)
{
    // A VOBU's first sectors: its navigation pack, which is never scrambled,
    // and the packets of its first picture, which on an encrypted disc are.
    constexpr int kSampledSectors = 16;
    const IfoLocation where = locateIfo(ifoPath);
    const std::unique_ptr<DvdDisc> disc = DvdDisc::open(where.root);
    if (!disc)
        return;
    dvd_file_t *file = DVDOpenFile(disc->handle(), where.titleSet, DVD_READ_TITLE_VOBS);
    if (!file)
        return;
    QByteArray sectors(kSampledSectors * 2048, '\0');
    auto *data = reinterpret_cast<unsigned char *>(sectors.data());
    // Chains that start at the same sector share one read, and its result is reused for each of
    // them.
    QHash<std::uint32_t, bool> sampled;
    for (IfoChain &chain : contents.chains) {
        if (chain.cells.isEmpty())
            continue;
        const std::uint32_t first = chain.cells.first().firstSector;
        if (!sampled.contains(first)) {
            const ssize_t got = DVDReadBlocks(file, static_cast<int>(first), kSampledSectors, data);
            bool scrambled = false;
            // A short or failed read tests only the sectors that arrived, so a chain that cannot
            // be read stays unscrambled.
            for (ssize_t i = 0; i < got && !scrambled; ++i)
                scrambled = sectorIsScrambled(data + i * 2048);
            sampled.insert(first, scrambled);
        }
        chain.scrambled = sampled.value(first);
    }
    // The file is closed before the disc is released when the function returns.
    DVDCloseFile(file);
}

int audioStreamId(int audioFormat, int number)
{
    switch (audioFormat) {
    case 2:
    // Example: MPEG audio number 1 gives 0xC1, LPCM 0 gives 0xA0, DTS 2 gives 0x8A; AC3 and
    // unknown formats use 0x80 + number.
    case 3: return 0xC0 + number;
    case 4: return 0xA0 + number;
    case 6: return 0x88 + number;
    default: return 0x80 + number;
    }
}

std::uint32_t ycrcbToRgb(std::uint32_t ycrcb)
{
    const double y = (ycrcb >> 16) & 0xff, cr = (ycrcb >> 8) & 0xff, cb = ycrcb & 0xff;
    auto clamp = [](double v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5, 0.0, 255.0)); };
    // The BT.601 studio-range conversion: Y runs from 16 and the chroma values centre on 128.
    const double yy = 1.164 * (y - 16);
    const std::uint32_t r = clamp(yy + 1.596 * (cr - 128));
    const std::uint32_t g = clamp(yy - 0.813 * (cr - 128) - 0.391 * (cb - 128));
    const std::uint32_t b = clamp(yy + 2.018 * (cb - 128));
    // Example: Y 235 with Cr and Cb at 128 gives 1.164 × 219 ≈ 254.9, which rounds to 255 for all
    // three channels: 0xFFFFFF.
    return (r << 16) | (g << 8) | b;
}

std::optional<IfoContents> readIfoContents(const QString &ifoPath)
{
    const IfoLocation where = locateIfo(ifoPath);
    // A path not named VTS_nn_0.IFO is rejected before the disc is opened.
    if (where.titleSet == 0)
        return std::nullopt;
    const std::unique_ptr<DvdDisc> disc = DvdDisc::open(where.root);
    if (!disc)
        return std::nullopt;
    const std::unique_ptr<ifo_handle_t, IfoCloser> ifo(ifoOpen(disc->handle(), where.titleSet));
    if (!ifo || !ifo->vtsi_mat || !ifo->vts_pgcit)
        return std::nullopt;

    const vtsi_mat_t &mat = *ifo->vtsi_mat;
    const pgcit_t *pgcit = ifo->vts_pgcit;
    IfoContents contents;
    contents.videoDesc = videoDescription(mat.vts_video_attr);

    // At most 8 audio and 32 subpicture attributes are read, whatever count the IFO claims.
    const int audioCount = std::min<int>(mat.nr_of_vts_audio_streams, 8);
    for (int i = 0; i < audioCount; ++i) {
        const audio_attr_t &a = mat.vts_audio_attr[i];
        // Example: "English AC3 2ch 48000Hz (0x80)"; the channel field holds the count minus one,
        // and frequency code 1 means 96 kHz.
        contents.audioDescs.append(QStringLiteral("%1 %2 %3ch %4Hz (%5)")
                                       .arg(languageName(a.lang_type, a.lang_code), audioCodecName(a.audio_format))
                                       .arg(a.channels + 1)
                                       .arg(a.sample_frequency == 1 ? 96000 : 48000)
                                       .arg(hexId(audioStreamId(a.audio_format, audioNumber(pgcit, i)))));
    }

    const bool wide = mat.vts_video_attr.display_aspect_ratio == 3;
    const int subCount = std::min<int>(mat.nr_of_vts_subp_streams, 32);
    for (int i = 0; i < subCount; ++i) {
        const subp_attr_t &s = mat.vts_subp_attr[i];
        contents.subPicDescs.append(QStringLiteral("%1 (%2)").arg(languageName(s.type, s.lang_code),
                                                                  hexId(0x20 + subpictureNumber(pgcit, i, wide))));
    }

    for (int i = 0; i < pgcit->nr_of_pgci_srp; ++i) {
        const pgc_t *pgc = pgcit->pgci_srp[i].pgc;
        // A missing chain still takes its place as an empty IfoChain, so chain indexes match the
        // IFO's chain numbers that titlesOf uses.
        contents.chains.append(pgc ? chainOf(*pgc) : IfoChain{});
    }
    // The scrambled flags stay false here; markScrambledChains sets them in a separate pass.
    contents.titles = titlesOf(disc->handle(), where.titleSet, *ifo);
    return contents;
}

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
// mydvd.dll: converts a DVD title or chapter. It reads exactly the sectors
// that the vts:// address names with libdvdread (from a DVD folder, a disc
// image or a drive), pipes them to ffmpeg with the chosen audio stream and,
// when asked, the chosen subpicture stream burned into the picture, and
// prints ffmpeg's progress as "time=<seconds> bitrate=..." console lines.

#include "AmrConversion.h"
#include "ChildProcess.h"
#include "DiscRequest.h"
#include "DiscTags.h"
#include "FfmpegRun.h"
#include "OutputGuard.h"
#include "ProgressReport.h"
#include "RangeStream.h"
#include "Terminal.h"
#include "dvd/DiscTracks.h"
#include "dvd/DvdDisc.h"
#include "dvd/DvdPackets.h"
#include "dvd/DvdSectorReader.h"
#include "dvd/IfoReader.h"
#include "dvd/StreamDescription.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>
#include <atomic>
#include <sys/stat.h>

namespace {

using namespace tw;

// Prefixed by say() to every message line, and handed to both the ffmpeg run and the AMR job as
// the name they print under.
constexpr const char *kWho = "mydvd.dll";
// Both the direct ffmpeg path and the AMR path get this same hundredths setting, so the two report
// time alike.
constexpr auto kHundredths = encoder::ProgressReport::Hundredths::CutOff;

// Writes one line, "mydvd.dll: <text>", through encoder::writeOut; the text is converted to the
// local 8-bit encoding first.
void say(const QString &text)
{
    encoder::writeOut(std::string(kWho) + ": " + text.toLocal8Bit().toStdString() + "\n");
}

std::optional<IfoContents> titleSetIfo(const DvdAddress &address)
{
    // The titleSet text is spliced in as it stands: root /media/dvd with title set "01" reads
    // /media/dvd/VIDEO_TS/VTS_01_0.IFO, so any zero padding must already be in the address.
    return readIfoContents(address.root + QStringLiteral("/VIDEO_TS/VTS_") + address.titleSet
                           + QStringLiteral("_0.IFO"));
}

// The chain that plays the first sector: the first that does.
const IfoChain *chainFor(const DvdAddress &address, const std::optional<IfoContents> &contents)
{
    // With no IFO there are no chains to search.
    if (!contents)
        return nullptr;
    // Chains are tried in IFO order and cells are matched inclusively at both ends, so a first
    // sector equal to a cell's lastSector still selects that chain.
    for (const IfoChain &chain : contents->chains) {
        for (const IfoCell &cell : chain.cells) {
            if (cell.firstSector <= address.firstSector && address.firstSector <= cell.lastSector)
                return &chain;
        }
    }
    // The range's first sector lies in no cell of any chain.
    return nullptr;
}

// The subpicture colours of the chain that plays the first sector.
std::array<std::uint32_t, 16> paletteFor(const DvdAddress &address, const std::optional<IfoContents> &contents)
{
    if (const IfoChain *chain = chainFor(address, contents))
        return chain->paletteRgb;
    // Without a chain covering the first sector, the first chain's palette stands in; with no
    // chains at all, a value-initialised array is returned.
    if (!contents || contents->chains.isEmpty())
        return {};
    return contents->chains.first().paletteRgb;
}

// A DVD picture is 4:3 or 16:9, whatever its frame size.
double displayAspect(const std::optional<IfoContents> &contents)
{
    // Only the last space-separated word of the video description counts: exactly "16:9" means
    // wide, and anything else, or no IFO, means 4:3.
    const bool wide = contents && contents->videoDesc.split(u' ').last() == QLatin1String("16:9");
    return wide ? 16.0 / 9.0 : 4.0 / 3.0;
}

// The disc's own files: a disc image, or what its VIDEO_TS folder holds.
bool isPartOfTheDisc(const QString &output, const QString &root)
{
    const std::string out = output.toStdString();
    // The disc root itself is checked first, since a disc image is a single file that could be
    // named as the output.
    if (encoder::sameFile(out, root.toStdString()))
        return true;
    // Both spellings of the folder are checked; a folder that does not exist lists no entries and
    // so matches nothing.
    for (const QString &folder : {QStringLiteral("VIDEO_TS"), QStringLiteral("video_ts")}) {
        const QDir videoTs(root + u'/' + folder);
        for (const QFileInfo &file : videoTs.entryInfoList(QDir::Files)) {
            if (encoder::sameFile(out, file.filePath().toStdString()))
                return true;
        }
    }
    return false;
}

// Decoding starts cleanly only at a VOBU; a range that starts inside one
// (a title's start 300 sectors into its cell) starts at the next.
constexpr qint64 kVobuSearchSectors = 2048;
// An encrypted disc read without decryption has scrambled packets in every
// VOBU; a few VOBUs tell.
constexpr qint64 kScrambleSearchSectors = 256;

// Pairs the DVD stream id with the language code and title parsed from that id's description line
// in the list.
disc::DiscStream streamOf(const QStringList &descriptions, int id)
{
    const QString description = disc::descriptionOf(descriptions, id);
    return {id, disc::languageCode(description), disc::streamTitle(description)};
}

// The sound and subtitle streams of the output with their languages and
// titles; the reason when what the request asks for cannot be made.
std::optional<QString> planStreams(const disc::DiscRequest &request, const std::optional<IfoContents> &ifo,
                                   disc::DiscPlan &plan)
{
    const DvdAddress &address = request.address;
    const QString format = disc::outputFormat(request);
    const bool amr = disc::discAudio(request) != disc::DiscAudio::Ffmpeg;
    // Every audio track, or a DVD subtitle track, needs a format that holdsDiscTracks and the
    // plain ffmpeg audio path; the AMR paths are refused for both.
    if (request.allAudio && (!holdsDiscTracks(format) || amr))
        return QStringLiteral("the %1 output cannot hold every audio track; a Matroska profile can").arg(format);
    if (request.subtitleTrack && (!holdsDiscTracks(format) || amr))
        return QStringLiteral("the %1 output cannot hold a DVD subtitle track; a Matroska profile can, or burn it in")
            .arg(format);
    // Listing every audio track needs the IFO; a single chosen track or a burn-in needs no stream
    // plan, so otherwise a missing IFO is no refusal here.
    if (request.allAudio && !ifo)
        return QStringLiteral("the IFO file of title set %1 cannot be read: its audio tracks are unknown")
            .arg(address.titleSet);
    if (!ifo)
        return std::nullopt;

    // The chosen audio stream is appended first; with allAudio every other described stream
    // follows in IFO order, skipping the chosen id so it is not listed twice and skipping
    // descriptions without a valid id.
    const int chosen = dvdStreamId(address.audioId);
    if (chosen >= 0)
        plan.audio.append(streamOf(ifo->audioDescs, chosen));
    if (request.allAudio) {
        for (const QString &description : ifo->audioDescs) {
            const int id = dvdStreamId(trackId(description));
            if (id >= 0 && id != chosen)
                plan.audio.append(streamOf(ifo->audioDescs, id));
        }
    }
    const int subId = dvdStreamId(address.subId);
    if (request.subtitleTrack && subId >= 0) {
        plan.subtitle = streamOf(ifo->subPicDescs, subId);
        // The frame size is the second space-separated word of the video description, e.g.
        // "720x576"; it becomes the subtitle canvas only when it has that WxH form.
        const QString size = ifo->videoDesc.section(u' ', 1, 1);
        if (QRegularExpression(QStringLiteral("^\\d+x\\d+$")).match(size).hasMatch())
            plan.subtitleCanvas = size;
    }
    return std::nullopt;
}

// Turns the argument list into local 8-bit strings for the child's command line.
std::vector<std::string> words(const QStringList &list)
{
    std::vector<std::string> result;
    for (const QString &word : list)
        result.push_back(word.toLocal8Bit().toStdString());
    return result;
}

int convert(const disc::DiscRequest &request)
{
    const DvdAddress &address = request.address;
    // Refused first, before ffmpeg is looked for or any sector is read.
    if (isPartOfTheDisc(request.output, address.root)) {
        say(QStringLiteral("the output %1 is a file of the disc itself; it is not overwritten").arg(request.output));
        return 1;
    }
    // TARNWICK_FFMPEG, when set, names the ffmpeg to run; otherwise PATH is searched.
    const std::string ffmpeg = encoder::findProgram("ffmpeg", "TARNWICK_FFMPEG");
    if (ffmpeg.empty()) {
        say(QStringLiteral("ffmpeg was not found"));
        return 1;
    }

    DvdSectorReader reader;
    // The reader is bounded to the address's own sector range within that title set.
    if (!reader.open(address.root, address.titleSetNumber(), address.firstSector, address.lastSector)) {
        say(reader.errorString());
        return 1;
    }
    say(QStringLiteral("title set %1, sectors %2 to %3 of %4")
            .arg(address.titleSet)
            .arg(reader.firstSector())
            .arg(reader.lastSector())
            .arg(address.root));

    // A navigation pack at offset 0 needs no seek; when none turns up within kVobuSearchSectors,
    // the range is read from where it stands.
    const qint64 vobu = reader.findSector(isNavPack, kVobuSearchSectors);
    if (vobu > 0)
        reader.seek(vobu);

    // Any scrambled sector found within kScrambleSearchSectors ends the run with advice before
    // ffmpeg is started.
    if (reader.findSector(sectorIsScrambled, kScrambleSearchSectors) >= 0) {
        say(encryptedDiscAdvice());
        return 1;
    }

    const std::optional<IfoContents> ifo = titleSetIfo(address);
    disc::DiscPlan plan;
    // A subtitle, burned in or kept as a track, needs the IFO both to confirm the stream exists
    // and to supply its palette.
    const int subId = dvdStreamId(address.subId);
    if (subId >= 0) {
        if (!ifo) {
            say(QStringLiteral("the IFO file of title set %1 cannot be read: subtitle stream %2 cannot be %3")
                    .arg(address.titleSet, address.subId,
                         request.subtitleTrack ? QStringLiteral("put in as a track") : QStringLiteral("burned in")));
            return 1;
        }
        if (disc::descriptionOf(ifo->subPicDescs, subId).isEmpty()) {
            say(QStringLiteral("title set %1 has no subtitle stream %2").arg(address.titleSet, address.subId));
            return 1;
        }
        plan.palette = paletteFor(address, ifo);
    }
    // A -vn anywhere in the options turns off the picture filters and the psp silent track.
    const bool videoWanted = !request.options.contains(QLatin1String("-vn"));
    // DVD video is interlaced.
    if (videoWanted)
        plan.filters =
            encoder::pictureFilters(encoder::outputPicture(disc::outputWords(request)), displayAspect(ifo), true);
    // For psp output with video, the plan asks for a silent sound track.
    plan.silentAudio = disc::outputFormat(request) == QLatin1String("psp") && videoWanted;

    // The title's chapters, counted from where the range starts.
    QTemporaryFile chapters(QDir::tempPath() + QStringLiteral("/mydvd-chapters-XXXXXX"));
    // A chapter file is made only when a chain covers the first sector and the output format holds
    // chapters.
    const IfoChain *chain = chainFor(address, ifo);
    if (chain && disc::holdsChapters(disc::outputFormat(request))) {
        std::optional<double> intoCell;
        // With a limit of one, only the range's first sector is examined: the lambda accepts it
        // unconditionally and records its elapsed time within the cell, which stays empty and
        // counts as 0 when the sector has none.
        const qint64 start = reader.findSector(
            [&intoCell](const unsigned char *sector) {
                intoCell = vobuCellElapsed(sector);
                return true;
            },
            1);
        // The result of findSector is a byte offset, hence the division: reader.firstSector() 1000
        // with start equal to 2 * kSectorSize gives chapter sector 1002; a negative start counts
        // as 0.
        const auto firstSector = static_cast<std::uint32_t>(
            reader.firstSector() + std::max<qint64>(start, 0) / DvdSectorReader::kSectorSize);
        const QList<disc::ChapterMark> marks =
            disc::chapterMarks(*chain, firstSector, reader.lastSector(), intoCell.value_or(0));
        const QByteArray metadata = disc::chapterMetadata(marks);
        // Chapters are used only if the metadata was written and flushed completely; the
        // QTemporaryFile lives until convert returns, so the file outlasts the ffmpeg run.
        if (!marks.isEmpty() && chapters.open() && chapters.write(metadata) == metadata.size() && chapters.flush())
            plan.chaptersFile = chapters.fileName();
    }
    // Stream planning comes after the disc checks, so its refusals are reported only for a
    // readable, unscrambled range.
    if (const std::optional<QString> refusal = planStreams(request, ifo, plan)) {
        say(*refusal);
        return 1;
    }

    // Written by feed and read after the run; atomic so feed can set it from whatever thread it
    // runs on.
    std::atomic<bool> readFailed{false};
    disc::RangeStream stream(subId);
    const auto feed = [&reader, &readFailed, &stream](int fd) {
        // Reads in 1 MiB chunks; a read error is recorded and then ends the input just as the end
        // of the range does.
        QByteArray buffer(1 << 20, '\0');
        for (bool first = true;; first = false) {
            const qint64 n = reader.read(buffer.data(), buffer.size());
            if (n < 0)
                readFailed = true;
            if (n <= 0)
                break;
            auto *sectors = reinterpret_cast<unsigned char *>(buffer.data());
            // The lead sector goes only ahead of the first chunk, built from that chunk's first
            // sector, the navigation pack the range starts at.
            const QByteArray lead = first ? stream.leadSector(sectors) : QByteArray();
            // Every whole sector is edited in place in read order, the order RangeStream::edit
            // relies on.
            for (qint64 at = 0; at + DvdSectorReader::kSectorSize <= n; at += DvdSectorReader::kSectorSize)
                stream.edit(sectors + at);
            // ffmpeg closing its input early (it has all it needs, -t) is no error.
            if (!encoder::writeAll(fd, std::string_view(lead.constData(), static_cast<size_t>(lead.size())))
                || !encoder::writeAll(fd, std::string_view(buffer.constData(), static_cast<size_t>(n))))
                break;
        }
    };

    // The ffmpeg path feeds ffmpeg directly; the AMR path hands the same feed to convertAmr.
    int code = 0;
    const disc::DiscAudio audio = disc::discAudio(request);
    if (audio == disc::DiscAudio::Ffmpeg) {
        encoder::ProgressReport report(kHundredths);
        code = encoder::runFfmpeg(ffmpeg, words(disc::ffmpegArguments(request, plan)), report,
                                  {.feedInput = feed, .onOutput = {}}, kWho);
    } else {
        encoder::AmrJob job;
        job.ffmpeg = ffmpeg;
        job.who = kWho;
        job.output = request.output.toStdString();
        // Overwriting follows a -y anywhere in the options.
        job.overwrite = request.options.contains(QLatin1String("-y"));
        job.bitRate = disc::amrBitRate(request);
        job.amrFile = audio == disc::DiscAudio::AmrFile;
        job.withVideo = !job.amrFile && videoWanted;
        const QString extension = QFileInfo(request.output).suffix().toLower();
        // The video part's container follows the output's extension, or the output format when the
        // name has none.
        job.videoExtension = (extension.isEmpty() ? disc::outputFormat(request) : extension).toStdString();
        job.decodeArguments = [&request, &plan](const std::string &videoTemp) {
            return words(disc::amrDecodeArguments(request, plan, QString::fromStdString(videoTemp)));
        };
        const QString format = disc::outputFormat(request);
        // An output format is passed on only when the caller gave -f.
        if (request.options.contains(QLatin1String("-f")))
            job.muxOptions = {"-f", format.toStdString()};
        job.hundredths = kHundredths;
        job.feedInput = feed;
        code = encoder::convertAmr(job);
    }

    // A stop signal outranks every other result, ending with 128 plus the signal.
    if (encoder::stopSignal() != 0) {
        say(QStringLiteral("stopped"));
        return 128 + encoder::stopSignal();
    }
    // A read failure is reported even when ffmpeg exited 0 on the shortened input.
    if (readFailed) {
        say(reader.errorString());
        return 1;
    }
    if (code != 0) {
        say(QStringLiteral("ffmpeg failed (exit code %1)").arg(code));
        return code;
    }
    // Only a notice: the run still ends with 0.
    if (subId >= 0 && !stream.subtitleSeen())
        say(QStringLiteral("subtitle stream %1 shows nothing in this range").arg(address.subId));
    return 0;
}

}  // namespace

// Exits 2 when the arguments do not form a request; otherwise the guard settles convert's code.
int main(int argc, char *argv[])
{
    encoder::ensureStandardDescriptors();
    encoder::installSignalForwarding();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QString error;
    const std::optional<disc::DiscRequest> request = disc::parseDiscRequest(arguments, &error);
    if (!request) {
        say(error);
        return 2;
    }
    const encoder::OutputGuard guard(request->output.toStdString());
    return guard.settle(convert(*request));
}

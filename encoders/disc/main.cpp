// mydvd.dll: converts a DVD title or chapter. It reads exactly the sectors
// that the vts:// address names with libdvdread (from a DVD folder, a disc
// image or a drive), pipes them to ffmpeg with the chosen audio stream and,
// when asked, the chosen subpicture stream burned into the picture, and
// prints ffmpeg's progress as "time=<seconds> bitrate=..." console lines.

#include "DiscRequest.h"
#include "FfmpegChild.h"
#include "ProgressBlocks.h"
#include "dvd/DvdPackets.h"
#include "dvd/DvdSectorReader.h"
#include "dvd/IfoReader.h"

#include <QByteArray>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

using namespace tw;

void say(const QString &text)
{
    std::fprintf(stdout, "mydvd.dll: %s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The subpicture colours of the chain that plays the first sector.
std::array<std::uint32_t, 16> paletteFor(const DvdAddress &address)
{
    const QString ifo = address.root + QStringLiteral("/VIDEO_TS/VTS_") + address.titleSet + QStringLiteral("_0.IFO");
    const std::optional<IfoContents> contents = readIfoContents(ifo);
    if (!contents || contents->chains.isEmpty())
        return {};
    for (const IfoChain &chain : contents->chains) {
        for (const IfoCell &cell : chain.cells) {
            if (cell.firstSector <= address.firstSector && address.firstSector <= cell.lastSector)
                return chain.paletteRgb;
        }
    }
    return contents->chains.first().paletteRgb;
}

// Decoding starts cleanly only at a VOBU; a range that starts inside one
// (a title's start 300 sectors into its cell) starts at the next.
constexpr qint64 kVobuSearchSectors = 2048;
// As far as ffmpeg looks for the streams it is told to take.
constexpr qint64 kProbeSectors = 50 * 1024 * 1024 / DvdSectorReader::kSectorSize;

}  // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QString error;
    const std::optional<disc::DiscRequest> request = disc::parseDiscRequest(arguments, &error);
    if (!request) {
        say(error);
        return 2;
    }
    const DvdAddress &address = request->address;

    DvdSectorReader reader;
    if (!reader.open(address.root, address.titleSetNumber(), address.firstSector, address.lastSector)) {
        say(reader.errorString());
        return 1;
    }
    say(QStringLiteral("title set %1, sectors %2 to %3 of %4")
            .arg(address.titleSet)
            .arg(reader.firstSector())
            .arg(reader.lastSector())
            .arg(address.root));

    const qint64 vobu = reader.findSector(isNavPack, kVobuSearchSectors);
    if (vobu > 0)
        reader.seek(vobu);

    disc::DiscRequest run = *request;
    const int subId = dvdStreamId(address.subId);
    std::array<std::uint32_t, 16> palette {};
    if (subId >= 0) {
        const auto hasSub = [subId](const unsigned char *sector) { return sectorHasStream(sector, subId); };
        if (reader.findSector(hasSub, kProbeSectors) < 0) {
            // Nothing of it to burn in here: the range starts after the
            // subtitle's last picture, or the stream is empty.
            say(QStringLiteral("subtitle stream %1 has no picture in this range; converting without it").arg(address.subId));
            run.address.subId = QStringLiteral("0");
        } else {
            palette = paletteFor(address);
        }
    }
    std::vector<std::string> ffmpegArgs;
    for (const QString &a : disc::ffmpegArguments(run, palette))
        ffmpegArgs.push_back(a.toLocal8Bit().toStdString());

    disc::FfmpegChild ffmpeg;
    std::string startError;
    if (!ffmpeg.start(ffmpegArgs, startError)) {
        say(QString::fromStdString(startError));
        return 1;
    }

    std::atomic<bool> readFailed {false};
    std::thread feeder([&] {
        QByteArray buffer(1 << 20, '\0');
        for (;;) {
            const qint64 n = reader.read(buffer.data(), buffer.size());
            if (n < 0)
                readFailed = true;
            // ffmpeg closing its input early (it has all it needs, -t) is no error.
            if (n <= 0 || !writeAll(ffmpeg.inputFd(), buffer.constData(), n))
                break;
        }
        ffmpeg.closeInput();
    });

    disc::ProgressBlocks progress;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(ffmpeg.progressFd(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const std::string text = progress.feed(std::string_view(chunk, static_cast<size_t>(n)));
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    ffmpeg.closeProgress();
    feeder.join();
    const int code = ffmpeg.wait();
    const std::string tail = progress.finish();
    std::fwrite(tail.data(), 1, tail.size(), stdout);

    if (disc::FfmpegChild::stopSignal() != 0) {
        say(QStringLiteral("stopped"));
        return 128 + disc::FfmpegChild::stopSignal();
    }
    if (readFailed) {
        say(reader.errorString());
        return 1;
    }
    if (code != 0)
        say(QStringLiteral("ffmpeg failed (exit code %1)").arg(code));
    return code;
}

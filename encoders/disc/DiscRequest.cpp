#include "DiscRequest.h"

#include <QDir>
#include <QFileInfo>

namespace tw::disc {

namespace {

// The options of the grammar that take no value.
bool isFlag(const QString &option)
{
    static const QStringList flags {QStringLiteral("-y"), QStringLiteral("-n"), QStringLiteral("-sn"),
                                    QStringLiteral("-an"), QStringLiteral("-vn"), QStringLiteral("-dn")};
    return flags.contains(option);
}

}  // namespace

QString modernOption(const QString &option)
{
    if (option == QLatin1String("-b"))
        return QStringLiteral("-b:v");
    if (option == QLatin1String("-ab"))
        return QStringLiteral("-b:a");
    return option;
}

QString ffmpegStreamSpecifier(int dvdId)
{
    const int pesId = dvdId >= 0xC0 && dvdId <= 0xDF ? 0x100 + dvdId : dvdId;
    return QStringLiteral("0:i:0x%1").arg(pesId, 0, 16);
}

std::optional<DiscRequest> parseDiscRequest(const QStringList &arguments, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (arguments.isEmpty())
        return fail(QStringLiteral("usage: mydvd.dll [options] -i vts://NN*first*last*audio*sub*/root output"));

    DiscRequest request;
    std::optional<DvdAddress> address;
    const qsizetype last = arguments.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        const QString &word = arguments.at(i);
        if (!word.startsWith(QLatin1Char('-')) || word.size() < 2)
            return fail(QStringLiteral("unexpected argument: %1").arg(word));
        if (isFlag(word)) {
            request.options.append(word);
            continue;
        }
        if (i + 1 >= last)
            return fail(QStringLiteral("option %1 has no value").arg(word));
        const QString &value = arguments.at(++i);
        if (word == QLatin1String("-i")) {
            address = parseDvdAddress(value);
            if (!address)
                return fail(QStringLiteral("not a disc address: %1").arg(value));
            continue;
        }
        request.options << modernOption(word) << value;
    }
    if (!address)
        return fail(QStringLiteral("no disc address (-i vts://...)"));
    const QString output = arguments.at(last);
    if (output.isEmpty() || output.startsWith(QLatin1Char('-')))
        return fail(QStringLiteral("no output file"));
    request.address = *address;
    request.output = QDir::cleanPath(QFileInfo(output).absoluteFilePath());
    return request;
}

QStringList ffmpegArguments(const DiscRequest &request, const std::array<std::uint32_t, 16> &palette)
{
    QStringList args {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-nostats"), QStringLiteral("-progress"), QStringLiteral("pipe:1")};
    const int subId = dvdStreamId(request.address.subId);
    const int audioId = dvdStreamId(request.address.audioId);
    if (subId >= 0) {
        QStringList colours;
        for (std::uint32_t rgb : palette)
            colours.append(QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')));
        // A subtitle's first picture may come long after the title starts;
        // ffmpeg only knows the stream once it has seen a packet of it.
        args << QStringLiteral("-analyzeduration") << QStringLiteral("60000000")
             << QStringLiteral("-probesize") << QStringLiteral("100000000")
             << QStringLiteral("-palette") << colours.join(QLatin1Char(','));
    }
    args << QStringLiteral("-f") << QStringLiteral("mpeg") << QStringLiteral("-i") << QStringLiteral("pipe:0");
    if (subId >= 0) {
        args << QStringLiteral("-filter_complex")
             << QStringLiteral("[0:v:0][%1]overlay[v]").arg(ffmpegStreamSpecifier(subId))
             << QStringLiteral("-map") << QStringLiteral("[v]");
    } else {
        args << QStringLiteral("-map") << QStringLiteral("0:v:0");
    }
    if (audioId >= 0)
        args << QStringLiteral("-map") << ffmpegStreamSpecifier(audioId);
    args << request.options;
    // "file:" keeps a name with a colon or a leading dash a plain local file.
    args << QStringLiteral("file:") + request.output;
    return args;
}

}  // namespace tw::disc

// SPDX-License-Identifier: GPL-2.0-or-later
#include "CommandParser.h"
#include "Commands.h"
#include "StoredChoices.h"
#include "TerminalText.h"

#include "conversion/CommandLine.h"
#include "platform/AppFolders.h"
#include "profiles/ProfileCatalog.h"
#include "profiles/ProfileSearch.h"
#include "profiles/ProfileTokens.h"
#include "profiles/ProfilesPop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tw::cli {

namespace {

const QString kHelp =
    QStringLiteral("Usage: tarnwick-cli profiles [--search TEXT] [--details N] [--json]\n"
                   "\n"
                   "Lists the output profiles, one a line: INDEX<TAB>EXTENSION<TAB>NAME.\n"
                   "The index is what 'tarnwick-cli convert --profile' takes.\n"
                   "\n"
                   "  --search TEXT   only the profiles that match every word of TEXT in their\n"
                   "                  name, extension, device, codecs or frame sizes; letter case,\n"
                   "                  dots and blanks do not count, x and the sign \u00d7 are alike\n"
                   "                  (h264, \"ipod avc\", 320x240)\n"
                   "  --details N     what profile N makes with its own defaults, one FIELD<TAB>VALUE\n"
                   "                  a line: container, video and audio codec, frame size (and the\n"
                   "                  sizes offered), video and audio bit rate, sample rate, frame\n"
                   "                  rate and channels\n"
                   "  --json          the profiles, or the details, as JSON: one object a line\n"
                   "  -h, --help      this text\n");

// The value of the last of these options in an argument vector: for the
// encoder, the last of two equal options wins.
QString lastOption(const QStringList &arguments, const QStringList &names)
{
    // Stays empty when no name matches, which the callers show as an empty field.
    QString value;
    // The loop stops one before the end, so an option that is the last argument and has no value
    // is ignored. For example, with {"-b", "-b:v"} and the arguments "-b 1M -b:v 2M", value
    // becomes "2M".
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (names.contains(arguments.at(i)))
            value = arguments.at(i + 1);
    }
    return value;
}

// A codec option's value with the words it stands for: "libx264 (H.264 AVC)".
QString codecText(const QString &encoder)
{
    const QString words = codecWords(encoder);
    // When codecWords has nothing for the encoder, the bare name is shown, for example "mpeg4"
    // instead of "mpeg4 (...)".
    return words.isEmpty() ? encoder : encoder + QLatin1String(" (") + words + u')';
}

// The options a stereo file converted with the profile's defaults gets, as
// name and value; what the encoder is told, not what the lists say.
QList<std::pair<QString, QJsonValue>> details(int index, const EncoderChoices &choices, const QString &frameSizes)
{
    // A record with placeholder input and output names is filled in File mode. The resulting
    // encoder arguments are then read back, so each field reports what the encoder would actually
    // be given.
    EncoderRecord rec;
    rec.input = QStringLiteral("in");
    rec.output = QStringLiteral("out") + choices.extension;
    fillOptionPieces(rec, choices, EncoderMode::File, QStringLiteral("stereo"), JobSpan{}, DiscJob{});
    const QStringList arguments = commandArguments(rec, EncoderMode::File);
    // Each call accepts several spellings of one option, such as -vcodec and -c:v. Whichever
    // appears later in the arguments wins, matching lastOption.
    const auto option = [&arguments](std::initializer_list<const char *> names) {
        QStringList list;
        for (const char *name : names)
            list << QString::fromLatin1(name);
        return lastOption(arguments, list);
    };
    const QString target = option({"-target"});
    const QString container = option({"-f"});
    const QString video = option({"-vcodec", "-c:v"});
    const QString audio = option({"-acodec", "-c:a"});
    // With -vn or with size disabled, every video field below is reported as an empty string
    // instead of whatever the arguments hold.
    const bool noVideo = arguments.contains(QLatin1String("-vn")) || !choices.sizeEnabled;
    const QString channels = option({"-ac"});
    // The fields come back in this fixed order, which the text output follows. Container falls
    // back from -target to -f, and the codecs fall back to the target when no codec option is
    // present.
    return {
        {QStringLiteral("index"), index},
        {QStringLiteral("name"), *profileDisplayName(index)},
        {QStringLiteral("extension"), choices.extension},
        {QStringLiteral("container"), target.isEmpty() ? container : target},
        {QStringLiteral("video_codec"), noVideo ? QString() : codecText(video.isEmpty() ? target : video)},
        {QStringLiteral("audio_codec"), codecText(audio.isEmpty() ? target : audio)},
        {QStringLiteral("frame_size"), noVideo ? QString() : option({"-s"})},
        {QStringLiteral("frame_sizes"), noVideo ? QString() : profileLineTokens(frameSizes).join(u' ')},
        {QStringLiteral("video_bitrate"), noVideo ? QString() : option({"-b", "-b:v"})},
        {QStringLiteral("audio_bitrate"), option({"-ab", "-b:a"})},
        {QStringLiteral("sample_rate"), option({"-ar"})},
        {QStringLiteral("frame_rate"), noVideo ? QString() : option({"-r"})},
        {QStringLiteral("channels"), channels},
    };
}

int showDetails(CommandParser &command, const QString &text, bool json)
{
    // The index must parse within 1..kLastProfile and also have a display name. Gaps in the
    // numbering are rejected here, so details can dereference the name.
    const auto index = numberIn(text, 1, kLastProfile);
    if (!index || !profileDisplayName(*index))
        return command.usage(QStringLiteral("--details takes a profile index (see: tarnwick-cli profiles)"));
    const QString appFolder = AppFolders::appFolder();
    StoredChoices defaults(appFolder, true);
    // On failure the message goes to standard error and the run exits with kFailure rather than a
    // usage status.
    const StoredChoices::Outcome applied = defaults.apply(*index, {});
    if (!applied.ok) {
        complain(applied.message);
        return kFailure;
    }
    // frameSizes is empty when the profiles file has no lines for this index or its lines give no
    // frame sizes.
    const auto lines = readProfileLines(profilesPopPath(appFolder), *index);
    const auto fields = details(*index, defaults.choices(), lines ? lines->frameSizes.value_or(QString()) : QString());
    if (json) {
        QJsonObject object;
        // QJsonObject keeps its keys sorted, so JSON output lists fields alphabetically while the
        // text form keeps the order details gives.
        for (const auto &[name, value] : fields)
            object.insert(name, value);
        writeOut(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n');
        return kSuccess;
    }
    QString out;
    for (const auto &[name, value] : fields)
        out += name + u'\t' + printable(value.isDouble() ? QString::number(value.toInt()) : value.toString()) + u'\n';
    writeOut(out);
    return kSuccess;
}

}  // namespace

int profilesCommand(const QStringList &arguments)
{
    CommandParser command(QStringLiteral("profiles"), kHelp);
    command.parser().addOption({QStringLiteral("search"), QString(), QStringLiteral("TEXT")});
    command.parser().addOption({QStringLiteral("details"), QString(), QStringLiteral("N")});
    command.parser().addOption({QStringLiteral("json"), QString()});
    if (const auto done = command.parse(arguments))
        return *done;
    // The command takes no PATH-like arguments, and the first stray one is named in the usage
    // error.
    if (!command.parser().positionalArguments().isEmpty())
        return command.usage(QStringLiteral("unexpected argument: ")
                             + printable(command.parser().positionalArguments().first()));
    const bool json = command.parser().isSet(QStringLiteral("json"));
    // --details takes over the run, and --json applies to both modes. It is combined only with
    // --json; pairing it with --search is a usage error.
    if (command.parser().isSet(QStringLiteral("details"))) {
        if (command.parser().isSet(QStringLiteral("search")))
            return command.usage(QStringLiteral("--details shows one profile; --search lists several"));
        return showDetails(command, command.parser().value(QStringLiteral("details")), json);
    }

    QList<int> indexes;
    if (command.parser().isSet(QStringLiteral("search"))) {
        // Results keep the order that find returns them in, which may differ from index order.
        const ProfileSearch search(profilesPopPath(AppFolders::appFolder()),
                                   [](const QString &, const QString &key) { return key; });
        for (const FoundProfile &found : search.find(command.parser().value(QStringLiteral("search"))))
            indexes << found.index;
    } else {
        // Without a search, profiles are listed in ascending index order, and indexes that have no
        // display name are skipped.
        for (int index = 1; index <= kLastProfile; ++index) {
            if (profileDisplayName(index))
                indexes << index;
        }
    }
    QString out;
    for (int index : std::as_const(indexes)) {
        const QString name = *profileDisplayName(index);
        if (json) {
            const QJsonObject object{{QStringLiteral("index"), index},
                                     {QStringLiteral("extension"), profileExtension(name)},
                                     {QStringLiteral("name"), name}};
            // One compact object per line, the same layout as --details --json.
            out += QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
        } else {
            out += QString::number(index) + u'\t' + profileExtension(name) + u'\t' + name + u'\n';
        }
    }
    writeOut(out);
    // Success is returned even when the search matched nothing and no line was printed.
    return kSuccess;
}

}  // namespace tw::cli

// SPDX-License-Identifier: GPL-2.0-or-later
#include "CommandParser.h"
#include "Commands.h"
#include "ProgressView.h"
#include "SourceRows.h"
#include "StopSignals.h"
#include "StoredChoices.h"
#include "TerminalHost.h"
#include "TerminalText.h"
#include "conversion/FailureReason.h"
#include "conversion/WorkingFiles.h"

#include "conversion/ConversionRunner.h"
#include "dvd/DiscTracks.h"
#include "platform/AppFolders.h"
#include "platform/ConversionLogFile.h"
#include "platform/TimeText.h"
#include "profiles/ProfileCatalog.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>

namespace tw::cli {

namespace {

// These are the bounds for --title and --chapter values. The --title usage message in readPicks
// states 99 in its own words.
constexpr int kMaxTitle = 99;
constexpr int kMaxChapter = 999;

// This is printed by CommandParser for --help. Each option it lists is also added in
// convertCommand and checked in readRequest or readPicks, and the exit statuses it names are the
// ones convertCommand returns.
const QString kHelp =
    QStringLiteral("Usage: tarnwick-cli convert --profile N [options] PATH...\n"
                   "\n"
                   "Converts every job that 'tarnwick-cli list' shows for these paths, with the\n"
                   "command lines and output names of the window: the profile's choices stored by\n"
                   "the window are the defaults, and an output never overwrites an existing file\n"
                   "(NAME_1, NAME_2, ... are taken instead). Video files are converted several at\n"
                   "once, DVD titles and chapters one after the other.\n"
                   "\n"
                   "  --profile N          the output profile (see: tarnwick-cli profiles)\n"
                   "  --output DIR         the output folder (default: the window's)\n"
                   "  --name NAME          the output's name for a single job; the extension is the\n"
                   "                       profile's\n"
                   "  --skip-existing      leave out a job whose output name exists already (a\n"
                   "                       rerun); the output of a job that did not finish is removed\n"
                   "  --defaults           ignore the window's stored choices and settings: the\n"
                   "                       profile's own defaults, as on a first start\n"
                   "  --jobs N             video files converted at once, 1 to 11 (default: the\n"
                   "                       window's setting)\n"
                   "  --priority P         the encoders' priority, normal or idle (default: idle for\n"
                   "                       video files, normal for DVD titles, as in the window)\n"
                   "  --size WxH           frame size, e.g. 640x480; PAL or NTSC for VCD, SVCD, DVD\n"
                   "  --video-quality Q    0 (highest) to 4 (lowest)\n"
                   "  --audio-quality Q    0 (highest) to 4 (lowest)\n"
                   "  --channels C         1, 2 or 6 (6 where the profile offers it)\n"
                   "  --title N            only the DVD title that the disc numbers N (the DISC_TITLE\n"
                   "                       of tarnwick-cli list)\n"
                   "  --chapter A[-B]      with --title: its chapters A to B as one output\n"
                   "  --chapters           DVD titles each followed by their chapters, all converted\n"
                   "  --audio ID           the audio stream of DVD jobs, e.g. 0x81 (see: list --json);\n"
                   "                       all: every audio stream (Matroska profiles)\n"
                   "  --subtitle ID        the subtitle burned into DVD jobs, e.g. 0x20, or none\n"
                   "  --subtitle-track ID  the subtitle put into DVD jobs as a track that a player\n"
                   "                       switches on and off (Matroska profiles)\n"
                   "  --from HH:MM:SS      convert video files from this time on\n"
                   "  --to HH:MM:SS        convert video files up to this time\n"
                   "  -h, --help           this text\n"
                   "\n"
                   "Progress: on a terminal one line per job, rewritten in place; otherwise plain\n"
                   "lines TITLE<TAB>STATUS<TAB>OUTPUT as a job starts, at each tenth and at its end.\n"
                   "\n"
                   "Exit status: 0 when every job finished (or was skipped), 1 when a job failed or\n"
                   "a path could not be read (it is named on standard error, a failed job with its\n"
                   "encoder's reason), 2 for wrong usage (also a title or chapter the disc lacks),\n"
                   "129 after SIGHUP, 130 after SIGINT and 143 after\n"
                   "SIGTERM (every encoder stopped, working files removed).\n");

// Every option, as read and checked by readRequest and readPicks. An option not given stays
// nullopt or false, so later steps can tell "not given" from a value; for example, no --to differs
// from --to 00:00:00.
struct Request {
    int profile = 0;
    ChoiceOverrides overrides;
    QString output;
    std::optional<int> jobs;
    bool chapters = false;
    std::optional<QString> audio;
    std::optional<QString> subtitle;
    bool subtitleTrack = false;  // the subtitle as a stream, not burned in
    std::optional<int> from;
    std::optional<int> to;
    // This is set by --title with its two chapter fields at 0; only --chapter sets firstChapter
    // and lastChapter.
    std::optional<DiscPick> pick;
    std::optional<QString> name;
    bool skipExisting = false;
    bool defaults = false;
    std::optional<ProcessPriority> priority;
    QStringList paths;
};

// "A" or "A-B" as chapters A to B; nothing when it is neither.
std::optional<std::pair<int, int>> chapterRange(const QString &text)
{
    // The digits are bounded by numberIn after the match, so a long run of digits fails there
    // instead of overflowing. "3" gives (3,3) and "2-5" gives (2,5), while "5-2", "0" and "1000"
    // give nothing.
    static const QRegularExpression form(QStringLiteral("^([0-9]+)(?:-([0-9]+))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto first = numberIn(match.captured(1), 1, kMaxChapter);
    // Without "-B" the range is the single chapter A.
    const auto last = match.hasCaptured(2) ? numberIn(match.captured(2), 1, kMaxChapter) : first;
    if (!first || !last || *first > *last)
        return std::nullopt;
    return std::pair{*first, *last};
}

// Options that pick what is converted and how it is named.
std::optional<int> readPicks(CommandParser &command, Request &request)
{
    // This runs after readRequest has set request.chapters, because --title refuses it.
    QCommandLineParser &p = command.parser();
    if (p.isSet(QStringLiteral("title"))) {
        const auto title = numberIn(p.value(QStringLiteral("title")), 1, kMaxTitle);
        if (!title)
            return command.usage(
                QStringLiteral("--title takes the disc's number of a title, 1 to 99 (see: tarnwick-cli list)"));
        request.pick = DiscPick{*title, 0, 0};
        // This is checked after the title number, so a bad number is reported before the clash
        // with --chapters.
        if (request.chapters)
            return command.usage(QStringLiteral("--chapters converts every chapter; --title picks one title"));
    }
    if (p.isSet(QStringLiteral("chapter"))) {
        // --chapter fills the pick that --title made above, which is why --title is handled first.
        if (!request.pick)
            return command.usage(QStringLiteral("--chapter needs --title"));
        const auto range = chapterRange(p.value(QStringLiteral("chapter")));
        if (!range)
            return command.usage(QStringLiteral("--chapter takes a chapter A or chapters A-B, A not after B"));
        request.pick->firstChapter = range->first;
        request.pick->lastChapter = range->second;
    }
    if (p.isSet(QStringLiteral("name"))) {
        const QString name = p.value(QStringLiteral("name"));
        // A blank name, one holding a slash, "." or ".." is refused, so the name stays a plain
        // file name inside the output folder; the profile's extension is added to it.
        if (name.trimmed().isEmpty() || name.contains(u'/') || name == QLatin1String(".")
            || name == QLatin1String(".."))
            return command.usage(QStringLiteral("--name takes a file name without a folder"));
        request.name = name;
    }
    if (p.isSet(QStringLiteral("priority"))) {
        const QString priority = p.value(QStringLiteral("priority"));
        if (priority == QLatin1String("normal"))
            request.priority = ProcessPriority::Normal;
        else if (priority == QLatin1String("idle"))
            request.priority = ProcessPriority::Idle;
        else
            return command.usage(QStringLiteral("--priority takes normal or idle"));
    }
    // These are flags without a value, false when not given.
    request.skipExisting = p.isSet(QStringLiteral("skip-existing"));
    request.defaults = p.isSet(QStringLiteral("defaults"));
    return std::nullopt;
}

// Reads the options into a request; the exit status when they are wrong.
std::optional<int> readRequest(CommandParser &command, Request &request)
{
    QCommandLineParser &p = command.parser();
    // These lambdas let the option names below stay short char literals.
    const auto value = [&p](const char *name) { return p.value(QString::fromLatin1(name)); };
    const auto isSet = [&p](const char *name) { return p.isSet(QString::fromLatin1(name)); };

    if (!isSet("profile"))
        return command.usage(QStringLiteral("--profile is missing"));
    // kLastProfile only bounds the index. The profile's choices are checked later by
    // StoredChoices::apply.
    const auto profile = numberIn(value("profile"), 1, kLastProfile);
    if (!profile)
        return command.usage(QStringLiteral("--profile takes a profile index (see: tarnwick-cli profiles)"));
    request.profile = *profile;
    if (isSet("jobs")) {
        // The upper bound is the runner's slot count, and the message prints the same number.
        request.jobs = numberIn(value("jobs"), 1, ConversionRunner::kSlots);
        if (!request.jobs)
            return command.usage(QStringLiteral("--jobs takes 1 to %1").arg(ConversionRunner::kSlots));
    }
    // The size is taken as written; nothing here checks its form.
    if (isSet("size"))
        request.overrides.size = value("size");
    // Both quality options share one check: target points at the matching override, and a nullopt
    // from numberIn marks a wrong value.
    for (const auto &[name, target] : {std::pair{"video-quality", &request.overrides.videoQuality},
                                       std::pair{"audio-quality", &request.overrides.audioQuality}}) {
        if (!isSet(name))
            continue;
        *target = numberIn(value(name), 0, 4);
        if (!*target)
            return command.usage(QStringLiteral("--%1 takes 0 (highest) to 4 (lowest)").arg(QLatin1String(name)));
    }
    if (isSet("channels")) {
        const auto channels = numberIn(value("channels"), 1, 6);
        // numberIn already limits the value to 1..6, so only 3, 4 and 5 are left to refuse.
        if (!channels || (*channels != 1 && *channels != 2 && *channels != 6))
            return command.usage(QStringLiteral("--channels takes 1, 2 or 6"));
        request.overrides.channels = channels;
    }
    // --from and --to are read the same way, so "1:30:00" becomes 5400 for either.
    for (const auto &[name, target] : {std::pair{"from", &request.from}, std::pair{"to", &request.to}}) {
        if (!isSet(name))
            continue;
        *target = clockSeconds(value(name));
        if (!*target)
            return command.usage(QStringLiteral("--%1 takes a time as HH:MM:SS").arg(QLatin1String(name)));
    }
    // This holds only when --to was given as 00:00:00; an unset optional never equals 0.
    if (request.to == 0)
        return command.usage(QStringLiteral("--to must be after 00:00:00"));
    // This is checked only when both are set. Equal times such as 00:10:00 and 00:10:00 are
    // refused, since the span would be empty.
    if (request.from && request.to && *request.from >= *request.to)
        return command.usage(QStringLiteral("--from must be before --to"));
    if (isSet("audio"))
        request.audio = value("audio").toLower();
    // Both options fill request.subtitle, so they are refused together before either is read.
    if (isSet("subtitle") && isSet("subtitle-track"))
        return command.usage(QStringLiteral("--subtitle burns a subtitle in, --subtitle-track adds one: not both"));
    if (isSet("subtitle"))
        request.subtitle = value("subtitle").toLower();
    if (isSet("subtitle-track")) {
        // The value is lowercased, so "NONE" matches the "none" compared here and in chooseTracks.
        request.subtitle = value("subtitle-track").toLower();
        request.subtitleTrack = true;
        // As a track, "none" names no stream to add, so it is refused.
        if (*request.subtitle == QLatin1String("none"))
            return command.usage(QStringLiteral("--subtitle-track takes a subtitle stream id, e.g. 0x20"));
    }
    // This is set before readPicks, which refuses --chapters beside --title.
    request.chapters = isSet("chapters");
    if (const auto wrong = readPicks(command, request))
        return wrong;
    // An --output that was not given reads as empty, which later means the stored folder. One that
    // was given but is blank is an error.
    request.output = value("output");
    if (isSet("output") && request.output.trimmed().isEmpty())
        return command.usage(QStringLiteral("--output needs a folder"));
    // Options after paths were parsed as options, so only paths remain here.
    request.paths = p.positionalArguments();
    if (request.paths.isEmpty())
        return command.usage(QStringLiteral("no PATH given"));
    return std::nullopt;
}

// The item of a track list whose stream id is `id`; -1 when it has none.
int itemWithId(const QStringList &descriptions, const QString &id)
{
    // Each description's trackId is compared with id without regard to case, so "0X81" finds 0x81.
    // The first match wins.
    for (int i = 0; i < descriptions.size(); ++i) {
        if (trackId(descriptions.at(i)).compare(id, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString streamIds(const QStringList &descriptions)
{
    QStringList ids;
    for (const QString &description : descriptions)
        ids << trackId(description);
    // This gives the stream ids for an error message, or "none" when the row has no streams.
    return ids.isEmpty() ? QStringLiteral("none") : ids.join(u' ');
}

// Chooses the requested streams of every DVD row as the window's track lists
// do; false (each row named) when a row's title set has no such stream.
bool chooseTracks(SourceRows &rows, const Request &request)
{
    bool ok = true;
    JobList &discs = rows.discs();
    for (int row = 0; row < discs.count(); ++row) {
        // A row for which showRowTracks is false gets no choice and no complaint.
        if (!rows.tracks().showRowTracks(row))
            continue;
        // The title and IFO path go through printable because both come from a disc.
        const QString name = printable(discs.cell(row, JobList::Title).trimmed()) + QLatin1String(" of ")
            + printable(discs.convertInfos().at(row).ifopath);
        if (request.audio) {
            const QStringList audio = rows.audioStreams(row);
            const bool all = *request.audio == kAllAudioValue;
            // "all" picks item audio.size(), one past the last stream: with two streams, that is
            // item 2.
            const int item = all ? static_cast<int>(audio.size()) : itemWithId(audio, *request.audio);
            if (item < 0) {
                complain(QStringLiteral("%1 has no audio stream %2 (it has: %3)")
                             .arg(name, printable(*request.audio), streamIds(audio)));
                ok = false;
            } else {
                // One stream is all there is: it is chosen already.
                rows.tracks().chooseAudio(row, item);
            }
        }
        if (request.subtitle) {
            const QStringList subtitles = rows.subtitleStreams(row);
            // "none" gives item -1, which becomes list item 0 below.
            const int item = *request.subtitle == QLatin1String("none") ? -1 : itemWithId(subtitles, *request.subtitle);
            if (item < 0 && *request.subtitle != QLatin1String("none")) {
                complain(QStringLiteral("%1 has no subtitle stream %2 (it has: %3)")
                             .arg(name, printable(*request.subtitle), streamIds(subtitles)));
                ok = false;
            } else {
                // The window's list: "No Subtitle", each stream burned in,
                // then each as a track.
                const int offset = request.subtitleTrack ? static_cast<int>(subtitles.size()) : 0;
                // With three streams, burning the second (item 1) picks 1 + 1 = 2, and taking it
                // as a track picks 1 + 1 + 3 = 5. "none" picks 0, with no offset added.
                rows.tracks().chooseSubtitle(row, item + 1 + (item >= 0 ? offset : 0));
            }
        }
    }
    return ok;
}

// Sets the begin and end marks of every file row; a row the marks leave
// nothing of is named and left out. False when any was.
bool markFileRows(JobList &files, const Request &request)
{
    bool ok = true;
    for (int row = 0; row < files.count(); ++row) {
        JobSpan &span = files.jobSpan(row);
        // A --to past the file's end is clamped to the end.
        const int end = request.to ? std::min(*request.to, span.endtime) : span.endtime;
        const int begin = request.from.value_or(0);
        // Untrimmed, a clip under a second converts whole.
        if (begin >= end && (request.from || request.to)) {
            // Example: a 90-second file with --from 00:02:00 gives begin 120 >= end 90, so the
            // file is named and left out.
            complain(QStringLiteral("%1 is only %2 long; nothing of it is left to convert")
                         .arg(printable(files.origInfos().at(row).filename), timeText(span.endtime)));
            // The unchecked row stays out of runBatch, and the false return makes the exit status
            // 1.
            files.setChecked(row, false);
            ok = false;
            continue;
        }
        span.begintime = begin;
        span.endtime = end;
        // The time column shows the trimmed length: begin 60 and end 300 show the text for 240
        // seconds.
        files.setCell(row, JobList::ConversionTime, timeText(end - begin));
    }
    return ok;
}

// Leaves out every job whose output name, as the runner would first choose
// it, exists; each is named on standard error. Returns how many.
int skipExisting(SourceRows &rows, const QString &outputFolder, const QString &extension)
{
    int skipped = 0;
    for (const SourceRows::Row &row : rows.rows()) {
        // Each row records whether it is a disc or file row, and its index in that list.
        JobList &jobs = row.disc ? rows.discs() : rows.files();
        if (!jobs.isChecked(row.row))
            continue;
        // Disc rows take their title through discOutputTitle, and file rows take the Title cell,
        // which --name may have set.
        const QString title = row.disc ? discOutputTitle(jobs, row.row) : jobs.cell(row.row, JobList::Title);
        const QString output = firstOutputName(outputFolder, title, extension);
        const QFileInfo existing(output);
        // A dangling symlink also counts: exists() follows the link and is false, while
        // isSymLink() is true.
        if (!existing.exists() && !existing.isSymLink())
            continue;
        complain(QStringLiteral("skipping %1: %2 exists").arg(printable(title.trimmed()), printable(output)));
        jobs.setChecked(row.row, false);
        ++skipped;
    }
    return skipped;
}

// started is false when the runner did not begin. jobs counts the checked rows, and failed counts
// those whose outcome is not Finished, including rows with no outcome.
struct BatchResult {
    bool started = false;
    int jobs = 0;
    int failed = 0;
};

// Runs the checked rows of one list through the runner, as Start does in the
// window, until the batch ends or a stop signal has ended every encoder.
BatchResult runBatch(SharedState &state, JobList &jobs, TerminalHost &host, ProgressView &view, StopSignals &stops,
                     const Request &request)
{
    BatchResult result;
    QList<int> rows;
    // Only checked rows go in, so rows unchecked by markFileRows or skipExisting are left out
    // here.
    for (int row = 0; row < jobs.count(); ++row) {
        if (jobs.isChecked(row))
            rows << row;
    }
    // With no rows, or a stop already received, no runner is made and the result stays empty.
    if (rows.isEmpty() || stops.received())
        return result;

    ConversionRunner runner(state, jobs, host);
    // Without --priority the runner's own default is kept.
    if (request.priority)
        runner.setEncoderPriority(*request.priority);
    QList<QString> outputs;
    QHash<int, QString> outputOfRow;
    view.follow(jobs, rows);
    // jobInfo gives the output path of the job that state.currentJob() names, and an empty path is
    // ignored. Each path is kept for cleanup of working files and, under --skip-existing, for
    // removing a partial output.
    QObject::connect(&runner, &ConversionRunner::jobInfo, &runner,
                     [&](const QString &, const QString &, const QString &path) {
                         if (path.isEmpty())
                             return;
                         outputs << path;
                         outputOfRow.insert(state.currentJob(), path);
                         view.setOutput(state.currentJob(), path);
                     });
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(100);
    // The batch counts as ended only when no job converts and no encoder still runs. Besides
    // batchFinished, the 100 ms poll quits the loop once this holds, as after a stop.
    const auto allEnded = [&] { return !state.converting() && runner.runningEncoders() == 0; };
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (allEnded())
            loop.quit();
    });
    // A signal stops as the window's Stop does; the stop is bounded by the
    // encoders' grace time, so further signals have nothing to add.
    QObject::connect(&stops, &StopSignals::stopRequested, &loop, [&] {
        // A signal after the batch has ended does nothing.
        if (!state.converting())
            return;
        // The host is told of the stop before the runner stops its encoders.
        host.setStopping();
        runner.stop();
    });
    QObject::connect(&runner, &ConversionRunner::batchFinished, &loop, &QEventLoop::quit);
    // Each failure is named on standard error as it happens, with the encoder's reason.
    QObject::connect(&runner, &ConversionRunner::jobFailed, &runner, [&jobs](int row, const QString &reason) {
        complain(printable(failureMessage(jobs.cell(row, JobList::Title), reason)));
    });

    runner.start();
    // start() may not begin the batch; converting() right after it tells whether it did.
    result.started = state.converting();
    if (state.fileMode()) {
        // In file mode, jobRecords and jobQueue are read right after start, and entry q of each
        // belongs to the same job.
        for (int q = 0; q < runner.jobRecords().size(); ++q) {
            outputs << runner.jobRecords().at(q).output;
            outputOfRow.insert(runner.jobQueue().at(q), runner.jobRecords().at(q).output);
            view.setOutput(runner.jobQueue().at(q), runner.jobRecords().at(q).output);
        }
    }
    if (result.started) {
        poll.start();
        // The loop is skipped when everything has already ended inside start().
        if (!allEnded())
            loop.exec();
    }
    view.release();
    // A queued job takes another name when its own was taken by the time it started.
    for (int q = 0; state.fileMode() && q < runner.jobRecords().size(); ++q)
        outputOfRow.insert(runner.jobQueue().at(q), runner.jobRecords().at(q).output);
    // Working files of every recorded output are removed, whether or not its job finished.
    for (const QString &output : std::as_const(outputs))
        removeWorkingFiles(output);
    result.jobs = static_cast<int>(rows.size());
    for (int row : std::as_const(rows)) {
        const std::optional<JobOutcome> outcome =
            runner.outcomes().contains(row) ? std::optional(runner.outcomes().value(row)) : std::nullopt;
        // Comparing the optional with Finished is false for nullopt, so a row with no outcome is
        // not finished.
        const bool finished = outcome == JobOutcome::Finished;
        result.failed += finished ? 0 : 1;
        // A rerun that skips existing outputs would take a partial one for done.
        if (request.skipExisting && outcome && !finished && outputOfRow.contains(row))
            QFile::remove(outputOfRow.value(row));
    }
    return result;
}

}  // namespace

int convertCommand(const QStringList &arguments)
{
    CommandParser command(QStringLiteral("convert"), kHelp);
    QCommandLineParser &p = command.parser();
    // These options take a value; each is described in kHelp.
    for (const char *name : {"profile", "output", "jobs", "size", "video-quality", "audio-quality", "channels", "audio",
                             "subtitle", "subtitle-track", "from", "to", "title", "chapter", "name", "priority"})
        p.addOption({QString::fromLatin1(name), QString(), QStringLiteral("value")});
    // These options are flags without a value.
    for (const char *name : {"chapters", "skip-existing", "defaults"})
        p.addOption({QString::fromLatin1(name), QString()});
    // --help, or options the parser rejects, end the command here with the status from parse.
    if (const auto done = command.parse(arguments))
        return *done;
    Request request;
    if (const auto wrong = readRequest(command, request))
        return *wrong;

    // This is made before the sources are read, and readSources is given it, so a signal while
    // reading is noticed.
    StopSignals stops;
    // A reader of our progress that goes away (a pipe into head) must not end
    // the batch: the encoders would be killed and their working files left.
    std::signal(SIGPIPE, SIG_IGN);
    const QString appFolder = AppFolders::appFolder();
    // With --defaults, StoredChoices is told to ignore the window's stored choices and settings.
    StoredChoices stored(appFolder, request.defaults);
    const StoredChoices::Outcome applied = stored.apply(request.profile, request.overrides);
    // A failure marked as usage exits with 2 and the usage hint. Any other failure names its
    // message on standard error and returns 1 through the comma expression.
    if (!applied.ok)
        return applied.usage ? command.usage(applied.message) : (complain(applied.message), kFailure);
    // A relative folder is made absolute against the current folder.
    const QString output =
        QFileInfo(request.output.isEmpty() ? stored.outputFolder() : request.output).absoluteFilePath();

    SourceRows rows(appFolder, request.chapters, request.pick);
    // A path that cannot be read only clears allWell: jobs from the other paths still run, and the
    // status becomes 1.
    bool allWell = readSources(rows, request.paths, stops);
    // A signal while reading ends the command with that signal's exit status.
    if (stops.received())
        return exitStatusForSignal(stops.received());
    // A title or chapter the disc lacks is wrong usage with status 2, as the help says.
    if (!rows.pickMisses().isEmpty()) {
        for (const QString &miss : rows.pickMisses())
            complain(miss);
        return kUsage;
    }
    // --title picks among DVD titles only, so a path that gave video files makes the request
    // wrong.
    if (request.pick && rows.files().count() > 0)
        return command.usage(QStringLiteral("--title and --chapter pick DVD titles; a PATH gave video files"));
    if (request.name) {
        // --name applies to exactly one job. Any other count is refused; for example, three jobs
        // give "the paths give 3".
        if (rows.rows().size() != 1)
            return command.usage(
                QStringLiteral("--name names the output of a single job; the paths give %1").arg(rows.rows().size()));
        // The name replaces the Title cell, from which skipExisting and the runner make output
        // names.
        const SourceRows::Row only = rows.rows().first();
        (only.disc ? rows.discs() : rows.files()).setCell(only.row, JobList::Title, *request.name);
    }
    // Trimming is only for video files, and the stream choices below are only for DVD titles.
    if ((request.from || request.to) && rows.discs().count() > 0)
        return command.usage(QStringLiteral("--from and --to apply to video files, not to DVD titles"));
    if ((request.audio || request.subtitle) && rows.discs().count() == 0)
        return command.usage(
            QStringLiteral("--audio, --subtitle and --subtitle-track apply to DVD titles; no path gave any"));
    // This records whether the profile offers separate tracks, which --audio all and
    // --subtitle-track need.
    rows.tracks().tracksOffered = offersDiscTracks(stored.choices());
    if ((request.audio == kAllAudioValue || request.subtitleTrack) && !rows.tracks().tracksOffered)
        return command.usage(QStringLiteral("--audio all and --subtitle-track need a Matroska profile; profile %1 "
                                            "makes %2 files")
                                 .arg(request.profile)
                                 .arg(containerOf(stored.choices().formatOptions, stored.choices().extension)));
    // Each missing stream has already been named, so the status is 2.
    if (!chooseTracks(rows, request))
        return kUsage;
    // markFileRows comes before && allWell so that it runs, and marks every row, even after a read
    // failed.
    allWell = markFileRows(rows.files(), request) && allWell;

    // Both lists share these settings: no log file, completion choice 0, and the parallel job
    // count as the highest slot index (--jobs 4 gives slot 3).
    for (SharedState *state : {&rows.fileState(), &rows.discState()}) {
        state->setLogPath(QLatin1String(ConversionLogFile::kNoFile));
        state->setCompletionChoice(0);
        state->setHighestSlot(request.jobs.value_or(stored.parallelJobs()) - 1);
    }
    // Skipping runs after markFileRows, so rows that are already unchecked are passed over and
    // only the rest are tested.
    const int skipped = request.skipExisting ? skipExisting(rows, output, stored.choices().extension) : 0;
    // The host gets the stored choices through the lambda, and the absolute output folder.
    TerminalHost host([&stored] { return stored.choices(); }, output);
    // Lines are rewritten in place only when standard output is a terminal.
    ProgressView view(outputIsTerminal());
    int jobs = 0;
    int failed = 0;
    // Files run first, then discs, each as a batch of its own. A signal during the first batch
    // returns before the second starts.
    for (const auto &[state, list] :
         {std::pair{&rows.fileState(), &rows.files()}, std::pair{&rows.discState(), &rows.discs()}}) {
        const BatchResult batch = runBatch(*state, *list, host, view, stops, request);
        if (stops.received())
            return exitStatusForSignal(stops.received());
        jobs += batch.jobs;
        failed += batch.failed;
        // A batch that had jobs but never began ends the command at once with status 1.
        if (batch.jobs > 0 && !batch.started)
            return kFailure;
    }
    if (failed > 0)
        complain(QStringLiteral("%1 of %2 jobs failed").arg(failed).arg(jobs));
    // Success needs every path read, no failed job and something done. A run whose every job was
    // skipped still succeeds, but one with no jobs and no skips returns 1.
    return allWell && failed == 0 && (jobs > 0 || skipped > 0) ? kSuccess : kFailure;
}

}  // namespace tw::cli

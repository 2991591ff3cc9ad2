// SPDX-License-Identifier: GPL-2.0-or-later
#include "CommandParser.h"
#include "Commands.h"
#include "SourceRows.h"
#include "StopSignals.h"
#include "TerminalText.h"

#include "platform/AppFolders.h"
#include "sources/TrackChoice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tw::cli {

namespace {

// Builds one {"id", "description"} object per stream description, in the order given, with the
// label trimmed of surrounding blanks; an empty list gives an empty array.
QJsonArray streamList(const QStringList &descriptions)
{
    QJsonArray list;
    for (const QString &description : descriptions) {
        list.append(QJsonObject{{QStringLiteral("id"), trackId(description)},
                                {QStringLiteral("description"), trackLabel(description).trimmed()}});
    }
    return list;
}

// Gives one compact JSON object followed by a newline, so the whole output is one object per line.
// Every row gets title, seconds, source and kind. Only disc rows also get the audio and subtitle
// lists, which are present even when empty.
QString jsonLine(const SourceRows &rows, const SourceRows::Row &row)
{
    QJsonObject object{{QStringLiteral("title"), rows.title(row)},
                       {QStringLiteral("seconds"), rows.seconds(row)},
                       {QStringLiteral("source"), rows.source(row)},
                       {QStringLiteral("kind"), rows.kind(row)}};
    if (row.disc) {
        // disc_title is left out when the disc gives the title no positive number, so a consumer
        // should not assume the key exists for every disc row.
        if (const int number = rows.discTitle(row.row); number > 0)
            object.insert(QStringLiteral("disc_title"), number);
        object.insert(QStringLiteral("audio"), streamList(rows.audioStreams(row.row)));
        object.insert(QStringLiteral("subtitles"), streamList(rows.subtitleStreams(row.row)));
    }
    // Compact form keeps each object on a single line; the appended newline separates the rows.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
}

// Time comes from the job list's OriginalTime cell rather than from seconds. The list is chosen by
// row.disc: discs for DVD rows, files otherwise. row.row indexes that list, so it must belong to
// the list that row.disc picks.
QString textLine(SourceRows &rows, const SourceRows::Row &row)
{
    const JobList &jobs = row.disc ? rows.discs() : rows.files();
    // File rows use 0, which the line below turns into an empty fourth column, as it does for a
    // disc title numbered 0 or less.
    const int number = row.disc ? rows.discTitle(row.row) : 0;
    return printable(rows.title(row)) + u'\t' + jobs.cell(row.row, JobList::OriginalTime) + u'\t'
        + printable(rows.source(row)) + u'\t' + (number > 0 ? QString::number(number) : QString()) + u'\n';
}

}  // namespace

// Parses the arguments, reads every path into rows, then prints all rows in one format. Option
// values and help are handled by command.parse, which returns an exit status when the run should
// end there.
int listCommand(const QStringList &arguments)
{
    CommandParser command(
        QStringLiteral("list"),
        QStringLiteral("Usage: tarnwick-cli list [--chapters] [--json] PATH...\n"
                       "\n"
                       "Lists the jobs that these paths give, as the window's job list shows them.\n"
                       "A PATH is a video file, a folder of video files (not its sub-folders), a DVD\n"
                       "folder (holding VIDEO_TS or its IFO files), a DVD image or a title-set IFO file.\n"
                       "A VIDEO_TS.IFO stands for its disc.\n"
                       "One line per job: TITLE<TAB>HH:MM:SS<TAB>SOURCE<TAB>DISC_TITLE, SOURCE being\n"
                       "the file or the IFO file of a DVD title, DISC_TITLE the number the disc gives\n"
                       "the title (what convert --title takes; empty for video files).\n"
                       "\n"
                       "  --chapters   DVD titles each followed by their chapters\n"
                       "  --json       one JSON object a line: title, seconds, source, kind (file,\n"
                       "               title or chapter) and, for DVD jobs, disc_title, and audio\n"
                       "               and subtitles as lists of {\"id\": \"0x80\", \"description\": \"...\"}\n"
                       "  -h, --help   this text\n"
                       "\n"
                       "Exit status: 0 when every path was read, 1 when one could not be (it is named\n"
                       "on standard error), 2 for wrong usage.\n"));
    command.parser().addOption({QStringLiteral("chapters"), QString()});
    command.parser().addOption({QStringLiteral("json"), QString()});
    // A value here means parsing already settled the run (help shown or a usage error), and that
    // status is returned unchanged.
    if (const auto done = command.parse(arguments))
        return *done;
    const QStringList paths = command.parser().positionalArguments();
    if (paths.isEmpty())
        return command.usage(QStringLiteral("no PATH given"));

    StopSignals stops;
    // The chapters flag is given to SourceRows when it is built, so chapter rows are produced
    // during reading rather than filtered afterwards.
    SourceRows rows(AppFolders::appFolder(), command.parser().isSet(QStringLiteral("chapters")));
    // allRead is false when any path could not be read; the rows of the readable paths are still
    // listed below.
    const bool allRead = readSources(rows, paths, stops);
    // Checked before anything is written, so an interrupted run prints no rows and exits with the
    // signal's status.
    if (stops.received())
        return exitStatusForSignal(stops.received());
    const bool json = command.parser().isSet(QStringLiteral("json"));
    // Output is gathered into one string and written once at the end.
    QString out;
    for (const SourceRows::Row &row : rows.rows())
        out += json ? jsonLine(rows, row) : textLine(rows, row);
    writeOut(out);
    // Even a partial failure has printed the rows it could read, but it still exits with kFailure.
    return allRead ? kSuccess : kFailure;
}

}  // namespace tw::cli

// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProgressView.h"

#include "TerminalText.h"
#include "platform/TimeText.h"

#include <QRegularExpression>

namespace tw::cli {

namespace {

// 0..9 for a running percentage ("45.67%"), 10 for any other text.
int stepOf(const QString &status)
{
    // Any text not ending in '%', such as a finished or failed status, is step 10, so it differs
    // from every running tenth and is printed once in plain mode.
    if (!status.endsWith(u'%'))
        return 10;
    // Drops the '%' and takes the tenth: "45.67%" gives 4; "100%" gives 10, which is clamped to 9,
    // and a negative or unparsable number gives 0.
    return std::clamp(static_cast<int>(status.chopped(1).toDouble() / 10), 0, 9);
}

// Below this part done a rate says more about the encoder's start than its pace.
constexpr double kLeastForEstimate = 0.01;
// Estimates also wait for a full second of running time, and terminalText holds back the frame
// rate for that second too.
constexpr qint64 kLeastMsForEstimate = 1000;

}  // namespace

// The estimate is linear: the time still needed is elapsed × (1 − done) / done, rounded to whole
// seconds. For example, 0.25 done after 60000 ms gives 60 × 0.75 / 0.25 = 180 s. A part above 1
// gives nothing.
QString timeLeft(double done, qint64 elapsedMs)
{
    if (done < kLeastForEstimate || elapsedMs < kLeastMsForEstimate || done > 1)
        return {};
    return timeText(static_cast<qint64>(elapsedMs / 1000.0 * (1 - done) / done + 0.5));
}

// The fps stated in the text wins. Only without it does the frame height decide: a size ending
// "x576" or "x288" gives 25, and one ending "x480" or "x240" gives 30000/1001, about 29.97.
double framesPerSecond(const QString &frameText, const QString &resolution)
{
    // Static, so it is built once; it takes "23.976 fps" as well as "25 fps".
    static const QRegularExpression stated(QStringLiteral("([0-9]+(?:\\.[0-9]+)?) fps"));
    if (const QRegularExpressionMatch match = stated.match(frameText); match.hasMatch())
        return match.captured(1).toDouble();
    if (resolution.endsWith(QLatin1String("x576")) || resolution.endsWith(QLatin1String("x288")))
        return 25;
    if (resolution.endsWith(QLatin1String("x480")) || resolution.endsWith(QLatin1String("x240")))
        return 30000.0 / 1001;
    return 0;
}

ProgressView::ProgressView(bool terminal) : m_terminal(terminal)
{
}

void ProgressView::follow(const JobList &jobs, const QList<int> &rows)
{
    // Drops the connection to any list followed before, so only the newest list feeds
    // statusChanged.
    release();
    m_jobs = &jobs;
    // The batch clock starts with the first follow only, so the total's time left covers all lists
    // followed since.
    if (!m_batch.isValid())
        m_batch.start();
    // Lines from an earlier follow mean a total line is already on screen, just above the cursor.
    const bool totalShown = m_terminal && !m_lines.isEmpty();
    // Earlier lines stay in m_lines and keep counting in the total, but only lines from here on
    // are updated.
    m_firstLine = static_cast<int>(m_lines.size());
    for (int row : rows) {
        Line line;
        line.row = row;
        line.title = jobs.cell(row, JobList::Title).trimmed();
        line.status = jobs.cell(row, JobList::Status);
        line.seconds = secondsOf(jobs.cell(row, JobList::ConversionTime));
        const SourceInfo &info = jobs.origInfos().at(row);
        line.sourceFps = framesPerSecond(info.frame, info.resolution);
        m_lines.append(line);
    }
    // The text a row shows before the runner writes to it.
    m_initialStatus = rows.isEmpty() ? QString() : jobs.cell(rows.first(), JobList::Status);
    // Every line whose status still equals m_initialStatus counts as waiting, so all rows followed
    // together are taken to start with the same text.
    m_connection = connect(&jobs, &JobList::dataChanged, this, &ProgressView::statusChanged);
    if (!m_terminal)
        return;
    // The new lines go above the total line, which is written again below them.
    QString out = totalShown ? QStringLiteral("\x1b[1A\r\x1b[2K") : QString();
    for (int i = m_firstLine; i < m_lines.size(); ++i)
        out += terminalText(m_lines.at(i)) + u'\n';
    // One column is left free so that writing the last character does not wrap the line; the width
    // never goes below 10.
    writeOut(out + fitColumns(totalText(), std::max(terminalColumns() - 1, 10)) + u'\n');
}

void ProgressView::release()
{
    disconnect(m_connection);
    m_jobs = nullptr;
}

void ProgressView::setOutput(int row, const QString &output)
{
    // Every followed line of that row gets the output, in case a row was given twice.
    for (int i = m_firstLine; i < m_lines.size(); ++i) {
        if (m_lines.at(i).row == row) {
            m_lines[i].output = output;
            show(i);
        }
    }
}

void ProgressView::statusChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Ignores changes after release, and any range of columns that does not include Status.
    if (!m_jobs || topLeft.column() > JobList::Status || bottomRight.column() < JobList::Status)
        return;
    for (int i = m_firstLine; i < m_lines.size(); ++i) {
        Line &line = m_lines[i];
        if (line.row < topLeft.row() || line.row > bottomRight.row())
            continue;
        const QString status = m_jobs->cell(line.row, JobList::Status);
        if (status == line.status)
            continue;
        // The running clock starts at the first change away from the initial text, so a job's rate
        // and time left leave out its wait in the queue.
        if (!line.running.isValid())
            line.running.start();
        line.status = status;
        show(i);
    }
}

std::optional<double> ProgressView::doneOf(const Line &line) const
{
    if (line.status == m_initialStatus)
        return std::nullopt;
    if (line.status.endsWith(u'%'))
        return std::clamp(line.status.chopped(1).toDouble() / 100, 0.0, 1.0);
    // Any other text, such as a finished, failed or stopped status, counts as fully done, so the
    // total can reach 100%.
    return 1.0;
}

QString ProgressView::text(const Line &line) const
{
    const QString status = line.status == m_initialStatus ? QStringLiteral("waiting") : line.status;
    return printable(line.title) + u'\t' + status + u'\t' + printable(line.output);
}

QString ProgressView::terminalText(const Line &line) const
{
    // Tabs would leave old text behind, and a wrapped line would move every
    // line below it out of the place the cursor movements expect.
    QStringList fields{printable(line.title), line.status == m_initialStatus ? QStringLiteral("waiting") : line.status};
    if (line.status.endsWith(u'%') && line.running.isValid()) {
        const double done = doneOf(line).value_or(0);
        const qint64 elapsed = line.running.elapsed();
        // Gives source frames converted per second of running: done × length × source fps ÷
        // elapsed seconds. For example, half of a 600 s source at 25 fps after 60 s gives 0.5 ×
        // 600 × 25 / 60 = 125 fps.
        if (line.sourceFps > 0 && elapsed >= kLeastMsForEstimate)
            fields << QStringLiteral("%1 fps").arg(done * line.seconds * line.sourceFps * 1000 / elapsed, 0, 'f', 0);
        if (const QString left = timeLeft(done, elapsed); !left.isEmpty())
            fields << left + QLatin1String(" left");
    }
    fields << printable(line.output);
    return fitColumns(fields.join(QLatin1String("  ")), std::max(terminalColumns() - 1, 10));
}

QString ProgressView::totalText() const
{
    int finished = 0;
    int ended = 0;
    double seconds = 0;
    double doneSeconds = 0;
    for (const Line &line : m_lines) {
        const std::optional<double> done = doneOf(line);
        // Only the exact text "Finish" counts as finished. ended counts every line that has left
        // its initial text and shows no percentage, so the difference is the failed or stopped
        // jobs.
        finished += line.status == QLatin1String("Finish") ? 1 : 0;
        ended += done && !line.status.endsWith(u'%') ? 1 : 0;
        // A job without a length still counts, as one second.
        const double length = std::max<double>(static_cast<double>(line.seconds), 1);
        seconds += length;
        // Jobs weigh by their length. For example, 100 s at 50% and 300 s at 10% give 80 of 400
        // done seconds, which is 20.0%.
        doneSeconds += done.value_or(0) * length;
    }
    const double done = seconds > 0 ? doneSeconds / seconds : 0;
    QString total = QStringLiteral("total  %1 of %2 finished").arg(finished).arg(m_lines.size());
    if (ended > finished)
        total += QStringLiteral(", %1 failed or stopped").arg(ended - finished);
    total += QStringLiteral("  %1%").arg(done * 100, 0, 'f', 1);
    // The batch's time left is left out once every line has ended.
    if (const QString left = timeLeft(done, m_batch.isValid() ? m_batch.elapsed() : 0);
        !left.isEmpty() && ended < m_lines.size())
        total += QLatin1String("  ") + left + QLatin1String(" left");
    return total;
}

void ProgressView::show(int index)
{
    Line &line = m_lines[index];
    if (!m_terminal) {
        // Plain mode prints a line only when its tenth changes and once an output is known. A
        // waiting line is -1, unlike the -2 a new Line starts with, so its first change to waiting
        // is also printed.
        const int step = line.status == m_initialStatus ? -1 : stepOf(line.status);
        if (step == line.shownStep || line.output.isEmpty())
            return;
        line.shownStep = step;
        writeOut(text(line) + u'\n');
        return;
    }
    // The cursor rests below the total line, which is below the last job's.
    const int up = static_cast<int>(m_lines.size()) + 1 - index;
    // After rewriting the line, the cursor goes back down, then up one row to rewrite the total,
    // then down again, so it ends where it started.
    writeOut(QStringLiteral("\x1b[%1A\r\x1b[2K").arg(up) + terminalText(line) + QStringLiteral("\r\x1b[%1B").arg(up)
             + QStringLiteral("\x1b[1A\r\x1b[2K") + fitColumns(totalText(), std::max(terminalColumns() - 1, 10))
             + QStringLiteral("\r\x1b[1B"));
}

}  // namespace tw::cli

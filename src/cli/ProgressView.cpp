#include "ProgressView.h"

#include "TerminalText.h"

namespace tw::cli {

namespace {

// 0..9 for a running percentage ("45.67%"), 10 for any other text.
int stepOf(const QString &status)
{
    if (!status.endsWith(u'%'))
        return 10;
    return std::clamp(static_cast<int>(status.chopped(1).toDouble() / 10), 0, 9);
}

}  // namespace

ProgressView::ProgressView(bool terminal) : m_terminal(terminal)
{
}

void ProgressView::follow(const JobList &jobs, const QList<int> &rows)
{
    release();
    m_jobs = &jobs;
    m_firstLine = m_lines.size();
    for (int row : rows) {
        Line line;
        line.row = row;
        line.title = jobs.cell(row, JobList::Title).trimmed();
        line.status = jobs.cell(row, JobList::Status);
        m_lines.append(line);
    }
    // The text a row shows before the runner writes to it.
    m_initialStatus = rows.isEmpty() ? QString() : jobs.cell(rows.first(), JobList::Status);
    m_connection = connect(&jobs, &JobList::dataChanged, this, &ProgressView::statusChanged);
    for (int i = m_firstLine; i < m_lines.size(); ++i) {
        if (m_terminal)
            writeOut(terminalText(m_lines.at(i)) + u'\n');
    }
}

void ProgressView::release()
{
    disconnect(m_connection);
    m_jobs = nullptr;
}

void ProgressView::setOutput(int row, const QString &output)
{
    for (int i = m_firstLine; i < m_lines.size(); ++i) {
        if (m_lines.at(i).row == row) {
            m_lines[i].output = output;
            show(i);
        }
    }
}

void ProgressView::statusChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!m_jobs || topLeft.column() > JobList::Status || bottomRight.column() < JobList::Status)
        return;
    for (int i = m_firstLine; i < m_lines.size(); ++i) {
        Line &line = m_lines[i];
        if (line.row < topLeft.row() || line.row > bottomRight.row())
            continue;
        const QString status = m_jobs->cell(line.row, JobList::Status);
        if (status == line.status)
            continue;
        line.status = status;
        show(i);
    }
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
    QString shown = text(line).replace(u'\t', QLatin1String("  "));
    const int columns = std::max(terminalColumns() - 1, 10);
    if (shown.size() > columns)
        shown = shown.left(columns - 3) + QLatin1String("...");
    return shown;
}

void ProgressView::show(int index)
{
    Line &line = m_lines[index];
    if (!m_terminal) {
        const int step = line.status == m_initialStatus ? -1 : stepOf(line.status);
        if (step == line.shownStep || line.output.isEmpty())
            return;
        line.shownStep = step;
        writeOut(text(line) + u'\n');
        return;
    }
    // The cursor rests below the last line.
    const QString shown = terminalText(line);
    const int up = static_cast<int>(m_lines.size()) - index;
    writeOut(QStringLiteral("\x1b[%1A\r\x1b[2K").arg(up) + shown + QStringLiteral("\r\x1b[%1B").arg(up));
}

}  // namespace tw::cli

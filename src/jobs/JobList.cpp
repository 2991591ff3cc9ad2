// SPDX-License-Identifier: GPL-2.0-or-later
#include "JobList.h"

#include "platform/DisplayText.h"

#include <algorithm>

namespace tw {

// The captions start as English defaults, in the order of the Column enum; setColumnCaptions
// replaces them.
JobList::JobList(QObject *parent)
    : QAbstractTableModel(parent),
      m_captions{QStringLiteral("Title"), QStringLiteral("Original time"), QStringLiteral("Conversion time"),
                 QStringLiteral("Output size"), QStringLiteral("Status")}
{
}

// The table is flat: a valid parent means a cell is being asked for its children, and it has none.
int JobList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int JobList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// m_rows.at expects row to be in range. ColumnCount is not a real column and gives an empty
// string.
QString JobList::cell(int row, Column column) const
{
    const Row &r = m_rows.at(row);
    switch (column) {
    case Title: return r.title;
    case OriginalTime: return r.originalTime;
    case ConversionTime: return r.conversionTime;
    case OutputSize: return r.outputSize;
    case Status: return r.status;
    case ColumnCount: break;
    }
    return {};
}

// Nothing changes and no signal is sent when the text is unchanged or the column is ColumnCount.
// Otherwise dataChanged names only this one cell and only the display role, so views redraw just
// that cell.
void JobList::setCell(int row, Column column, const QString &text)
{
    Row &r = m_rows[row];
    QString *field = nullptr;
    switch (column) {
    case Title: field = &r.title; break;
    case OriginalTime: field = &r.originalTime; break;
    case ConversionTime: field = &r.conversionTime; break;
    case OutputSize: field = &r.outputSize; break;
    case Status: field = &r.status; break;
    case ColumnCount: break;
    }
    if (!field || *field == text)
        return;
    *field = text;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

// data serves the reason as the tool tip of every cell of the row, so the change is announced for
// the whole row, columns 0 to 4, and for the tool-tip role only.
void JobList::setReason(int row, const QString &reason)
{
    Row &r = m_rows[row];
    if (r.reason == reason)
        return;
    r.reason = reason;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::ToolTipRole});
}

// Display text passes through displayName. A tool tip is given only while the reason is non-empty,
// and the tick only in the Title column; every other case gives an empty QVariant.
QVariant JobList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole)
        return displayName(cell(index.row(), static_cast<Column>(index.column())));
    if (role == Qt::ToolTipRole && !m_rows.at(index.row()).reason.isEmpty())
        return displayName(m_rows.at(index.row()).reason);
    if (role == Qt::CheckStateRole && index.column() == Title)
        return m_rows.at(index.row()).checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

// Only the tick of the Title column can be set. Any state other than Checked, PartiallyChecked
// included, unticks the row. True is returned even when the tick was already in that state.
bool JobList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != Title)
        return false;
    setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

// Only the Title cell is user-checkable, which is what lets a view call setData with a check
// state.
Qt::ItemFlags JobList::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == Title)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant JobList::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The section is checked against the caption list, so a section out of range gives no header.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_captions.size())
        return m_captions.at(section);
    return {};
}

// At most ColumnCount captions are copied, and extra ones are ignored. With three captions,
// columns 0 to 2 change while Output size and Status keep theirs. The header change is announced
// for all columns either way.
void JobList::setColumnCaptions(const QStringList &captions)
{
    for (int i = 0; i < std::min<int>(ColumnCount, captions.size()); ++i)
        m_captions[i] = captions[i];
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// The row is refused once count reaches kMaxJobs (501). It is always appended ticked, whatever
// row.checked says. The four parallel lists grow inside one insertion, so that a listener never
// sees a row without its records.
bool JobList::append(const Row &row, const SourceInfo &info, const JobSpan &span, const DiscJob &convert)
{
    if (isFull())
        return false;
    beginInsertRows({}, count(), count());
    m_rows.append(row);
    m_rows.last().checked = true;
    m_origInfos.append(info);
    m_jobSpans.append(span);
    m_convertInfos.append(convert);
    endInsertRows();
    return true;
}

int JobList::append(const QList<Entry> &entries)
{
    // taken is the smaller of the entry count and the room left. With 499 rows and 5 entries the
    // room is 2, so rows 499 and 500 are inserted and 2 is returned. A full list gives 0 with no
    // signal.
    const int taken = static_cast<int>(std::min<qsizetype>(entries.size(), kMaxJobs - count()));
    if (taken <= 0)
        return 0;
    beginInsertRows({}, count(), count() + taken - 1);
    for (int i = 0; i < taken; ++i) {
        m_rows.append(entries[i].row);
        m_rows.last().checked = true;
        m_origInfos.append(entries[i].info);
        m_jobSpans.append(entries[i].span);
        // Rows added this way get a default DiscJob: audioid and subid "0", chain and cell -1.
        m_convertInfos.append(DiscJob{});
    }
    endInsertRows();
    return taken;
}

int JobList::removeRows(QList<int> rows)
{
    // Sorting and removing duplicates ensures each row is removed once, and lets the loop below
    // walk from the bottom up.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The row to select is where the last removed row stood once the rows
    // above it had gone: its old index minus the removals before it.
    int selectAt = -1;
    // For example, removing rows {2, 5, 9} from 10 rows: k=0 gives 2, k=1 gives 4, k=2 gives 7.
    // After the removals 7 rows remain, so the min below turns 7 into 6, the new last row.
    for (qsizetype k = 0; k < rows.size(); ++k) {
        if (rows[k] >= 0 && rows[k] < count())
            selectAt = rows[k] - static_cast<int>(k);
    }
    // Removing from the highest index down keeps the lower indexes still to be removed pointing at
    // the same rows.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int r = *it;
        if (r < 0 || r >= count())
            continue;
        beginRemoveRows({}, r, r);
        m_rows.removeAt(r);
        m_origInfos.removeAt(r);
        m_jobSpans.removeAt(r);
        m_convertInfos.removeAt(r);
        // The choice tables are shifted down one slot so that each later row keeps its own audio
        // and subtitle choices. The freed last slot is then zeroed.
        std::move(audioChoice.begin() + r + 1, audioChoice.end(), audioChoice.begin() + r);
        std::move(subtitleChoice.begin() + r + 1, subtitleChoice.end(), subtitleChoice.begin() + r);
        audioChoice.back() = 0;
        subtitleChoice.back() = 0;
        endRemoveRows();
    }
    if (count() == 0)
        return -1;
    return std::min(selectAt, count() - 1);
}

void JobList::clear()
{
    // An empty list returns early, so no reset is announced. The track choice tables are not
    // touched here; clearTrackChoices resets them.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_origInfos.clear();
    m_jobSpans.clear();
    m_convertInfos.clear();
    endResetModel();
}

void JobList::clearTrackChoices()
{
    // All kMaxJobs slots are zeroed, not just those of the current rows.
    audioChoice.fill(0);
    subtitleChoice.fill(0);
}

void JobList::setChecked(int row, bool checked)
{
    // An unchanged tick sends no signal. A change is announced only for the Title cell and the
    // check-state role.
    if (m_rows[row].checked == checked)
        return;
    m_rows[row].checked = checked;
    const QModelIndex at = index(row, Title);
    emit dataChanged(at, at, {Qt::CheckStateRole});
}

void JobList::setAllChecked(bool checked)
{
    // Each row announces its own change, and rows already in the wanted state announce nothing.
    for (int i = 0; i < count(); ++i)
        setChecked(i, checked);
}

}  // namespace tw

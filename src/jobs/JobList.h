// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "JobRecords.h"

#include <QAbstractTableModel>
#include <QList>
#include <array>

namespace tw {

// The job list: one row per job, in conversion order, with the per-job records
// kept beside each row so that a row and its records can never drift apart.
// The list view shows this model; everything here works without a window.
class JobList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Title, OriginalTime, ConversionTime, OutputSize, Status, ColumnCount };
    static constexpr int kMaxJobs = 501;

    struct Row {
        QString title;
        QString originalTime;
        QString conversionTime;
        QString outputSize;
        QString status;
        bool checked = true;
        QString reason{};  // why the row's last run failed; its tool tip
    };
    // A row with its records.
    struct Entry {
        Row row;
        SourceInfo info;
        JobSpan span;
    };

    explicit JobList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setColumnCaptions(const QStringList &captions);

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isFull() const { return count() >= kMaxJobs; }

    // Appends a checked row with its records; false once the list is full.
    bool append(const Row &row, const SourceInfo &info, const JobSpan &span, const DiscJob &convert = {});
    // Appends checked rows in one insertion, as many as the list has room
    // for, so that views and listeners take them in at once; returns how
    // many it took.
    int append(const QList<Entry> &entries);

    // Removes the given rows. Returns the row to select afterwards: the index
    // of the last removal, or the last row when that index is past the end;
    // -1 when the list is empty. The model's own removeRows stays callable.
    int removeRows(QList<int> rows);
    using QAbstractItemModel::removeRows;
    void clear();

    const Row &row(int i) const { return m_rows.at(i); }
    void setCell(int row, Column column, const QString &text);
    QString cell(int row, Column column) const;
    // Why the row's run failed, as the row's tool tip shows it; empty clears it.
    void setReason(int row, const QString &reason);
    bool isChecked(int row) const { return m_rows.at(row).checked; }
    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);

    // The per-job records, parallel to the rows.
    const QList<SourceInfo> &origInfos() const { return m_origInfos; }
    const QList<JobSpan> &jobSpans() const { return m_jobSpans; }
    const QList<DiscJob> &convertInfos() const { return m_convertInfos; }
    SourceInfo &origInfo(int row) { return m_origInfos[row]; }
    JobSpan &jobSpan(int row) { return m_jobSpans[row]; }
    DiscJob &convertInfo(int row) { return m_convertInfos[row]; }

    // The chosen audio and subtitle items of each row, a fixed table of
    // kMaxJobs entries; Remove moves them with their rows.
    std::array<int, kMaxJobs> audioChoice{};
    std::array<int, kMaxJobs> subtitleChoice{};
    void clearTrackChoices();

private:
    QList<Row> m_rows;
    QList<SourceInfo> m_origInfos;
    QList<JobSpan> m_jobSpans;
    QList<DiscJob> m_convertInfos;
    QStringList m_captions;
};

}  // namespace tw

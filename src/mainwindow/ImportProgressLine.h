// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace tw {

// How far an import has read ("Reading 37 of 500 files"), with the button that
// cancels it. It lies over the foot of the job list, which the skin places,
// and follows the list's size; it shows only while an import runs.
class ImportProgressLine : public QFrame {
    Q_OBJECT
public:
    explicit ImportProgressLine(QWidget *list);

    // readingText holds %1 (the file being read) and %2 (all files).
    void setTexts(const QString &readingText, const QString &cancelText);
    // done of total files read; a total of 0 hides the line.
    void showProgress(int done, int total);

signals:
    void cancelClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followList();

    QLabel *m_text;
    QPushButton *m_cancel;
    QString m_readingText;
};

}  // namespace tw

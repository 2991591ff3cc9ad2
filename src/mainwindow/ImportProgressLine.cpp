// SPDX-License-Identifier: GPL-2.0-or-later
#include "ImportProgressLine.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace tw {

// The frame is created as a child of the list it covers, and followList finds that list again
// through parentWidget().
ImportProgressLine::ImportProgressLine(QWidget *list)
    : QFrame(list),
      m_text(new QLabel(this)),
      m_cancel(new QPushButton(this)),
      m_readingText(QStringLiteral("Reading %1 of %2 files"))
{
    setObjectName(QStringLiteral("importLine"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_text->setObjectName(QStringLiteral("lb_import"));
    m_cancel->setObjectName(QStringLiteral("bt_importcancel"));
    m_cancel->setText(QStringLiteral("Cancel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &ImportProgressLine::cancelClicked);
    // The viewport is watched as well because it is resized when scroll bars appear or vanish,
    // while the list itself keeps its size.
    list->installEventFilter(this);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(list))
        area->viewport()->installEventFilter(this);
    // The line stays hidden until showProgress is given a positive total.
    hide();
}

void ImportProgressLine::setTexts(const QString &readingText, const QString &cancelText)
{
    m_readingText = readingText;
    m_cancel->setText(cancelText);
}

void ImportProgressLine::showProgress(int done, int total)
{
    // A total of zero or below ends the display, whatever done holds.
    if (total <= 0) {
        hide();
        return;
    }
    // The number shown is the file being read, one past those done and capped at total: done 36 of
    // 500 reads "Reading 37 of 500 files", and done 500 of 500 stays at "500 of 500".
    m_text->setText(m_readingText.arg(std::min(done + 1, total)).arg(total));
    // The line is placed only when it first appears; later size changes reach followList through
    // the event filter.
    if (!isVisible()) {
        followList();
        show();
        raise();
    }
}

bool ImportProgressLine::eventFilter(QObject *watched, QEvent *event)
{
    // Every resize of the list or its viewport moves the line; the event is passed on and never
    // consumed.
    if (event->type() == QEvent::Resize)
        followList();
    return QFrame::eventFilter(watched, event);
}

void ImportProgressLine::followList()
{
    // Over the foot of the rows, clear of the scroll bars, which come and go
    // as rows are added and would otherwise cover the line.
    QWidget *list = parentWidget();
    auto *area = qobject_cast<QAbstractScrollArea *>(list);
    // A widget that is no scroll area has no scroll bars, so its whole rectangle counts as the
    // rows.
    const QRect rows = area ? area->viewport()->geometry() : list->rect();
    const int height = sizeHint().height();
    // bottom() is the last pixel row, so adding one puts the line's lower edge on the rows' lower
    // edge: a viewport with bottom 419 and a height of 28 gives a top of 392.
    setGeometry(rows.left(), rows.bottom() + 1 - height, rows.width(), height);
    // Raised again so rows or scroll bars repainted later in the list do not cover the line.
    raise();
}

}  // namespace tw

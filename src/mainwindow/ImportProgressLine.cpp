#include "ImportProgressLine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace tw {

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
    list->installEventFilter(this);
    hide();
}

void ImportProgressLine::setTexts(const QString &readingText, const QString &cancelText)
{
    m_readingText = readingText;
    m_cancel->setText(cancelText);
}

void ImportProgressLine::showProgress(int done, int total)
{
    if (total <= 0) {
        hide();
        return;
    }
    m_text->setText(m_readingText.arg(std::min(done + 1, total)).arg(total));
    if (!isVisible()) {
        followList();
        show();
        raise();
    }
}

bool ImportProgressLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        followList();
    return QFrame::eventFilter(watched, event);
}

void ImportProgressLine::followList()
{
    const QRect list = parentWidget()->rect();
    const int height = sizeHint().height();
    setGeometry(list.left(), list.bottom() + 1 - height, list.width(), height);
}

}  // namespace tw

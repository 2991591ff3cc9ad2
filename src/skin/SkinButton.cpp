// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinButton.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace tw {

SkinButton::SkinButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void SkinButton::setPictures(const QString &normal, const QString &hover, const QString &disabled)
{
    if (const QPixmap pix(normal); !pix.isNull())
        m_normal = pix;
    // Most buttons are never hovered or disabled in a run, so those two
    // pictures are read when first drawn rather than on the way to the
    // window's first paint.
    m_hover.path = hover;
    m_disabled.path = disabled;
    update();
}

const QPixmap &SkinButton::LaterPicture::get()
{
    if (!path.isEmpty()) {
        if (const QPixmap read(path); !read.isNull())
            pix = read;
        path.clear();
    }
    return pix;
}

void SkinButton::setCaption(const SkinCaption &caption)
{
    m_caption = caption;
    setText(caption.text);
    update();
}

QSize SkinButton::sizeHint() const
{
    if (!m_normal.isNull())
        return m_normal.size();
    return fontMetrics().size(Qt::TextSingleLine, text()) + QSize(16, 10);
}

void SkinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_normal.isNull()) {
        // Without its picture the button shows its caption in the place the
        // picture had: the words shrink to fit, and are shortened visibly
        // rather than cut off where they no longer can.
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width() - 4;
        QFont font = this->font();
        while (QFontMetrics(font).horizontalAdvance(text()) > room && font.pointSizeF() > 6.5)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        painter.setFont(font);
        option.fontMetrics = QFontMetrics(font);
        option.text = option.fontMetrics.elidedText(text(), Qt::ElideRight, room);
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        return;
    }
    const QPixmap *pix = &m_normal;
    if (!isEnabled() && !m_disabled.get().isNull())
        pix = &m_disabled.pix;
    else if (isEnabled() && underMouse() && !m_hover.get().isNull())
        pix = &m_hover.pix;
    // Pressing nudges the picture, the feel of a button going down.
    const QPoint at = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    painter.drawPixmap(QRect(at, size()), *pix);
    if (m_caption) {
        QColor colour = m_caption->color;
        if (!isEnabled() && m_caption->disabledColor.isValid())
            colour = m_caption->disabledColor;
        else if (isEnabled() && underMouse() && m_caption->hoverColor.isValid())
            colour = m_caption->hoverColor;
        painter.translate(at);
        paintSkinCaption(painter, size(), *m_caption, colour);
    }
}

void SkinButton::enterEvent(QEnterEvent *event)
{
    update();
    QAbstractButton::enterEvent(event);
}

void SkinButton::leaveEvent(QEvent *event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace tw

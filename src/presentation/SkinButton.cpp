/*
 * An image button that paints one of three pixmaps, chosen by whether it is enabled and whether
 * the pointer is over it, or falls back to the style's push button when it has no normal picture.
 * setPictures and setCaption only store state and schedule a repaint. paintEvent reads that state
 * on every repaint, and the enter and leave handlers trigger those repaints so the hover picture
 * follows the pointer. sizeHint follows the normal picture when there is one.
 */
#include "SkinButton.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace tw {

SkinButton::SkinButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Lets the widget react to the pointer entering and leaving, which the hover picture and hover
    // caption colour depend on.
    setAttribute(Qt::WA_Hover);
}

void SkinButton::setPictures(const QString &normal, const QString &hover, const QString &disabled)
{
    // Because a null pixmap is skipped, an empty path also leaves the current picture in place, so
    // this method can replace pictures but never clear one.
    auto load = [](QPixmap &into, const QString &path) {
        QPixmap pix(path);
        if (!pix.isNull())
            into = pix;
    };
    load(m_normal, normal);
    load(m_hover, hover);
    load(m_disabled, disabled);
    update();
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
    // Without a picture the hint is the text size plus padding, e.g. text measuring 60x14 gives
    // 76x24.
    return fontMetrics().size(Qt::TextSingleLine, text()) + QSize(16, 10);
}

void SkinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Hover and disabled pictures are ignored on this path even when loaded, since only the normal
    // picture decides between skin and style drawing.
    if (m_normal.isNull()) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = text();
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        return;
    }
    const QPixmap *pix = &m_normal;
    // Disabled wins over hover, and a missing variant falls back to the normal picture.
    if (!isEnabled() && !m_disabled.isNull())
        pix = &m_disabled;
    else if (isEnabled() && underMouse() && !m_hover.isNull())
        pix = &m_hover;
    // Pressing nudges the picture, the feel of a button going down.
    const QPoint at = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    // The picture is stretched to the widget size; when down, it is offset by one pixel, so its
    // last row and column are clipped.
    painter.drawPixmap(QRect(at, size()), *pix);
    if (m_caption) {
        QColor colour = m_caption->color;
        if (!isEnabled() && m_caption->disabledColor.isValid())
            colour = m_caption->disabledColor;
        else if (isEnabled() && underMouse() && m_caption->hoverColor.isValid())
            colour = m_caption->hoverColor;
        // The caption is shifted by the same offset so it moves with the picture.
        painter.translate(at);
        paintSkinCaption(painter, size(), *m_caption, colour);
    }
}

void SkinButton::enterEvent(QEnterEvent *event)
{
    // Repaint, because the chosen picture depends on underMouse().
    update();
    QAbstractButton::enterEvent(event);
}

void SkinButton::leaveEvent(QEvent *event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace tw

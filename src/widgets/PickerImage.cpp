// SPDX-License-Identifier: GPL-2.0-or-later
#include "PickerImage.h"

#include <QMouseEvent>

namespace tw {

PickerImage::PickerImage(QWidget *parent) : QLabel(parent)
{
    // Tracking delivers move events without a button held, which is what hovered relies on.
    setMouseTracking(true);
}

void PickerImage::setPicture(const QString &path)
{
    // The same path is not read again, which spares a reload on every repeated hover.
    if (path == m_picture)
        return;
    const QPixmap pix(path);
    if (pix.isNull())
        return;
    m_picture = path;
    setPixmap(pix);
    resize(pix.size());
}

void PickerImage::mouseMoveEvent(QMouseEvent *event)
{
    emit hovered();
    QLabel::mouseMoveEvent(event);
}

void PickerImage::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a click, and any other press disarms it.
    m_pressed = event->button() == Qt::LeftButton;
}

void PickerImage::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the left button pressed and then released inside the label. Dragging out and
    // releasing cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

}  // namespace tw

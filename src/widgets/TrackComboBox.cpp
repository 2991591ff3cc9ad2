// SPDX-License-Identifier: GPL-2.0-or-later
#include "TrackComboBox.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tw {

TrackComboBox::TrackComboBox(QWidget *parent) : QComboBox(parent)
{
    // The tooltip follows the current text, so a name cut short in the box can still be read whole
    // by hovering over it.
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString &text) { setToolTip(text); });
}

void TrackComboBox::showPopup()
{
    // The list grows to the widest item of the shown column plus the frame on both sides. It is
    // measured on each opening, so items added since the last one are counted.
    view()->setMinimumWidth(view()->sizeHintForColumn(modelColumn()) + view()->frameWidth() * 2);
    QComboBox::showPopup();
}

void TrackComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The text is elided to the edit field's width, not the widget's, so it stops before the
    // arrow. The complex control above draws no label, so the shortened text is the only one
    // drawn.
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
#include "PreviewPanel.h"

#include <QCoreApplication>

namespace tw {

PreviewPanel::PreviewPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pl_play"));
    // mpv draws into this window from its own thread; Qt must neither paint
    // over it nor turn the whole window native to get one. Native siblings
    // would take their sizes from the window system when the top-level
    // window is made again (the skin changes its flags), and a hidden one
    // then came back in its default size.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    hide();
}

PreviewWindow PreviewPanel::showForPlayer()
{
    show();
    return {static_cast<quintptr>(winId()), width(), height()};
}

}  // namespace tw

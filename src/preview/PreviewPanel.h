// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "PreviewPlayers.h"

#include <QWidget>

namespace tw {

// The panel pl_play: a black, borderless area with a native window of its
// own, into which the players draw.
class PreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget *parent = nullptr);

    // Shows the panel and gives its window for a player.
    PreviewWindow showForPlayer();
};

}  // namespace tw

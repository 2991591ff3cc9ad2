// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QComboBox>

namespace tw {

// A list of a DVD row's audio or subtitle tracks. The skin gives it a fixed
// width that a long track name ("English AC3 6ch 48000Hz") does not fit:
// the box shows the name shortened with an ellipsis, and its drop-down list
// is wide enough for every whole name.
class TrackComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TrackComboBox(QWidget *parent = nullptr);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace tw

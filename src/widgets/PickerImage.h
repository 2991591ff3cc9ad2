// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLabel>

namespace tw {

// One picture of the profile picker: it shows a picture file and reports the
// pointer moving over it and clicks on it.
class PickerImage : public QLabel {
    Q_OBJECT
public:
    explicit PickerImage(QWidget *parent = nullptr);

    // Shows a picture file and takes its size; a file that cannot be read
    // leaves the picture as it was.
    void setPicture(const QString &path);
    QString picture() const { return m_picture; }

signals:
    void hovered();
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_picture;
    bool m_pressed = false;
};

}  // namespace tw

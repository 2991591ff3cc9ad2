// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "SkinCaption.h"

#include <QAbstractButton>
#include <QPixmap>
#include <optional>

namespace tw {

// An image button with the skin's three pictures: normal, under the pointer
// and disabled, and the skin's words over them. Without pictures it draws
// its text as a plain button.
class SkinButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SkinButton(QWidget *parent = nullptr);

    // A picture that cannot be read keeps the one the button has.
    void setPictures(const QString &normal, const QString &hover, const QString &disabled);
    bool hasPictures() const { return !m_normal.isNull(); }
    // Words drawn over the pictures; they become the button's text too.
    void setCaption(const SkinCaption &caption);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // A picture read on first use; one that cannot be read keeps the last.
    struct LaterPicture {
        QString path;
        QPixmap pix;
        const QPixmap &get();
    };

    QPixmap m_normal;
    LaterPicture m_hover, m_disabled;
    std::optional<SkinCaption> m_caption;
};

}  // namespace tw

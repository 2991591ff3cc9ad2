#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace tw {

// An image button with the skin's three pictures: normal, under the pointer
// and disabled. Without pictures it draws its caption as a flat button.
class SkinButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SkinButton(QWidget *parent = nullptr);

    // A picture that cannot be read keeps the one the button has.
    void setPictures(const QString &normal, const QString &hover, const QString &disabled);
    bool hasPictures() const { return !m_normal.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_normal, m_hover, m_disabled;
};

}  // namespace tw

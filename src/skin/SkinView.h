// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "SkinFile.h"
#include "SkinForm.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace tw {

// Draws one form of a skin file as the background of a window and reports
// the pointer's doings, each with the name of the skin object under the
// pointer (an empty name over the bare background). The window's ordinary
// controls lie on top of it.
class SkinView : public QWidget {
    Q_OBJECT
public:
    explicit SkinView(QWidget *parent = nullptr);
    ~SkinView() override;

    // Loads a skin file; on failure the message names the file and line, and
    // a skin loaded before stays.
    bool loadSkin(const QString &path);
    QString errorText() const { return m_error; }
    bool hasSkin() const { return m_document.has_value(); }

    // Makes this view the background of a window: it covers the window from
    // its top-left corner and lies below every control, and the window takes
    // the size of the selected form. A layout the window had is removed, the
    // skin taking its place. A resizable form makes its size the window's
    // least and follows the window; any other keeps the window at its size.
    void applyTo(QWidget *window);
    // Selects a form of the loaded skin by name; false when there is none.
    bool selectForm(const QString &name);

    SkinForm *form() const { return m_form.get(); }
    bool isResizable() const { return m_form && m_form->definition().isResizable(); }
    // The object of the selected form with this exact name, or nothing.
    SkinObject *object(const QString &name) const;
    // Redraws one object, or the whole form.
    void redraw(const QString &name = {});

    // The object under the pointer, or empty.
    QString hoveredObject() const;

signals:
    void clicked(const QString &object);
    void mouseDown(const QString &object);
    void mouseUp(const QString &object);
    void mouseMoved(const QString &object);
    // The pointer drags a scroll bar to a new position.
    void scrollTracked(const QString &object, int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintObject(QPainter &painter, const SkinObject &object);
    QPixmap picture(const QString &name);
    void setHovered(SkinObject *object);
    void trackScroll(SkinObject *bar, const QPoint &at);
    void fitWindow();
    void followWindow();
    // The window's edges a press at this point resizes, none when it cannot.
    Qt::Edges edgesAt(const QPoint &at) const;
    bool onTitleBar(const SkinObject *object) const;

    std::optional<SkinDocument> m_document;
    std::unique_ptr<SkinForm> m_form;
    QString m_error;
    QHash<QString, QPixmap> m_pictures;
    QPointer<QWidget> m_window;
    QPointer<SkinObject> m_hovered;
    QPointer<SkinObject> m_pressed;
    bool m_trackingScroll = false;
    std::optional<QPoint> m_titlePressedAt;
};

}  // namespace tw

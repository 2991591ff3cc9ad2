// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "SkinFile.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

namespace tw {

// One named object of the selected skin form with its live state: where it
// is, whether it shows, its text and (for a scroll bar) its position. The
// view that draws the form listens to changed() and redrawRequested().
// The program places an object on the form as drawn; where it lies in the
// window follows from that and the window's size by the object's anchor.
class SkinObject : public QObject {
    Q_OBJECT
public:
    explicit SkinObject(const SkinObjectDef &def, QObject *parent = nullptr);

    const SkinObjectDef &definition() const { return m_def; }
    QString name() const { return m_def.name; }
    SkinObjectKind kind() const { return m_def.kind; }

    // Where it lies in the window.
    QRect rect() const { return m_placed; }
    QRect designRect() const { return m_rect; }
    void setRect(const QRect &designRect);
    // A progress fill: its design rectangle is the filled part of a fill of
    // this whole width, and stays that part of it as the whole grows. 0: none.
    void setWholeWidth(int width);
    // The form as drawn and the window it is in now.
    void place(const QSize &designSize, const QSize &size);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void redraw() { emit redrawRequested(); }
    // A button that is off is drawn faded and neither lights nor clicks.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    QString text() const { return m_text; }
    void setText(const QString &text);

    // Scroll bars only; kept within the bar's range.
    int position() const { return m_position; }
    void setPosition(int position);

signals:
    // State changed; the area it covered before and covers now needs drawing.
    void changed(const QRect &before);
    void redrawRequested();

private:
    QRect placedRect() const;

    SkinObjectDef m_def;
    QRect m_rect;
    QRect m_placed;
    QSize m_designSize;
    QSize m_size;
    int m_wholeWidth = 0;
    bool m_visible = true;
    bool m_enabled = true;
    QString m_text;
    int m_position = 0;
};

// The live objects of one form of a loaded skin, by name.
class SkinForm : public QObject {
    Q_OBJECT
public:
    SkinForm(const SkinDocument &document, const SkinFormDef &form, QObject *parent = nullptr);
    ~SkinForm() override;

    const SkinDocument &document() const { return m_document; }
    const SkinFormDef &definition() const { return m_form; }
    QString name() const { return m_form.name; }
    // The size the form is drawn for, and the window's size now.
    QSize designSize() const { return m_form.size; }
    QSize size() const { return m_size; }
    // Places every object for a window of this size.
    void setSize(const QSize &size);

    // The object with this exact name, or nothing.
    SkinObject *object(const QString &name) const;
    const std::vector<std::unique_ptr<SkinObject>> &objects() const { return m_objects; }

    // Whether an object is drawn: it and every parent above it are visible.
    bool isShown(const SkinObject &object) const;
    // The topmost shown object at a point of the form, or nothing.
    SkinObject *objectAt(const QPoint &point) const;

private:
    SkinDocument m_document;
    SkinFormDef m_form;
    QSize m_size;
    std::vector<std::unique_ptr<SkinObject>> m_objects;
};

}  // namespace tw

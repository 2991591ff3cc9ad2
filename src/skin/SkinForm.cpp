// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinForm.h"

#include <algorithm>
#include <cmath>

namespace tw {

// Both the design rectangle and the placed rectangle start as the designed one, so rect() equals
// designRect() until place() runs. A scroll bar's position starts at its minimum, not at 0.
SkinObject::SkinObject(const SkinObjectDef &def, QObject *parent)
    : QObject(parent),
      m_def(def),
      m_rect(def.rect),
      m_placed(def.rect),
      m_visible(def.visible),
      m_text(def.text),
      m_position(def.minimum)
{
    setObjectName(def.name);
}

QRect SkinObject::placedRect() const
{
    // Until place() has given a design size, the object stays where it was designed.
    if (m_designSize.isEmpty())
        return m_rect;
    if (m_wholeWidth <= 0)
        return placeAnchored(m_rect, m_def.anchor, m_designSize, m_size);
    // With a whole width, the whole fill is anchored and the filled part keeps its share of it.
    // Example: a 50-wide fill of a 200 whole, with the whole placed 300 wide, becomes lround(300 *
    // 50 / 200.0) = 75 wide. It keeps the whole's placed top-left.
    const QRect whole = placeAnchored(QRect(m_rect.topLeft(), QSize(m_wholeWidth, m_rect.height())), m_def.anchor,
                                      m_designSize, m_size);
    const int width = static_cast<int>(std::lround(qint64(whole.width()) * m_rect.width() / double(m_wholeWidth)));
    return QRect(whole.topLeft(), QSize(width, whole.height()));
}

void SkinObject::setRect(const QRect &designRect)
{
    m_rect = designRect;
    // The old placed rectangle is passed on so the view also redraws the area the object left. No
    // signal is sent when placement did not move it.
    const QRect before = m_placed;
    m_placed = placedRect();
    if (m_placed != before)
        emit changed(before);
}

void SkinObject::setWholeWidth(int width)
{
    m_wholeWidth = width;
    // Re-places the current design rectangle under the new whole width.
    setRect(m_rect);
}

void SkinObject::place(const QSize &designSize, const QSize &size)
{
    m_designSize = designSize;
    m_size = size;
    // Stores both sizes before re-placing, because placedRect() reads them.
    setRect(m_rect);
}

void SkinObject::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit changed(m_rect);
}

void SkinObject::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit changed(m_rect);
}

void SkinObject::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed(m_rect);
}

void SkinObject::setPosition(int position)
{
    // std::clamp needs the definition's minimum to be no greater than its maximum. Example: with
    // range 0..100, setPosition(150) stores 100, and a second call sends no signal.
    position = std::clamp(position, m_def.minimum, m_def.maximum);
    if (position == m_position)
        return;
    m_position = position;
    emit changed(m_rect);
}

SkinForm::SkinForm(const SkinDocument &document, const SkinFormDef &form, QObject *parent)
    : QObject(parent),
      m_document(document),
      m_form(form),
      m_size(form.size)
{
    // Objects keep the definition's order. objectAt() searches from the back, so a later object
    // counts as lying on top of an earlier one.
    for (const SkinObjectDef &def : m_form.objects)
        m_objects.push_back(std::make_unique<SkinObject>(def));
}

SkinForm::~SkinForm() = default;

void SkinForm::setSize(const QSize &size)
{
    m_size = size;
    // The form's defined size is the design size for every object.
    for (const auto &o : m_objects)
        o->place(m_form.size, size);
}

SkinObject *SkinForm::object(const QString &name) const
{
    // Linear search: with duplicate names, the first object defined wins.
    for (const auto &o : m_objects) {
        if (o->name() == name)
            return o.get();
    }
    return nullptr;
}

bool SkinForm::isShown(const SkinObject &object) const
{
    const SkinObject *o = &object;
    // Parent chains are short; the bound guards against a loop in a skin file.
    for (size_t depth = 0; o && depth <= m_objects.size(); ++depth) {
        if (!o->isVisible())
            return false;
        if (o->definition().parent.isEmpty())
            return true;
        // A parent name that matches no object gives nullptr, which ends the loop and reports the
        // object as not shown.
        o = this->object(o->definition().parent);
    }
    return false;
}

SkinObject *SkinForm::objectAt(const QPoint &point) const
{
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        SkinObject *o = it->get();
        // Hit-testing uses the placed rectangle, and a hidden parent hides the object from hits
        // too.
        if (o->rect().contains(point) && isShown(*o))
            return o;
    }
    return nullptr;
}

}  // namespace tw

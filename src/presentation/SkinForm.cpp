/*
 * Holds the live state of one skin form. SkinForm creates one SkinObject per object definition, in
 * definition order. Each SkinObject keeps a mutable rectangle, visibility, text and scroll
 * position, seeded from its definition. Each setter emits changed, carrying the area to repaint,
 * only when the value really changes. The form answers lookups by name, decides visibility through
 * the chain of parent names, and hit-tests with later objects on top.
 */
#include "SkinForm.h"

#include <algorithm>

namespace tw {

SkinObject::SkinObject(const SkinObjectDef &def, QObject *parent)
    : QObject(parent), m_def(def), m_rect(def.rect), m_visible(def.visible), m_text(def.text),
      m_position(def.minimum)
{
    setObjectName(def.name);
}

void SkinObject::setRect(const QRect &rect)
{
    // changed carries the old rectangle, so a listener can repaint both where the object was and
    // where it is now.
    if (rect == m_rect)
        return;
    const QRect before = m_rect;
    m_rect = rect;
    emit changed(before);
}

void SkinObject::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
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
    // std::clamp needs minimum not above maximum. With a range of 0..100, setPosition(150) stores
    // 100 and emits nothing if 100 was already stored.
    position = std::clamp(position, m_def.minimum, m_def.maximum);
    if (position == m_position)
        return;
    m_position = position;
    emit changed(m_rect);
}

SkinForm::SkinForm(const SkinDocument &document, const SkinFormDef &form, QObject *parent)
    : QObject(parent), m_document(document), m_form(form)
{
    // Objects get no QObject parent; the vector of unique_ptrs owns them, and its order is the
    // paint and hit-test order.
    for (const SkinObjectDef &def : m_form.objects)
        m_objects.push_back(std::make_unique<SkinObject>(def));
}

SkinForm::~SkinForm() = default;

// This is a linear search, so with duplicate names the first definition wins.
SkinObject *SkinForm::object(const QString &name) const
{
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
        // An object with no parent name ends the walk as shown. A parent name that matches no
        // object makes o null, and the object counts as hidden.
        if (o->definition().parent.isEmpty())
            return true;
        o = this->object(o->definition().parent);
    }
    return false;
}

SkinObject *SkinForm::objectAt(const QPoint &point) const
{
    // Searches from the last object back, so the one drawn on top wins. Hidden objects are
    // skipped, letting the point fall through to whatever lies beneath.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        SkinObject *o = it->get();
        if (o->rect().contains(point) && isShown(*o))
            return o;
    }
    return nullptr;
}

}  // namespace tw

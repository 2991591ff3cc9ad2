// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinBinding.h"

#include "SkinForm.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace tw {

QRect fillRectangle(const QRect &kept, qint64 fraction, int fullWidth, qint64 maxFraction)
{
    // The fraction is clamped first. Adding 5000 rounds to the nearest pixel: 5000 of a width of
    // 263 gives (1315000 + 5000) / 10000 = 132.
    fraction = std::clamp<qint64>(fraction, 0, maxFraction);
    const qint64 width = (fraction * fullWidth + 5000) / 10000;
    QRect rect = kept;
    rect.setWidth(static_cast<int>(width));
    return rect;
}

const QStringList &SkinBinding::boundNames()
{
    static const QStringList names{
        QStringLiteral("profilestext"), QStringLiteral("play_time"),  QStringLiteral("hint"),
        QStringLiteral("play_bar"),     QStringLiteral("di"),         QStringLiteral("alltime"),
        QStringLiteral("playpos"),      QStringLiteral("convertpos"), QStringLiteral("convertinfo"),
        QStringLiteral("filename"),     QStringLiteral("filesize"),   QStringLiteral("filepath"),
        QStringLiteral("usedtime"),     QStringLiteral("resttime"),   QStringLiteral("modify_time"),
        QStringLiteral("begin_time"),   QStringLiteral("End_time")};
    return names;
}

void SkinBinding::bindSkinObjects(SkinForm *form)
{
    // Both tables are emptied before the null check, so binding another form, or none, leaves no
    // object from the previous form.
    m_form = form;
    m_objects.clear();
    m_kept.clear();
    if (!form)
        return;
    for (const QString &name : boundNames()) {
        if (SkinObject *o = form->object(name))
            m_objects.insert(name, o);
    }
    if (SkinObject *info = object(QStringLiteral("convertinfo")))
        info->hide();
    // The rectangles are taken from the design before any fill resizes them, because
    // setFillFraction always starts from these kept rectangles. A fill the skin lacks is not kept,
    // and m_kept.value() then gives an empty rectangle.
    for (const QString &name : {QStringLiteral("convertpos"), QStringLiteral("playpos")}) {
        if (SkinObject *o = object(name))
            m_kept.insert(name, o->designRect());
    }
    // The preview's fill starts as a stopped preview leaves it, empty; the
    // skin draws it at its full size only to give its place.
    setFillFraction(QStringLiteral("playpos"), 0);
    if (SkinObject *bar = object(QStringLiteral("play_bar"))) {
        bar->setPosition(0);
        bar->redraw();
    }
}

SkinObject *SkinBinding::object(const QString &name) const
{
    // The objects the window updates on every tick are looked up once; the
    // rest, such as the buttons whose availability changes, from the form.
    if (const auto bound = m_objects.constFind(name); bound != m_objects.cend())
        return bound->data();
    return m_form ? m_form->object(name) : nullptr;
}

void SkinBinding::setSkinText(const QString &name, const QString &text)
{
    if (SkinObject *o = object(name)) {
        o->setText(text);
        o->redraw();
    }
}

void SkinBinding::setFillFraction(const QString &name, qint64 fraction)
{
    SkinObject *o = object(name);
    if (!o)
        return;
    const bool preview = name == QLatin1String("playpos");
    const QString section = preview ? QStringLiteral("Play") : QStringLiteral("convert");
    // Each fill's full width comes from [Play] or [convert] pos, or is 263 without an ini file or
    // key. The object is given this width as well as its new rectangle.
    const int width = m_skinIni ? m_skinIni->readInt(section, QStringLiteral("pos"), 263) : 263;
    o->setWholeWidth(width);
    // The preview may reach 10000 and conversion at most 9999. A fraction above the cap, or below
    // 0, is clamped before the width is computed.
    o->setRect(fillRectangle(m_kept.value(name), fraction, width, preview ? 10000 : 9999));
    o->redraw();
}

}  // namespace tw

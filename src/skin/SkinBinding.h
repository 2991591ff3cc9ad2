// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tw {

class IniFile;
class SkinForm;
class SkinObject;

// The fill rule of the progress rectangles: right := left + fraction ×
// width / 10000 (64-bit, rounded to nearest), the fraction in ten-thousandths
// kept within 0..maxFraction.
QRect fillRectangle(const QRect &kept, qint64 fraction, int fullWidth, qint64 maxFraction);

// The main window's hold on its skin form: the named objects the program
// writes to, bound once, and the two progress fills.
class SkinBinding {
public:
    // The objects bound by name, in binding order.
    static const QStringList &boundNames();

    // Binds the objects of the table that the form has (a missing one is
    // tolerated), hides "convertinfo", keeps the rectangles of "convertpos"
    // and "playpos" and puts "play_bar" at 0.
    void bindSkinObjects(SkinForm *form);

    // skinIni: the open Skin.ini, for the widths of the fills; without one
    // the widths are their defaults.
    void setSkinIni(const IniFile *skinIni) { m_skinIni = skinIni; }

    // The bound form's object of that name, or nothing when the skin lacks
    // it (or no form is bound).
    SkinObject *object(const QString &name) const;

    // Sets a bound text object's text and redraws it; a name the skin lacks
    // is skipped.
    void setSkinText(const QString &name, const QString &text);
    // "playpos" (section Play, at most 10000) or "convertpos" (section
    // convert, at most 9999): shows a fraction in ten-thousandths.
    void setFillFraction(const QString &name, qint64 fraction);

    QRect keptRect(const QString &name) const { return m_kept.value(name); }

private:
    QPointer<SkinForm> m_form;
    QHash<QString, QPointer<SkinObject>> m_objects;
    QHash<QString, QRect> m_kept;
    const IniFile *m_skinIni = nullptr;
};

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace tw {

class SharedState;

// The default profile of an edition, found by keywords in the executable's
// file name; some editions also fix the category shown (category).
int editionDefaults(const QString &exeName, int &category);

// Whether the executable's name makes it one of the editions, which keep a
// job list of their own.
bool isEdition(const QString &exeName);
// Whether the edition of this executable offers profile k: the full program
// offers every named profile, a single-format edition those of its panel, an
// edition without a picker only its default.
bool editionOffers(const QString &exeName, int k);

// What opening the profile picker shows; the picker widgets carry it out.
struct PickerPlan {
    // A conversion runs: warn with hint line 26 and show nothing.
    bool refused = false;
    // The preview panel pl_play is hidden (the "plimo" edition while no preview plays).
    bool hidePreviewPanel = false;

    // Single-format editions: this panel alone, moved to the left edge of
    // pl_main (or to x = 88 when aloneLeft says so); empty for the full picker.
    QString panelAlone;
    int aloneLeft = -1;  // -1: pl_main's left edge
    bool flatLook = false;  // flat, with a single-line border
    struct ImageTop {
        int image;
        int top;  // kStackBelow: directly below the image before
    };
    static constexpr int kStackBelow = -1000;
    QList<ImageTop> imageTops;

    // "wmv", "rm", "flv" editions: no picker at all.
    bool noPicker = false;

    // The full picker: restore category restoreCategory's image and hide its
    // panel, show pl_main, then show shownPanel (if any) with the highlighted
    // picture in its category image.
    bool fullPicker = false;
    int restoreCategory = -1;
    QString shownPanel;
    QString highlightPicture;  // relative to the app folder
};

// Decides how the picker opens for the applied profile k; sets category
// when k belongs to a category.
PickerPlan planProfilePicker(int k, SharedState &state);

}  // namespace tw

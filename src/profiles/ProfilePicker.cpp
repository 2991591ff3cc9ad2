// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfilePicker.h"

#include "ProfileCatalog.h"
#include "jobs/SharedState.h"

#include <algorithm>
#include <iterator>

namespace tw {

namespace {

// Describes one edition: the keyword looked for in the lowercased executable name, the profile the
// edition starts with, and the category it fixes.
struct Edition {
    const char *keyword;
    int profile;
    int category;  // -1: unchanged
};

// The first keyword found decides; they are plain substrings, so the order
// settles overlaps ("psp" before "iphone", "mp3" before "audio").
constexpr Edition kEditions[] = {
    {"brontel", 8, -1}, {"sarvique", 17, 2}, {"avi", 102, -1}, {"mp3", 17, 2},   {"audio", 17, 2}, {"3gp", 69, -1},
    {"psp", 53, -1},    {"mpeg", 110, -1},   {"mp4", 118, -1}, {"mkv", 125, -1}, {"ipod", 27, 3},  {"iphone", 34, 4},
    {"android", 41, 5}, {"wmv", 7, -1},      {"rm", 6, -1},    {"flv", 11, 13},  {"hd", 8, 12},
};

// Gives the top offsets of the first to seventh image in a single-format row, with -1 for the
// first, so a row holds at most seven images.
constexpr int kRowTops[] = {-1, 52, 100, 148, 196, 244, 292};

struct CategoryRange {
    int first, last, category;
    const char *panel;
    const char *picture;
};

// Only the full picker uses this table, for k in 19..100, to find the category panel and its
// highlight picture. An index outside every range, such as 33 or 40, leaves the shown panel empty
// and the category unchanged.
constexpr CategoryRange kCategoryRanges[] = {
    {19, 25, 2, "pl_audio1", "img_audio1.bmp"},   {28, 32, 3, "pl_ipod", "img_ipod.bmp"},
    {34, 39, 4, "pl_iphone", "img_iphone.bmp"},   {41, 44, 5, "pl_gphone", "img_gphone.bmp"},
    {46, 51, 6, "pl_appletv", "img_appletv.bmp"}, {53, 58, 7, "pl_psp", "img_psp.bmp"},
    {60, 66, 8, "pl_xbox", "img_xbox.bmp"},       {68, 73, 9, "pl_phone", "img_phone.bmp"},
    {75, 81, 10, "pl_win", "img_win.bmp"},        {83, 89, 11, "pl_pmp", "img_pmp.bmp"},
    {91, 97, 12, "pl_hd", "img_hd.bmp"},          {99, 100, 13, "pl_animation", "img_animation.bmp"},
};

// Places the images in the given order at successive row tops; the audio edition passes btim_20
// last.
void rowOfImages(PickerPlan &plan, std::initializer_list<int> images)
{
    int row = 0;
    for (int image : images)
        plan.imageTops.append({image, kRowTops[row++]});
    plan.flatLook = true;
}

void rowOfRange(PickerPlan &plan, int first, int count)
{
    for (int i = 0; i < count; ++i)
        plan.imageTops.append({first + i, kRowTops[i]});
    plan.flatLook = true;
}

}  // namespace

int editionDefaults(const QString &exeName, int &category)
{
    const QString name = exeName.toLower();
    // Scans kEditions in order and stops at the first keyword found; category is written only when
    // the edition fixes one. Example: "Mp3Conv.exe" matches "mp3", so the result is 17 and
    // category becomes 2. A name with no keyword gives 8 and leaves category as it was passed.
    for (const Edition &edition : kEditions) {
        if (name.contains(QLatin1String(edition.keyword))) {
            if (edition.category != -1)
                category = edition.category;
            return edition.profile;
        }
    }
    return 8;
}

bool isEdition(const QString &exeName)
{
    const QString name = exeName.toLower();
    return std::any_of(std::begin(kEditions), std::end(kEditions),
                       [&](const Edition &edition) { return name.contains(QLatin1String(edition.keyword)); });
}

bool editionOffers(const QString &exeName, int k)
{
    if (!profileDisplayName(k))
        return false;
    // The plan is made on a throwaway SharedState that carries only the executable name, so any
    // category the full-picker branch sets stays on the probe.
    SharedState probe;
    probe.setExecutableName(exeName);
    const PickerPlan plan = planProfilePicker(k, probe);
    // An edition without a picker offers only the profile that editionDefaults returns.
    if (plan.noPicker) {
        int category = -1;
        return k == editionDefaults(exeName, category);
    }
    // An empty panelAlone means the full picker, which offers every named profile.
    if (plan.panelAlone.isEmpty())
        return true;
    for (const PickerPanel &panel : kPickerPanels) {
        if (plan.panelAlone != QLatin1String(panel.panel))
            continue;
        // Profile k is offered when some image on the edition's own panel applies k.
        for (int image = panel.firstImage; image <= panel.lastImage; ++image) {
            if (profileOfPickerImage(image) == k)
                return true;
        }
    }
    return false;
}

PickerPlan planProfilePicker(int k, SharedState &state)
{
    PickerPlan plan;
    // While a conversion runs, only refused is set and the state is left untouched.
    if (state.converting()) {
        plan.refused = true;
        return plan;
    }
    const QString name = state.executableName().toLower();
    const bool plimo = name.contains(QLatin1String("plimo"));
    plan.hidePreviewPanel = !state.previewing() && plimo;

    auto has = [&](const char *keyword) { return name.contains(QLatin1String(keyword)); };
    auto alone = [&](const char *panel) {
        plan.panelAlone = QLatin1String(panel);
        // For plimo the lone panel moves to x = 88 instead of pl_main's left edge.
        plan.aloneLeft = plimo ? 88 : -1;
    };
    // The first keyword found picks the panel. The container panels (avi, mpeg, mp4, mkv) get no
    // image tops and keep their normal look.
    if (has("ipod")) {
        alone("pl_ipod");
        rowOfRange(plan, 27, 7);
    } else if (has("psp")) {
        alone("pl_psp");
        rowOfRange(plan, 53, 7);
    } else if (has("iphone")) {
        alone("pl_iphone");
        rowOfRange(plan, 34, 7);
    } else if (has("3gp")) {
        alone("pl_phone");
        rowOfRange(plan, 68, 7);
    } else if (has("android")) {
        alone("pl_gphone");
        rowOfRange(plan, 41, 5);
    } else if (has("mp3") || has("audio")) {
        alone("pl_audio1");
        rowOfImages(plan, {19, 21, 22, 23, 24, 25, 20});
    } else if (has("avi")) {
        alone("pl_avi");
    } else if (has("mpeg")) {
        alone("pl_mpeg");
    } else if (has("mp4")) {
        alone("pl_mp4");
    } else if (has("mkv")) {
        alone("pl_mkv");
    } else if (has("hd")) {
        alone("pl_hd");
        // The HD panel stacks its images: btim_91 goes at the first top and 92..98 each sit
        // directly below the one before, without the flat look.
        plan.imageTops.append({91, -1});
        for (int image = 92; image <= 98; ++image)
            plan.imageTops.append({image, PickerPlan::kStackBelow});
    } else if (has("wmv") || has("rm") || has("flv")) {
        plan.noPicker = true;
    } else {
        plan.fullPicker = true;
        // Read before setChosenCategory below, so the plan restores the category shown before this
        // call and not the new one.
        plan.restoreCategory = state.chosenCategory();
        if (isCurrentFormat(k)) {
            plan.shownPanel = QStringLiteral("pl_current");
            plan.highlightPicture = QStringLiteral("images/main/move/img_current.bmp");
            state.setChosenCategory(14);
        } else if ((k >= 1 && k <= 18) || k > 100) {
            plan.shownPanel = QStringLiteral("pl_video1");
            plan.highlightPicture = QStringLiteral("images/main/move/img_video1.bmp");
            state.setChosenCategory(1);
        } else {
            for (const CategoryRange &range : kCategoryRanges) {
                if (k >= range.first && k <= range.last) {
                    plan.shownPanel = QLatin1String(range.panel);
                    plan.highlightPicture = QLatin1String("images/main/move/") + QLatin1String(range.picture);
                    state.setChosenCategory(range.category);
                    break;
                }
            }
        }
    }
    return plan;
}

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
#include "skin/SkinDispatch.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tw;
using namespace tw::SkinDispatch;
using C = SkinCommand;

TEST(SkinDispatch, EachClickObjectReachesItsCommand)
{
    // Names are exact and case-sensitive: each click object maps to a fixed list of commands, and
    // play, begin and end map to none. In the idle state no click opens a menu or warns, and every
    // click hides the preview panel.
    const std::pair<const char *, std::vector<SkinCommand>> table[] = {
        {"mainclose", {C::CloseMainWindow}},
        {"cutclose", {C::StopPreview}},
        {"profiles", {C::OpenProfilePicker}},
        {"openfiles", {C::ImportFiles}},
        {"chapter", {C::ToggleTitleView}},
        {"ifoopen", {C::AddIfoFiles}},
        {"dvdopen", {C::AddDisc}},
        {"openfolder", {C::ImportFolder}},
        {"converter", {C::StartConversion}},
        {"remove", {C::RemoveSelected}},
        {"clear", {C::ClearList}},
        {"stopconverter", {C::StopConversion}},
        {"browse", {C::BrowseOutputFolder}},
        {"open", {C::OpenOutputFolder}},
        {"stop", {C::StopPreview}},
        {"pause", {C::PausePreview}},
        {"hou", {C::StepBack}},
        {"qian", {C::StepForward}},
        {"minimize", {C::MinimizeWindow}},
        {"maximize", {C::ToggleMaximized}},
        // Names that do nothing, and names that differ only in letter case.
        {"play", {}},
        {"begin", {}},
        {"end", {}},
        {"", {}},
        {"Help", {}},
        {"Converter", {}},
        {"MainClose", {}},
    };
    for (const auto &[object, commands] : table) {
        SCOPED_TRACE(object);
        // The default state, with no Skin.ini.
        const SkinClickAction action = clickAction(QString::fromUtf8(object), {}, nullptr);
        EXPECT_EQ(action.commands, commands);
        EXPECT_FALSE(action.menu);
        EXPECT_FALSE(action.warningHint);
        EXPECT_TRUE(action.hidePreviewPanel);
    }
}

TEST(SkinDispatch, ClosingTheWindowStopsARunningPreviewFirst)
{
    // While previewing, mainclose stops the preview before closing and leaves the preview panel
    // alone.
    SkinClickState previewing;
    previewing.previewing = true;
    const SkinClickAction action = clickAction(QStringLiteral("mainclose"), previewing, nullptr);
    EXPECT_EQ(action.commands, (std::vector{C::StopPreview, C::CloseMainWindow}));
    EXPECT_FALSE(action.hidePreviewPanel);
}

TEST(SkinDispatch, WhileTheWaitWindowShowsEveryClickOnlyRaisesIt)
{
    // With the wait window up, even file, which otherwise opens a menu, and cutter, which
    // otherwise warns, give nothing but a raise.
    SkinClickState state;
    state.waitWindowShowing = true;
    for (const char *object : {"converter", "file", "cutter"}) {
        const SkinClickAction action = clickAction(QString::fromUtf8(object), state, nullptr);
        EXPECT_TRUE(action.raiseWaitWindow);
        EXPECT_TRUE(action.commands.empty());
        EXPECT_FALSE(action.menu);
        EXPECT_FALSE(action.warningHint);
    }
}

TEST(SkinDispatch, MenusOpenAtTheirSkinIniAnchors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Skin.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Section names are matched in any case, so FILE serves file and Edit serves settings. A key
    // left out keeps its default, so help takes only left from its section and keeps the top of
    // 64.
    file.write("[FILE]\nleft=222\ntop=44\n[help]\nleft=$10\n[tools]\ntop=50\n[Edit]\nleft=280\ntop=40\n"
               "[actions]\nleft=338\ntop=44\n");
    file.close();
    const IniFile skinIni(path);

    // Each click object opens a named popup menu at an offset taken from Skin.ini.
    const std::tuple<const char *, const char *, QPoint> table[] = {
        {"file", "zm_popup_file", {222, 44}},      {"help", "zm_pop_help", {16, 64}},
        {"register", "zm_pop_tools", {6, 50}},     {"settings", "zm_pop_edit", {280, 40}},
        {"purchase", "zm_pop_actions", {338, 44}}, {"dvdfile", "pop_dvd", {16, 70}},
    };
    for (const auto &[object, menu, offset] : table) {
        SCOPED_TRACE(object);
        const SkinClickAction action = clickAction(QString::fromUtf8(object), {}, &skinIni);
        ASSERT_TRUE(action.menu);
        EXPECT_EQ(*action.menu, (MenuRequest{QString::fromUtf8(menu), offset}));
        EXPECT_TRUE(action.commands.empty());
    }
    // Without Skin.ini every anchor is the default; one edition's disc menu
    // opens elsewhere.
    EXPECT_EQ(clickAction(QStringLiteral("help"), {}, nullptr).menu->offset, QPoint(6, 64));
    // The exeName alone changes where the dvdfile menu opens.
    SkinClickState plimo;
    plimo.exeName = QStringLiteral("PlimoVideo");
    EXPECT_EQ(clickAction(QStringLiteral("dvdfile"), plimo, nullptr).menu->offset, QPoint(85, 64));
}

TEST(SkinDispatch, TheCutterWarnsWhyItCannotBeUsed)
{
    struct Case {
        bool previewing, converting, titlesOnly;
        std::optional<int> hint;
    };
    // When previewing and converting both hold, the previewing hint wins. In titles-only mode the
    // cutter gives no hint, and no case issues a command.
    const Case cases[] = {
        {true, true, false, 27},
        {false, true, false, 26},
        {false, false, false, 28},
        {false, false, true, std::nullopt},
    };
    for (const Case &c : cases) {
        SkinClickState state;
        state.previewing = c.previewing;
        state.converting = c.converting;
        state.titlesOnly = c.titlesOnly;
        const SkinClickAction action = clickAction(QStringLiteral("cutter"), state, nullptr);
        EXPECT_EQ(action.warningHint, c.hint);
        EXPECT_TRUE(action.commands.empty());
    }
}

TEST(SkinDispatch, HintLinesOfTheSkinObjectsAndButtons)
{
    // The hover hint line for each skin object; profiles and profilestext share one line.
    const std::pair<const char *, int> objects[] = {
        {"dvdopen", 1},  {"ifoopen", 2},     {"profiles", 3},      {"profilestext", 3},   {"audio", 4},
        {"subtitle", 5}, {"video_size", 6},  {"video_quality", 7}, {"audio_quality", 8},  {"channels", 9},
        {"play", 10},    {"pause", 11},      {"stopplay", 12},     {"play_bar", 13},      {"play_time", 14},
        {"chapter", 15}, {"cutter", 16},     {"converter", 17},    {"stopconverter", 18}, {"browse", 19},
        {"open", 20},    {"openfolder", 21}, {"openfiles", 22},    {"remove", 23},        {"clear", 24},
        {"hint1", 25},
    };
    for (const auto &[object, line] : objects)
        EXPECT_EQ(hoverHintLine(QString::fromUtf8(object)), line) << object;
    // Objects with no hint, and names in another case, give no line.
    for (const char *object : {"mainclose", "Audio", "file", ""})
        EXPECT_EQ(hoverHintLine(QString::fromUtf8(object)), std::nullopt) << object;

    const std::tuple<const char *, std::optional<int>, std::optional<int>> buttons[] = {
        {"bt_dvdopen", 1, 25},
        {"bt_ifo", 2, 25},
        {"bt_remove", 23, 25},
        {"bt_clear", 24, 25},
        {"bt_chapte", 15, 25},
        {"bt_play", 10, 25},
        {"bt_playstop", 12, 25},
        {"bt_cut", 16, 25},
        {"bt_open", 22, 25},
        {"bt_set", std::nullopt, 25},
        {"bt_start", std::nullopt, std::nullopt},
    };
    for (const auto &[button, hover, exit] : buttons) {
        EXPECT_EQ(buttonHoverHint(QString::fromUtf8(button)), hover) << button;
        EXPECT_EQ(buttonExitHint(QString::fromUtf8(button)), exit) << button;
    }
}

TEST(SkinDispatch, MouseDownHidesThePickerAndStartsASeekOnlyWhenIdle)
{
    // A press on play_bar with the second argument false hides the picker, leaves the output field
    // and starts a seek drag. Cut_play_bar seeks too with the last argument false, but Play_bar in
    // another case does not.
    const auto bar = pressAction(QStringLiteral("play_bar"), false, true);
    EXPECT_TRUE(bar.hidePicker);
    EXPECT_TRUE(bar.leaveOutputField);
    EXPECT_TRUE(bar.beginSeekDrag);
    EXPECT_TRUE(pressAction(QStringLiteral("cut_play_bar"), false, false).beginSeekDrag);
    EXPECT_FALSE(pressAction(QStringLiteral("Play_bar"), false, false).beginSeekDrag);

    // With the second argument true the picker still hides, but nothing else happens.
    const auto busy = pressAction(QStringLiteral("play_bar"), true, true);
    EXPECT_TRUE(busy.hidePicker);
    EXPECT_FALSE(busy.leaveOutputField);
    EXPECT_FALSE(busy.beginSeekDrag);
}

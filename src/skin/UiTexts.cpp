// SPDX-License-Identifier: GPL-2.0-or-later
#include "UiTexts.h"

#include "platform/IniFile.h"

namespace tw {

namespace {

UiTextEntry entry(const char *section, const char *key, const char *defaultText, UiTextTarget target,
                  const char *object, int index = 0)
{
    const QString keyText = QString::fromUtf8(key);
    // A null default falls back to the key itself, while an empty one stays empty.
    return {QString::fromUtf8(section), keyText, defaultText ? QString::fromUtf8(defaultText) : keyText, target,
            QString::fromUtf8(object),  index};
}

std::vector<UiTextEntry> buildTable()
{
    using T = UiTextTarget;
    // Several entries share a section and key (the OK and Cancel captions, the three Open hints)
    // but name different objects, so one translation reaches each of them.
    std::vector<UiTextEntry> t = {
        entry("File", "Add File", "&Add DVD Moive(A)", T::MenuItem, "AddFiles2"),
        entry("File", "Add Folder", "R&emove Files(e)", T::MenuItem, "AddFolder2"),
        entry("File", "RunBackground", "Run Back&ground(G)", T::MenuItem, "RunBackground1"),
        entry("File", "Exit", "E&xit(X)", T::MenuItem, "Exit2"),
        entry("Edit", "Remove", "&Remove(R)", T::MenuItem, "Remove1"),
        entry("Edit", "Clear", "&Clear(C)", T::MenuItem, "Clear2"),
        entry("Edit", "Rename", "Re&name(N)", T::MenuItem, "Rename1"),
        entry("Edit", "SelectAll", "Select A&ll(L)", T::MenuItem, "SelectAll1"),
        entry("Edit", "UnselectAll", "&Unselect All(U)", T::MenuItem, "UnselectAll1"),
        entry("Actions", "Convert", "Con&vert(V)", T::MenuItem, "Convert2"),
        entry("Actions", "Stop", "&Stop(S)", T::MenuItem, "Stop2"),
        entry("Tools", "settings", "Sett&ings(I)", T::MenuItem, "Settings1"),
        entry("Help", "help", "&Help(H)", T::MenuItem, "Help1"),
        entry("Help", "FeedbackandSupport", "&Feedback and Support(F)", T::MenuItem, "FeedbackandSupport1"),
        entry("Help", "AboutVexlora", "About Vexlora", T::MenuItem, "AboutVexlora1"),

        entry("lv", "Columns1", "Title", T::Column, "lv", 0),
        entry("lv", "Columns2", "Original time", T::Column, "lv", 1),
        entry("lv", "Columns3", "Conversion time", T::Column, "lv", 2),
        entry("lv", "Columns4", "Output size", T::Column, "lv", 3),
        entry("lv", "Columns5", "Status", T::Column, "lv", 4),

        entry("Settings", "Format Settings", nullptr, T::Caption, "GroupBox1"),
        entry("Settings", "Video Size:", nullptr, T::Caption, "Label1"),
        entry("Settings", "Video Quality:", nullptr, T::Caption, "Label2"),
        entry("Settings", "Channel:", nullptr, T::Caption, "Label4"),
        entry("Settings", "Audio Quality:", nullptr, T::Caption, "Label3"),
        entry("Settings", "Output Settings", nullptr, T::Caption, "rg_finish"),

        entry("Output Settings", "Do nothing after conversion finished", nullptr, T::Caption, "rg_finish_0"),
        entry("Output Settings", "Open the target folder after conversion finished", nullptr, T::Caption,
              "rg_finish_1"),
        entry("Output Settings", "Automatically shut down after conversion finished", nullptr, T::Caption,
              "rg_finish_2"),
    };
    // The same five words fill both the video and the audio quality combos, index 0 first.
    const char *qualities[] = {"Higher Quality", "High Quality", "Normal", "Low Quality", "Lower Quality"};
    for (int i = 0; i < 5; ++i)
        t.push_back(entry("Video Quality", qualities[i], nullptr, T::Choice, "cb_videobitrate", i));
    for (int i = 0; i < 5; ++i)
        t.push_back(entry("Audio Quality", qualities[i], nullptr, T::Choice, "cb_audiobitrate", i));
    t.push_back(entry("channel", " Mono", nullptr, T::Choice, "cb_channel", 0));
    t.push_back(entry("channel", "Stereo", nullptr, T::Choice, "cb_channel", 1));

    // OK and Cancel are listed for two pairs of object names, so both pairs get the same words.
    t.push_back(entry("Settings", "OK", nullptr, T::Caption, "Button1"));
    t.push_back(entry("Settings", "Cancel", nullptr, T::Caption, "Button2"));
    t.push_back(entry("Settings", "OK", nullptr, T::Caption, "btn_ok"));
    t.push_back(entry("Settings", "Cancel", nullptr, T::Caption, "btn_cancel"));

    // The three add buttons share one key, each with its own default.
    t.push_back(entry("Hint", "Open", "Add DVD Movies", T::ToolTip, "bt_dvdopen"));
    t.push_back(entry("Hint", "Open", "Add Video Files", T::ToolTip, "bt_open"));
    t.push_back(entry("Hint", "Open", "Add Folder", T::ToolTip, "btn_openfolder"));
    t.push_back(entry("Hint", "IFO", "Open IFO", T::ToolTip, "bt_ifo"));
    t.push_back(entry("Hint", "Remove", "Remove Files", T::ToolTip, "bt_remove"));
    t.push_back(entry("Hint", "Clear", "Clear file list", T::ToolTip, "bt_clear"));
    t.push_back(entry("Hint", "Settings", nullptr, T::ToolTip, "bt_set"));
    t.push_back(entry("Hint", "Chapte", "Show Chapte", T::ToolTip, "bt_chapte"));
    t.push_back(entry("Hint", "Web", "", T::ToolTip, "bt_web"));
    t.push_back(entry("Hint", "back", nullptr, T::ToolTip, "bt_back"));
    t.push_back(entry("Hint", "play", nullptr, T::ToolTip, "bt_play"));
    t.push_back(entry("Hint", "Next", "Forward", T::ToolTip, "bt_next"));
    t.push_back(entry("Hint", "stopplay", "Stop Play", T::ToolTip, "bt_playstop"));
    t.push_back(entry("Hint", "Cut", nullptr, T::ToolTip, "bt_cut"));
    t.push_back(entry("Hint", "images", "save images", T::ToolTip, "bt_images"));
    t.push_back(entry("Hint", "start", "Start conversion", T::ToolTip, "bt_start"));
    t.push_back(entry("Hint", "Stopconvert", "Stop conversion", T::ToolTip, "Bt_Convertstop"));
    return t;
}

}  // namespace

const std::vector<UiTextEntry> &uiTextTable()
{
    // The table is built once, on the first call; C++ makes the initialisation of a static local
    // thread-safe.
    static const std::vector<UiTextEntry> table = buildTable();
    return table;
}

const std::vector<LugKey> &lugKeys()
{
    // Every distinct section and key pair: first those of the table, in table order, then the
    // pairs listed below.
    static const std::vector<LugKey> keys = [] {
        std::vector<LugKey> all;
        const auto add = [&all](const QString &section, const QString &key) {
            // A linear search drops duplicates, so the three Hint/Open entries yield one pair; the
            // cost grows with the square of the count but is paid once.
            for (const LugKey &known : all) {
                if (known.section == section && known.key == key)
                    return;
            }
            all.push_back({section, key});
        };
        for (const UiTextEntry &e : uiTextTable())
            add(e.section, e.key);
        add(QStringLiteral("Help"), QStringLiteral("video"));
        add(QStringLiteral("Caption"), QStringLiteral("Title"));
        add(QStringLiteral("Caption"), QStringLiteral("File Directory"));
        for (const char *key : {"No Video", "No Subtitle", "All audio tracks", "%1(as a track)", "Status",
                                "The Original Video Quliay", "The Original Audio Quliay", "Please add blu-ray movie."})
            add(QStringLiteral("Add"), QString::fromUtf8(key));
        add(QStringLiteral("channel"), QStringLiteral("6 Channel"));
        for (const char *key : {"Please select one file.", "The program file cannot be found, please install again.",
                                "This version not support general DVD, click \"yes\" download Tarnwick."})
            add(QStringLiteral("MessageDlg"), QString::fromUtf8(key));
        return all;
    }();
    return keys;
}

bool isVideoEdition(const IniFile *langIni)
{
    // No language file, a missing key or a value of 0 all mean the disc edition.
    return langIni && langIni->readInt(QStringLiteral("Help"), QStringLiteral("video"), 0) != 0;
}

FileMenuItems fileMenuItems(bool videoEdition)
{
    const QStringList disc = {QStringLiteral("AddFiles2"), QStringLiteral("AddIFOFiles1"),
                              QStringLiteral("TitlesChapters1")};
    const QStringList video = {QStringLiteral("AddVideoFiles1"), QStringLiteral("AddVideoFolder1")};
    // The same two lists in swapped order: the first holds the video items in the video edition
    // and the disc items otherwise.
    return videoEdition ? FileMenuItems{video, disc} : FileMenuItems{disc, video};
}

}  // namespace tw

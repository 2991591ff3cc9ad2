// SPDX-License-Identifier: GPL-2.0-or-later
#include "jobs/Availability.h"
#include "jobs/SharedState.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

using namespace tw;

namespace {

// One row of the table: a state for computeAvailability and the names it must enable, with every
// name missing from the list expected disabled.
struct Case {
    const char *what;
    AvailabilityState state;
    QStringList enabled;  // every other command is disabled
};

// Enabled on an empty list in either mode, together with AddFolder2; bt_ifo is also in
// kListCommands, and the QSet built below counts it once.
const QStringList kAdding = {"bt_dvdopen", "bt_open",      "btn_openfolder", "bt_ifo",
                             "AddFiles2",  "AddIFOFiles1", "AddVideoFiles1", "AddVideoFolder1"};
// Enabled whenever rows are listed and nothing is previewed or converted, whatever the selection.
const QStringList kListCommands = {"AddFolder2", "bt_clear", "Clear2",    "SelectAll1",      "UnselectAll1",
                                   "bt_all",     "bt_none",  "bt_chapte", "TitlesChapters1", "bt_set",
                                   "bt_start",   "Convert2", "bt_ifo"};
// The adding commands kept in file mode once rows exist; kDiscAdding is the disc-mode counterpart.
const QStringList kFileAdding = {"bt_open", "btn_openfolder", "AddVideoFiles1", "AddVideoFolder1"};
const QStringList kDiscAdding = {"bt_dvdopen", "AddFiles2", "AddIFOFiles1"};
// Added only when a row is selected; cb_audio and cb_subtitle also appear in kPreview.
const QStringList kRowCommands = {"bt_remove", "Remove1", "Rename1", "bt_play", "bt_cut", "cb_audio", "cb_subtitle"};
const QStringList kPreview = {"bt_back", "bt_next",  "bt_playstop", "bt_images", "bt_begin",
                              "bt_end",  "cb_audio", "cb_subtitle", "pause"};

// Fills the first five fields in order; a state needing a later field is written as a braced list,
// as the last case does.
AvailabilityState make(int rows, bool selected, bool fileMode, bool previewing = false, bool converting = false)
{
    return {rows, selected, fileMode, previewing, converting};
}

}  // namespace

TEST(Availability, EachStateEnablesExactlyTheCommandsOfTheTable)
{
    // The expected sets are unions of the lists above, so a command moved between groups changes
    // several rows at once.
    const Case cases[] = {
        {"empty list, file mode", make(0, false, true), kAdding + QStringList{"AddFolder2"}},
        {"empty list, disc mode", make(0, false, false), kAdding + QStringList{"AddFolder2"}},
        {"files listed, none selected", make(3, false, true), kListCommands + kFileAdding},
        {"titles listed, none selected", make(3, false, false), kListCommands + kDiscAdding},
        {"file selected", make(3, true, true), kListCommands + kFileAdding + kRowCommands},
        {"title selected", make(3, true, false), kListCommands + kDiscAdding + kRowCommands},
        // The add menu items are left as the list set them; the commands
        // behind them refuse while a preview plays.
        {"previewing a file", make(3, true, true, true), kPreview + QStringList{"AddVideoFiles1", "AddVideoFolder1"}},
        {"previewing a title", make(3, true, false, true), kPreview + QStringList{"AddIFOFiles1"}},
        {"converting files",
         make(3, false, true, false, true),
         {"Bt_Convertstop", "Stop2", "AddVideoFiles1", "AddVideoFolder1"}},
        {"converting titles while a preview was on",
         make(3, true, false, true, true),
         {"Bt_Convertstop", "Stop2", "AddIFOFiles1"}},
        // Start stays on: the window holds it back until the rows are read.
        {"file selected while files are read",
         {3, true, true, false, false, true},
         QStringList{"AddFolder2", "bt_clear", "Clear2", "SelectAll1", "UnselectAll1", "bt_all", "bt_none", "bt_set",
                     "bt_start", "Convert2", "bt_remove", "Remove1", "Rename1", "cb_audio", "cb_subtitle"}
             + kFileAdding},
    };
    // The names come from the function itself on a default state, so the loop also checks commands
    // that no case enables: each must come back disabled.
    const QStringList all = [] {
        QStringList names;
        for (const auto &command : computeAvailability({}).commands)
            names.append(command.name);
        return names;
    }();
    // Guards the count: a command added to computeAvailability without a decision here fails this
    // line.
    EXPECT_EQ(all.size(), 37);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Availability result = computeAvailability(c.state);
        // A set, so names listed twice by the joined lists (bt_ifo, cb_audio, cb_subtitle) are
        // expected once.
        const QSet<QString> expected(c.enabled.begin(), c.enabled.end());
        // Checks both ways: an extra enabled command fails as much as a missing one.
        for (const QString &name : all)
            EXPECT_EQ(result.isEnabled(name), expected.contains(name)) << name.toStdString();
        // No row of the table enables bt_pause.
        EXPECT_FALSE(result.isEnabled(QStringLiteral("bt_pause")));
    }
}

TEST(Availability, StopTakesStartsPlaceOnlyWhileConverting)
{
    for (const bool converting : {false, true}) {
        const Availability result = computeAvailability(make(2, true, true, false, converting));
        // isVisible returns an optional: true or false for commands with a visibility rule,
        // nullopt (as for bt_open) for those without.
        EXPECT_EQ(result.isVisible(QStringLiteral("bt_start")), !converting);
        EXPECT_EQ(result.isVisible(QStringLiteral("Bt_Convertstop")), true);
        EXPECT_EQ(result.isVisible(QStringLiteral("bt_pause")), false);
        EXPECT_EQ(result.isVisible(QStringLiteral("bt_open")), std::nullopt);
    }
    // A name computeAvailability does not know counts as disabled, not as an error.
    EXPECT_FALSE(computeAvailability({}).isEnabled(QStringLiteral("no_such_command")));
}

// The shared state gives every input, the disc read included: while a disc
// is read every command is off but Stop, which keeps what the rest gave it.
TEST(Availability, TheSharedStateGivesEveryInputAndADiscReadTurnsAllButStopOff)
{
    SharedState state;
    state.setFileMode(false);
    // The shared-state form takes the row count and the selection separately; with file mode off
    // it must match the plain form for 3 rows, selected, disc mode.
    const Availability idle = computeAvailability(state, 3, true);
    EXPECT_EQ(idle.commands.size(), computeAvailability(make(3, true, false)).commands.size());
    for (const Availability::Command &command : computeAvailability(make(3, true, false)).commands)
        EXPECT_EQ(idle.isEnabled(command.name), command.enabled) << command.name.toStdString();

    state.setReadingDisc(true);
    const Availability reading = computeAvailability(state, 3, true);
    for (const Availability::Command &command : reading.commands) {
        if (command.name != QLatin1String("Bt_Convertstop")) {
            EXPECT_FALSE(command.enabled) << command.name.toStdString();
        }
    }
    // Converting is switched on before the disc read starts again, so Stop comes out enabled from
    // what the converting state gives it, not from the read.
    state.setReadingDisc(false);
    state.setConverting(true);
    state.setReadingDisc(true);
    EXPECT_TRUE(computeAvailability(state, 3, true).isEnabled(QStringLiteral("Bt_Convertstop")));

    state.setConverting(false);
    state.setReadingDisc(false);
    // Each busy flag is cleared before the next is set, so only one input differs from idle when
    // its command is checked.
    state.setStopping(true);
    EXPECT_FALSE(computeAvailability(state, 3, true).isEnabled(QStringLiteral("bt_start")));
    state.setStopping(false);
    // Matches the last table row, where bt_play is missing while files are read.
    state.setReadingFiles(true);
    EXPECT_FALSE(computeAvailability(state, 3, true).isEnabled(QStringLiteral("bt_play")));
}

// Whoever changes the shared state, the change is announced once.
TEST(SharedState, AnnouncesEachChangeOfAValueOnce)
{
    SharedState state;
    int announced = 0;
    // Counts emissions of changed: the repeated converting and folder values add nothing, so 1 + 1
    // + 1 gives 3.
    QObject::connect(&state, &SharedState::changed, [&] { ++announced; });
    state.setConverting(true);
    state.setConverting(true);
    state.setOutputFolder(QStringLiteral("/tmp/out"));
    state.setOutputFolder(QStringLiteral("/tmp/out"));
    state.setHighestSlot(3);
    EXPECT_EQ(announced, 3);
}

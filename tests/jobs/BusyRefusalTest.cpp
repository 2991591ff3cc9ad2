// SPDX-License-Identifier: GPL-2.0-or-later
#include "jobs/BusyRefusal.h"
#include "FakePrompts.h"
#include "jobs/HintLine.h"
#include "jobs/SharedState.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

using namespace tw;

namespace {

// The order matches the five columns of the table, since the loop casts the column index straight
// to Busy.
enum class Busy { Previewing, Converting, Stopping, ReadingDisc, ReadingFiles };

// Sets one flag and clears the other four, so a flag from the previous column never lingers.
void make(SharedState &state, Busy busy)
{
    state.setPreviewing(busy == Busy::Previewing);
    state.setConverting(busy == Busy::Converting);
    state.setStopping(busy == Busy::Stopping);
    state.setReadingDisc(busy == Busy::ReadingDisc);
    state.setReadingFiles(busy == Busy::ReadingFiles);
}

// kAllowed is -1 so it cannot collide with the refused values: 0 for a silent refusal and the
// hint-line numbers for a warning.
constexpr int kAllowed = -1;
constexpr int kSilent = 0;
constexpr int kPreview = HintLine::PreviewBusy;
constexpr int kConvert = HintLine::ConversionBusy;

}  // namespace

// Each command against each kind of busy state: allowed, held back without a
// word (the wait window says why), or with the warning of the hint line.
TEST(BusyRefusal, EachCommandIsHeldBackByWhatItCannotRunBeside)
{
    using C = BusyCommand;
    // Previewing, Converting, Stopping, ReadingDisc, ReadingFiles
    const std::map<C, std::array<int, 5>> table = {
        {C::EditList, {kPreview, kConvert, kAllowed, kAllowed, kAllowed}},
        {C::AddFiles, {kAllowed, kConvert, kAllowed, kSilent, kAllowed}},
        {C::AddDisc, {kPreview, kConvert, kAllowed, kSilent, kSilent}},
        {C::SwitchView, {kPreview, kConvert, kAllowed, kAllowed, kAllowed}},
        {C::Preview, {kAllowed, kConvert, kAllowed, kAllowed, kAllowed}},
        {C::ChooseProfile, {kAllowed, kConvert, kAllowed, kAllowed, kAllowed}},
        {C::StartConversion, {kPreview, kSilent, kConvert, kAllowed, kAllowed}},
    };
    SharedState state;
    for (const auto &[command, expected] : table) {
        for (int b = 0; b < 5; ++b) {
            SCOPED_TRACE(testing::Message() << "command " << static_cast<int>(command) << ", busy " << b);
            make(state, static_cast<Busy>(b));
            const BusyRefusal refusal = busyRefusal(state, command);
            EXPECT_EQ(refusal.refused, expected[b] != kAllowed);
            EXPECT_EQ(refusal.hintLine, refusal.refused ? expected[b] : 0);
        }
        // After the loop only ReadingFiles is still set; clearing it and previewing leaves no busy
        // flag, and no command may then be refused.
        state.setPreviewing(false);
        state.setReadingFiles(false);
        EXPECT_FALSE(busyRefusal(state, command).refused);
    }
}

TEST(BusyRefusal, ARefusalWarnsWithTheHintLinesWordsAndASilentOneSaysNothing)
{
    SharedState state;
    FakePrompts prompts;
    QList<int> shown;
    // Records each hint line asked for and returns its text, which the refusal must pass on as the
    // warning.
    const auto showHintLine = [&](int line) -> std::optional<QString> {
        shown.append(line);
        return QStringLiteral("line %1").arg(line);
    };
    state.setConverting(true);
    // Preview while converting is a ConversionBusy refusal; the warning is the text returned for
    // that line.
    EXPECT_TRUE(refusedWhileBusy(state, BusyCommand::Preview, prompts, showHintLine));
    EXPECT_EQ(prompts.warnings, QStringList{QStringLiteral("line 26")});
    state.setConverting(false);
    state.setReadingDisc(true);
    // Adding a disc while one is read is refused silently: no warning and no hint line asked for,
    // so the counts below stay at one and {26}.
    EXPECT_TRUE(refusedWhileBusy(state, BusyCommand::AddDisc, prompts, showHintLine));
    EXPECT_FALSE(refusedWhileBusy(state, BusyCommand::Preview, prompts, showHintLine));
    EXPECT_EQ(prompts.warnings.size(), 1);
    EXPECT_EQ(shown, QList<int>{26});
}

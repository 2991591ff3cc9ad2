// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace tw::HintLine {

// Line numbers of language.info, the file of hint-line texts: the line shown
// under the job list when the pointer rests on a control, and the texts of
// the warnings that share those words.
enum Number : int {
    AddDisc = 1,
    AddIfo = 2,
    Profile = 3,
    Audio = 4,
    Subtitle = 5,
    FrameSize = 6,
    VideoQuality = 7,
    AudioQuality = 8,
    Channels = 9,
    Play = 10,
    Pause = 11,
    StopPreview = 12,
    PlayBar = 13,
    PlayTime = 14,
    ChapterView = 15,
    Marks = 16,
    Convert = 17,
    StopConversion = 18,
    Browse = 19,
    OpenOutputFolder = 20,
    AddFolder = 21,
    AddFiles = 22,
    Remove = 23,
    Clear = 24,
    Ready = 25,
    ConversionBusy = 26,
    PreviewBusy = 27,
    MarksOnTitlesOnly = 28,
    ClearQuestion = 29,
    ChooseDiscFolder = 32,
    IfoUnreadable = 34,
    ChooseOutputFolder = 37,
};

}  // namespace tw::HintLine

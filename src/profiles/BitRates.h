// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <array>

namespace tw {

class JobList;

// A profile's five video rates in kbit/s as text, indexed by the video-quality
// choice (0 "Higher Quality" .. 4 "Lower Quality"); entry 0 is "*" while the
// applied profile has no video.
using VideoRates = std::array<QString, 5>;

// Stores the first token of a rate line at index 4, the second at 3, and so
// on; entries a short line does not reach keep their values.
void setVideoRates(VideoRates &rates, const QString &line);

constexpr std::array<int, 5> kAudioBitRates = {320, 192, 128, 64, 32};
constexpr std::array<double, 5> kAmrBitRates = {12.2, 10.2, 7.4, 5.9, 4.75};

// What the total bit rate of a job depends on.
struct BitRateInputs {
    int profile = -1;  // SharedState::chosenProfile
    QString extension;  // profileExtension of the applied profile
    QString sizeText;  // the text of SettingsLists::frameSize
    int videoQuality = 2;  // selected entry of SettingsLists::videoQuality
    int audioQuality = 2;  // selected entry of SettingsLists::audioQuality
    VideoRates rates;
};

// The kbit/s the audio of a job takes under a profile of this extension:
// AMR in 3GPP, PCM in WAV, FLAC by its sample rate, else the quality's rate.
int audioBitRate(const QString &extension, int audioQuality);

// The total bit rate in kbit/s: a fixed total for the disc formats, else the
// audio rate plus a video rate that general formats compute from the frame
// height and device profiles take from their own list. A rate in the list
// that is not a number gives 1.
int profileBitRate(const BitRateInputs &in);

// The size estimate of rate kbit/s over seconds, as "0.92MB".
QString formatSizeMb(double rate, double seconds);

// Fills the output-size column of every job from its duration and the rate.
void refreshOutputSizes(JobList &jobs, int bitRate);

}  // namespace tw

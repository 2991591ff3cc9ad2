// SPDX-License-Identifier: GPL-2.0-or-later
#include "BitRates.h"

#include "ProfileCatalog.h"
#include "ProfileTokens.h"
#include "jobs/JobList.h"
#include "platform/TimeText.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tw {

namespace {

using Factors = std::array<double, 5>;
constexpr Factors kStandardFactors = {6.25, 4.16, 3.33, 2.13, 1.51};
constexpr Factors kMiniFactors = {3.33, 2.13, 1.51, 1.06, 0.8};
constexpr Factors kExcellentFactors = {10.41, 8.33, 6.25, 4.16, 3.33};
// The current formats choose a constant quality, not a rate: these are the
// rates such encodes typically reach on filmed material at each step.
constexpr Factors kHevcFactors = {3.33, 2.36, 1.67, 1.18, 0.83};
constexpr Factors kAv1Factors = {3.3, 2.2, 1.5, 1.0, 0.67};
constexpr Factors kVp9Factors = {3.6, 2.6, 1.8, 1.3, 0.9};
constexpr Factors kAvcHighFactors = {8.75, 6.5, 4.9, 3.3, 2.2};
// FLAC keeps every sample: its rate follows the sample rate that the audio
// quality chooses (48, 44.1, 44.1, 22.05, 22.05 kHz), at about 60 % of PCM.
constexpr std::array<int, 5> kFlacBitRates = {920, 850, 850, 450, 450};

const Factors &factorsOf(int profile)
{
    switch (profile) {
    case 118:
    case 121: return kMiniFactors;
    case 120:
    case 123: return kExcellentFactors;
    case 135: return kHevcFactors;
    case 136:
    case 137: return kAv1Factors;
    case 138: return kVp9Factors;
    case 139: return kAvcHighFactors;
    default:  // the Normal tier (119, 122) uses the standard factors
        return kStandardFactors;
    }
}

bool validQuality(int q)
{
    return q >= 0 && q < 5;
}

// The digits after the first "x" of a frame size, up to "(" or the end.
std::optional<int> heightOf(const QString &size)
{
    const qsizetype x = size.indexOf(u'x');
    if (x < 0)
        return std::nullopt;
    const qsizetype paren = size.indexOf(u'(', x + 1);
    bool ok = false;
    const int h = size.mid(x + 1, paren < 0 ? -1 : paren - x - 1).toInt(&ok);
    return ok ? std::optional<int>(h) : std::nullopt;
}

}  // namespace

void setVideoRates(VideoRates &rates, const QString &line)
{
    const QStringList tokens = profileLineTokens(line);
    for (qsizetype i = 0; i < tokens.size() && i < 5; ++i)
        rates[4 - i] = tokens[i];
}

int profileBitRate(const BitRateInputs &in)
{
    switch (in.profile) {
    case 112: return 1393;
    case 113: return 1948;
    case 114: return 3222;
    default: break;
    }

    int video = 0;
    if (isDeviceOrAudioProfile(in.profile)) {
        if (in.rates[0] != QLatin1String("*") && validQuality(in.videoQuality)) {
            bool ok = false;
            video = in.rates[in.videoQuality].toInt(&ok);
            if (!ok)
                return 1;
        }
    } else if (validQuality(in.videoQuality)) {
        // A typed height such as 999999999 gives a rate past any int; one
        // gigabit a second is past any profile's rate all the same.
        if (const auto h = heightOf(in.sizeText))
            video = static_cast<int>(std::rint(std::clamp(*h * factorsOf(in.profile)[in.videoQuality], 0.0, 1e6)));
    }

    return audioBitRate(in.extension, in.audioQuality) + video;
}

int audioBitRate(const QString &extension, int audioQuality)
{
    if (extension == QLatin1String(".wav"))
        return 1500;
    if (!validQuality(audioQuality))
        return 0;
    if (extension == QLatin1String(".3gp") || extension == QLatin1String(".amr"))
        return static_cast<int>(std::rint(kAmrBitRates[audioQuality]));
    if (extension == QLatin1String(".flac"))
        return kFlacBitRates[audioQuality];
    return kAudioBitRates[audioQuality];
}

QString formatSizeMb(double rate, double seconds)
{
    const double megabytes = rate * seconds / 8 / 1024 * 1000 / 1024;
    // Five significant digits, shown with two decimals; a value with more
    // than five integer digits cannot be, and goes to scientific notation.
    const double rounded = QString::number(megabytes, 'g', 5).toDouble();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (std::fabs(rounded) >= 100000.0)
        return locale.toString(rounded, 'e', 4) + QLatin1String("MB");
    return locale.toString(rounded, 'f', 2) + QLatin1String("MB");
}

void refreshOutputSizes(JobList &jobs, int bitRate)
{
    for (int row = 0; row < jobs.count(); ++row) {
        const int seconds = secondsOf(jobs.origInfos().at(row).duration);
        jobs.setCell(row, JobList::OutputSize, formatSizeMb(bitRate, seconds));
    }
}

}  // namespace tw

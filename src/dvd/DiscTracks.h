// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLatin1String>
#include <QString>

namespace tw {

// Two words of the disc encoder's command line beyond ffmpeg's own:
//   -dvd_audio all        every sound stream of the title set, the chosen
//                         one first and the default;
//   -dvd_subtitle track   the chosen subtitle as a stream of its own that a
//                         player switches on and off, not in the picture.
inline constexpr QLatin1String kDiscAudioOption("-dvd_audio");
inline constexpr QLatin1String kAllAudioValue("all");
inline constexpr QLatin1String kDiscSubtitleOption("-dvd_subtitle");
inline constexpr QLatin1String kSubtitleTrackValue("track");

// Whether an output container keeps a DVD subtitle as a stream and offers
// several sound tracks: Matroska alone does both. `format` is ffmpeg's
// format name or a file extension ("matroska", "mkv").
bool holdsDiscTracks(const QString &format);

// The container that options make: the value of their last "-f", else the
// extension without its dot ("mkv").
QString containerOf(const QString &options, const QString &extension);

}  // namespace tw

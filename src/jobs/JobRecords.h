// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace tw {

// What is known of one job's source.
struct SourceInfo {
    QString filename;  // source path (file rows)
    QString resolution;  // frame size, WxH
    QString duration;  // HH:MM:SS
    QString reserved;
    QString videobit;  // kb/s
    QString audiobit;  // kb/s
    QString videoformat;
    QString audioformat;
    QString sample;
    QString channels;
    QString frame;  // rest of the video stream line (frame-rate text)
    bool operator==(const SourceInfo &) const = default;
};

// The range of one job to convert.
struct JobSpan {
    std::int32_t beginlba = 0;  // disc rows: first sector
    std::int32_t endlba = 0;  // disc rows: last sector
    std::int32_t begintime = 0;  // file rows: trim start in seconds
    std::int32_t endtime = 0;  // file rows: trim end in seconds
    std::uint8_t istitle = 0;  // 1 for a DVD title row
    // File rows: the marks to the frame, milliseconds past begintime and
    // endtime (0 to 999). A mark set in the preview is where its frame is;
    // whole-second marks and untrimmed rows have none.
    std::int16_t beginms = 0;
    std::int16_t endms = 0;
    qint64 beginMs() const { return begintime * qint64(1000) + beginms; }
    qint64 endMs() const { return endtime * qint64(1000) + endms; }
    bool operator==(const JobSpan &) const = default;
};

// What the disc encoder needs of a DVD row.
struct DiscJob {
    QString audioid = QStringLiteral("0");  // id text of the chosen audio stream, "0" none
    QString subid = QStringLiteral("0");  // id text of the chosen subtitle stream, "0" none
    // Every audio stream of the title set, audioid first (Matroska only).
    bool allaudio = false;
    // The subtitle as a stream of its own, not burned in (Matroska only).
    bool subtrack = false;
    std::int32_t beginlba = 0;
    std::int32_t endlba = 0;
    QString ifopath;
    std::int64_t seconds = 0;
    std::int32_t begintime = 0;  // seconds from the title start
    std::int32_t endtime = 0;
    // Where in its IFO file the row comes from, so that a title or chapter
    // is known again in the other view: its program chain, and for a chapter
    // row its cell (-1 for a title row).
    std::int32_t chain = -1;
    std::int32_t cell = -1;
    bool operator==(const DiscJob &) const = default;
};

}  // namespace tw

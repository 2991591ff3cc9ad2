// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tw::encoder {

// Turns ffmpeg's machine-readable progress (-progress: key=value lines in
// blocks that end with "progress=continue" or "progress=end") into the
// console line our callers read, e.g.
//   frame=   75 fps= 50 q=31.0 size=     288kB time=3.02 bitrate= 778.7kbits/s speed=19.2x
// The time is seconds with two decimals, never hh:mm:ss, and "bitrate=" always
// follows it. "frame=", "fps=" and "q=" are there when video is encoded; fps
// has one decimal, none when it is whole. Each line ends with CR (rewritten
// in place like a terminal progress line) and is padded to the longest line
// so far, so that no rest of a longer earlier line remains; the last one ends
// with LF. Both encoder programs write their console line through this.
class ProgressReport {
public:
    // How the seconds lose their digits past the hundredths: the file
    // program rounds, the disc program cuts them off like ffmpeg's own
    // console; each keeps the whole seconds its callers have always read.
    enum class Hundredths { Rounded, CutOff };

    explicit ProgressReport(Hundredths hundredths = Hundredths::Rounded) : m_hundredths(hundredths) { }

    // Feeds raw bytes from the progress pipe; returns the console text owed.
    std::string feed(std::string_view bytes);
    // The last line, once the run is over (ffmpeg's final block may arrive
    // before we have written all output), or the text that ends the line
    // still open. A block that comes after this has nothing left to wait
    // for and is printed as it comes.
    std::string finish();

    // When the output is written by us (AMR), its size and bit rate are ours.
    void setOwnOutputBytes(std::optional<int64_t> bytes) { m_ownBytes = bytes; }
    // True once a block reported encoded time or frames: something was made.
    bool sawOutput() const { return m_sawOutput; }

private:
    std::string lineOfBlock() const;
    std::string closeBlock(bool last);
    std::string formatted(bool last);

    Hundredths m_hundredths;
    std::string m_pending;
    std::map<std::string, std::string> m_block;
    std::map<std::string, std::string> m_endBlock;  // printed by finish()
    std::optional<int64_t> m_ownBytes;
    size_t m_width = 0;
    bool m_lineOpen = false;
    bool m_sawOutput = false;
    bool m_runOver = false;
};

}  // namespace tw::encoder

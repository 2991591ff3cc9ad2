#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tw::disc {

// Turns ffmpeg's -progress blocks (key=value lines, each block ending in
// "progress=continue" or "progress=end") into the console line the program
// reads, rewritten in place with CR:
//   frame=  250 fps= 62 q=0.0 size=    2048kB time=10.00 bitrate=1677.7kbits/s speed=2.5x
// The time is seconds with two decimals, never hh:mm:ss, and "bitrate="
// always follows it. Lines are padded to the longest so far so that nothing
// of a longer earlier line remains; the last one ends with LF.
class ProgressBlocks {
public:
    // Raw bytes from the progress pipe in; the console text owed out.
    std::string feed(std::string_view bytes);
    // Ends a line left open.
    std::string finish();

private:
    std::string lineOfBlock() const;

    std::string m_pending;
    std::map<std::string, std::string, std::less<>> m_block;
    size_t m_width = 0;
    bool m_lineOpen = false;
};

}  // namespace tw::disc

/*
 * Buffers the bytes from ffmpeg's progress pipe and collects each block's key=value lines in
 * m_block. On each progress line it renders the block as one console line and clears it. finish()
 * closes the last line once the pipe has ended.
 */
#include "ProgressBlocks.h"

#include <cstdio>
#include <cstdlib>

namespace tw::disc {

namespace {

long long number(const std::map<std::string, std::string, std::less<>> &block, std::string_view key)
{
    const auto it = block.find(key);
    if (it == block.end())
        return 0;
    char *end = nullptr;
    const long long v = std::strtoll(it->second.c_str(), &end, 10);
    // A missing key, or a value with no leading digits such as N/A, reads as 0.
    return end == it->second.c_str() ? 0 : v;
}

std::string text(const std::map<std::string, std::string, std::less<>> &block, std::string_view key,
                 const char *fallback)
{
    const auto it = block.find(key);
    return it == block.end() || it->second.empty() ? fallback : it->second;
}

}  // namespace

std::string ProgressBlocks::lineOfBlock() const
{
    const long long us = std::max(0LL, number(m_block, "out_time_us"));
    const long long bytes = std::max(0LL, number(m_block, "total_size"));
    std::string bitrate = text(m_block, "bitrate", "N/A");
    while (!bitrate.empty() && bitrate.front() == ' ')
        bitrate.erase(0, 1);
    char line[256];
    // Time is cut to hundredths, so 12345678 us prints 12.34. Size is in KiB, so 2097152 bytes
    // prints 2048kB.
    std::snprintf(line, sizeof line, "frame=%5lld fps=%3s q=0.0 size=%8lldkB time=%lld.%02lld bitrate=%s speed=%s",
                  number(m_block, "frame"), text(m_block, "fps", "0").c_str(), bytes / 1024,
                  us / 1000000, us % 1000000 / 10000, bitrate.c_str(), text(m_block, "speed", "N/A").c_str());
    return line;
}

std::string ProgressBlocks::feed(std::string_view bytes)
{
    m_pending.append(bytes);
    std::string out;
    size_t start = 0;
    // Only complete lines are handled; a trailing partial line stays in m_pending for the next
    // feed.
    for (size_t nl; (nl = m_pending.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string_view line(m_pending.data() + start, nl - start);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string key(line.substr(0, eq));
        std::string value(line.substr(eq + 1));
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        if (key != "progress") {
            m_block[key] = value;
            continue;
        }
        std::string shown = lineOfBlock();
        m_width = std::max(m_width, shown.size());
        // Padding to the widest line so far blanks whatever a longer earlier line left behind
        // after the carriage return.
        shown.resize(m_width, ' ');
        const bool last = value == "end";
        // progress=end closes the line with LF; any other value leaves it open with CR for the
        // next block to overwrite.
        out += shown + (last ? "\n" : "\r");
        m_lineOpen = !last;
        m_block.clear();
    }
    m_pending.erase(0, start);
    return out;
}

std::string ProgressBlocks::finish()
{
    if (!m_lineOpen)
        return {};
    m_lineOpen = false;
    return "\n";
}

}  // namespace tw::disc

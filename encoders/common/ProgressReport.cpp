// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProgressReport.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace tw::encoder {

namespace {

std::string trimmed(const std::string &text)
{
    // Only spaces are trimmed; tabs and CR stay.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<double> number(const std::map<std::string, std::string> &block, const std::string &key)
{
    const auto found = block.find(key);
    if (found == block.end())
        return std::nullopt;
    const std::string text = trimmed(found->second);
    char *end = nullptr;
    // strtod stops at the first character that is not part of a number. So "778.7kbits/s" gives
    // 778.7, while "N/A" or an empty value gives nullopt.
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str())
        return std::nullopt;
    return value;
}

// The attribute has the compiler check every pattern against its arguments.
[[gnu::format(printf, 1, 2)]] std::string format(const char *pattern, ...)
{
    // vsnprintf cuts off any text longer than 63 characters.
    char buffer[64];
    std::va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

// Three places wide like ffmpeg's own line; a fraction keeps one decimal.
std::string fpsText(double fps)
{
    // For example, 50.0 becomes "50" and then " 50", 23.976 becomes "24.0" and then " 24", and 7.5
    // stays "7.5".
    std::string text = format("%.1f", fps);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    if (text.size() < 3)
        text.insert(0, 3 - text.size(), ' ');
    return text;
}

}  // namespace

std::string ProgressReport::feed(std::string_view bytes)
{
    // m_pending keeps an unfinished last line until a later call brings its newline.
    m_pending.append(bytes);
    std::string console;
    size_t start = 0;
    for (size_t end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n', start)) {
        const std::string line = m_pending.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        if (key == "progress") {
            // A "progress=" line closes the block. Clearing m_block keeps keys from carrying over
            // into the next block.
            console += closeBlock(value == "end");
            m_block.clear();
        } else {
            m_block[key] = value;
        }
    }
    // Only the complete lines are dropped; the unfinished tail waits for more bytes.
    m_pending.erase(0, start);
    return console;
}

std::string ProgressReport::finish()
{
    // After this point, closeBlock prints an end block at once instead of holding it back.
    m_runOver = true;
    if (!m_endBlock.empty()) {
        m_block = std::move(m_endBlock);
        m_endBlock.clear();
        return formatted(true);
    }
    // A line that was last ended with CR is closed with LF; otherwise nothing is owed.
    if (!m_lineOpen)
        return {};
    m_lineOpen = false;
    return "\n";
}

std::string ProgressReport::closeBlock(bool last)
{
    const std::optional<double> micros = number(m_block, "out_time_us");
    const std::optional<double> frame = number(m_block, "frame");
    // sawOutput is set even for an end block that is held back.
    if ((micros && *micros > 0) || (frame && *frame > 0))
        m_sawOutput = true;
    // Before finish() the end block is saved rather than printed, since our own output may still
    // be being written.
    if (last && !m_runOver) {
        m_endBlock = m_block;
        return {};
    }
    return formatted(last);
}

std::string ProgressReport::formatted(bool last)
{
    std::string line = lineOfBlock();
    // m_width only ever grows, so each line covers all earlier ones. For example, a 60-character
    // line after a 70-character line gets 10 spaces.
    if (line.size() < m_width)
        line.append(m_width - line.size(), ' ');
    m_width = line.size();
    m_lineOpen = !last;
    return line + (last ? "\n" : "\r");
}

std::string ProgressReport::lineOfBlock() const
{
    std::string line;
    const std::optional<double> frame = number(m_block, "frame");
    if (frame) {
        line += format("frame=%5.0f ", *frame);
        line += "fps=" + fpsText(number(m_block, "fps").value_or(0.0)) + " ";
        double quantiser = 0.0;
        for (const auto &[key, value] : m_block) {
            // This takes the first key in the map's sorted order that starts with "stream_" and
            // ends with "_q", such as stream_0_0_q.
            if (key.rfind("stream_", 0) == 0 && key.size() > 2 && key.compare(key.size() - 2, 2, "_q") == 0) {
                quantiser = std::strtod(value.c_str(), nullptr);
                break;
            }
        }
        line += format("q=%.1f ", quantiser);
    }

    const std::optional<double> micros = number(m_block, "out_time_us");
    double seconds = micros && *micros > 0 ? *micros / 1e6 : 0.0;
    // For 3,019,900 µs, CutOff gives floor(301.99) / 100 = 3.01, while %.2f would round it to
    // 3.02.
    if (m_hundredths == Hundredths::CutOff && seconds > 0)
        seconds = std::floor(*micros / 1e4) / 100;
    const double bytes = m_ownBytes ? static_cast<double>(*m_ownBytes) : number(m_block, "total_size").value_or(0.0);
    line += format("size=%8.0fkB ", bytes / 1024);
    line += format("time=%.2f ", seconds);
    if (m_ownBytes) {
        // For example, 294,912 own bytes over 3.02 s gives 294912 × 8 / 3.02 / 1000 ≈ 781.2
        // kbits/s.
        line += seconds > 0 ? format("bitrate=%6.1fkbits/s ", bytes * 8 / seconds / 1000) : std::string("bitrate=N/A ");
    } else {
        const auto bitrate = m_block.find("bitrate");
        const std::optional<double> rate = number(m_block, "bitrate");
        // A bitrate that does not parse, such as "N/A", is printed as ffmpeg gave it, trimmed of
        // spaces.
        line += rate ? format("bitrate=%6.1fkbits/s ", *rate)
                     : "bitrate=" + (bitrate != m_block.end() ? trimmed(bitrate->second) : "N/A") + " ";
    }
    const auto speed = m_block.find("speed");
    line += "speed=" + (speed != m_block.end() ? trimmed(speed->second) : std::string("N/A"));
    return line;
}

}  // namespace tw::encoder

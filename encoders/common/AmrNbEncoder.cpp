// SPDX-License-Identifier: GPL-2.0-or-later
#include "AmrNbEncoder.h"

#include <opencore-amrnb/interf_enc.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tw::encoder {

namespace {

// The index in this list is cast directly to the library's Mode enumeration.
constexpr std::array<int, 8> kModeRates{4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};
// 160 samples of 2 bytes each make 320 bytes of PCM per 20 ms frame.
constexpr size_t kFrameBytes = AmrNbEncoder::kFrameSamples * 2;
// The largest frame (12.2 kbit/s) is 32 bytes with its header.
constexpr size_t kMaxPacket = 64;

}  // namespace

AmrNbEncoder::AmrNbEncoder(int bitRate) : m_state(Encoder_Interface_init(0))
{
    if (!m_state)
        throw std::runtime_error("cannot set up the AMR-NB encoder");
    // A rate that is not listed leaves the last mode, 12200.
    m_mode = static_cast<int>(kModeRates.size()) - 1;
    for (size_t i = 0; i < kModeRates.size(); ++i) {
        if (kModeRates[i] == bitRate)
            m_mode = static_cast<int>(i);
    }
}

AmrNbEncoder::~AmrNbEncoder()
{
    Encoder_Interface_exit(m_state);
}

void AmrNbEncoder::encodeFrame(const int16_t *samples, std::string &out)
{
    std::array<unsigned char, kMaxPacket> packet{};
    const int size = Encoder_Interface_Encode(m_state, static_cast<Mode>(m_mode), samples, packet.data(), 0);
    if (size > 0)
        out.append(reinterpret_cast<const char *>(packet.data()), static_cast<size_t>(size));
    // Counts every frame handed to the library, even one that produced no bytes.
    ++m_frames;
}

void AmrNbEncoder::feed(std::string_view pcm, std::string &out)
{
    std::array<int16_t, kFrameSamples> samples{};
    auto take = [&samples](std::string_view bytes) {
        for (size_t i = 0; i < samples.size(); ++i) {
            const auto low = static_cast<unsigned char>(bytes[2 * i]);
            const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
            // Little-endian: low 0x34 and high 0x12 give 0x1234, and 0xFF 0xFF gives -1.
            samples[i] = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
        }
    };
    // First completes the frame left over from the last call. If the new PCM is still too short,
    // it all stays carried.
    if (!m_carry.empty()) {
        const size_t needed = kFrameBytes - m_carry.size();
        m_carry.append(pcm.substr(0, needed));
        // min, because pcm may hold fewer than the needed bytes; substr above already clamps.
        pcm.remove_prefix(std::min(needed, pcm.size()));
        if (m_carry.size() < kFrameBytes)
            return;
        take(m_carry);
        encodeFrame(samples.data(), out);
        m_carry.clear();
    }
    while (pcm.size() >= kFrameBytes) {
        take(pcm.substr(0, kFrameBytes));
        encodeFrame(samples.data(), out);
        pcm.remove_prefix(kFrameBytes);
    }
    // Keeps the remainder, always fewer than 320 bytes, for the next call.
    m_carry.assign(pcm);
}

void AmrNbEncoder::finish(std::string &out)
{
    if (m_carry.empty())
        return;
    // Zero bytes are silence. feed with no new PCM then finds the carried frame full, encodes it
    // and empties the carry.
    m_carry.resize(kFrameBytes, '\0');
    feed({}, out);
}

}  // namespace tw::encoder

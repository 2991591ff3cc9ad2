// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::encoder {

// AMR-NB speech frames from 8 kHz mono signed 16-bit little-endian PCM, in
// the storage format of .amr files (RFC 4867, section 5: a header byte, then
// the frame's bits), which is also what 3GPP files hold.
class AmrNbEncoder {
public:
    static constexpr std::string_view kFileMagic = "#!AMR\n";
    static constexpr int kFrameSamples = 160;

    // bitRate is one of the eight mode rates, 4750 to 12200.
    explicit AmrNbEncoder(int bitRate);
    AmrNbEncoder(const AmrNbEncoder &) = delete;
    AmrNbEncoder &operator=(const AmrNbEncoder &) = delete;
    ~AmrNbEncoder();

    // Appends the frames that the PCM completes to out.
    void feed(std::string_view pcm, std::string &out);
    // Encodes what is left, padded with silence to a whole frame.
    void finish(std::string &out);
    int64_t framesEncoded() const { return m_frames; }

private:
    void encodeFrame(const int16_t *samples, std::string &out);

    void *m_state = nullptr;
    int m_mode = 0;
    std::string m_carry;
    int64_t m_frames = 0;
};

}  // namespace tw::encoder

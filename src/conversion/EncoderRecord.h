// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace tw {

// The parameters of one encoder run. The option pieces carry their own blanks
// exactly as they are joined into the command line; an empty piece adds nothing.
struct EncoderRecord {
    QString input;  // file mode: the source path; disc mode: the vts:// address
    QString output;  // full path of the output file
    QString encoder;  // full path of the encoder program, filled when the run starts
    QString workdir;  // the program folder
    QString probeexe;
    QString spare;
    QString vrateopt;  // frame rate and video bit rate
    QString arateopt;  // audio bit rate
    std::int32_t srcseconds = 0;
    QString formatopt;  // the profile's format options, or the VCD/SVCD/DVD target
    QString sizeopt;
    QString srateopt;
    QString chanopt;
    QString aspectopt;
    QString startopt;
    QString lengthopt;
    QString tracksopt;  // disc mode: every audio stream, the subtitle as a stream
    std::int32_t jobseconds = 0;  // length to convert; the divisor of the progress
};

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

// Whether a file name is one of the encoders' working files of an output
// name: "<stem>.video-XXXXXX.<ext>" or "<stem>.audio-XXXXXX.amr", the stem
// being the output name, cut when long (encoders/common/WorkingFileName.h).
bool isWorkingFileOf(const QString &fileName, const QString &outputName);

// Removes the working files of one output from its folder. An encoder that
// had to be killed after its stop grace cannot remove them itself.
void removeWorkingFiles(const QString &outputPath);

}  // namespace tw

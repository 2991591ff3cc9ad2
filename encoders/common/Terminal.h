// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace tw::encoder {

// Console output without buffering, so that our lines and those of the
// programs we start reach the caller's merged console in the order written.
void writeOut(std::string_view text);
void writeErr(std::string_view text);
bool writeAll(int fd, std::string_view bytes);

// A caller may start us with standard descriptors closed; pipes opened later
// must not take their numbers.
void ensureStandardDescriptors();

}  // namespace tw::encoder

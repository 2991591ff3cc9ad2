// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QJsonObject>

#include <optional>
#include <string>

namespace tw::encoder {

// The description of an input that `ffprobe -print_format json -show_format
// -show_streams` gives, read in this process with libavformat: the same
// opening, the same limits and, for the fields the probe report and the
// conversion read, the same values written the same way (numbers or strings,
// fields ffprobe leaves out left out). `address` is a "file:" URL, so that no
// file name is taken for another protocol. nullopt when the input cannot be
// read; `error` then holds ffprobe's line for it ("file:...: reason").
std::optional<QJsonObject> describeInput(const std::string &address, std::string &error);

}  // namespace tw::encoder

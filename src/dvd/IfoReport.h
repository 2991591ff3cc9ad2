// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "IfoContents.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace tw {

// The text in which the IFO reader program hands an IFO file's contents to
// the program: one record a line, each a keyword and blank-separated fields,
// framed by a "tarnwick-ifo 2" line and an "end" line.
//
//   video <words>              audio <words>         subpicture <words>
//   chain <h> <m> <s> <hundredths> <cells> <scrambled: 0 or 1>
//   palette <16 x 6 hex digits>
//   cell <first> <last> <h> <m> <s> <hundredths>
//   title <number> <chain> <first cell of each chapter>...
//
// Cells follow their chain line, in the number it announces; titles follow
// the last chain.
QByteArray writeIfoReport(const IfoContents &contents);

// Reads such a text back. The text comes from a child that read outside
// input, so anything not exactly as written above rejects the whole report.
std::optional<IfoContents> parseIfoReport(QByteArrayView report);

// The most a report may hold: 65535 chains of 255 cells at some 40 bytes.
inline constexpr qsizetype kMaxIfoReportBytes = qsizetype(65535) * 256 * 40;

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringList>

namespace tw {

class IniFile;

// The tips pages of pages.ini: [ini] count and index (the page shown last,
// kept between runs), and one section per page, numbered from 1, with the
// page's five lines under the keys 1 to 5.
namespace TipsPages {

constexpr int kLines = 5;

// Moves to the previous (-1) or next (+1) page, wrapping round, or stays on
// the current one (0), writes it as the page shown last and returns it.
// With no pages the page is 0.
int step(IniFile &pages, int direction);

// The lines of a page; a line the file lacks reads "end!no".
QStringList lines(const IniFile &pages, int page);

}  // namespace TipsPages

}  // namespace tw

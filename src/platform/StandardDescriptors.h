// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace tw {

// Puts /dev/null on each of descriptors 0, 1 and 2 that is closed. The program
// may be started without them (from some desktop menus), and some of libmpv's
// failing output probes close descriptor 0 whatever it holds. Left free, the
// number goes to whatever opens next: the X connection, a media file, or a
// child's pipe, which the child then loses at its start.
void occupyStandardDescriptors();

}  // namespace tw

// SPDX-License-Identifier: GPL-2.0-or-later
// vts:// addresses, as the disc encoder reads them from its command line.
#include "FuzzInput.h"
#include "dvd/DvdAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<tw::DvdAddress> address = tw::parseDvdAddress(tw::fuzz::text(data, size));
    if (!address)
        return 0;
    // What the runner writes from an address is read back as the same address.
    if (tw::parseDvdAddress(address->toText()) != address)
        __builtin_trap();
    tw::dvdStreamId(address->audioId);
    tw::dvdStreamId(address->subId);
    return 0;
}

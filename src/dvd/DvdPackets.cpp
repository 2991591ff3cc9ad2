#include "DvdPackets.h"

namespace tw {

namespace {

constexpr int kSectorSize = 2048;

bool startCode(const unsigned char *p, unsigned char code)
{
    return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == code;
}

// Where the first packet after the pack header starts, or -1.
int afterPackHeader(const unsigned char *sector)
{
    if (!startCode(sector, 0xBA) || (sector[4] & 0xC0) != 0x40)
        return -1;
    return 14 + (sector[13] & 0x07);
}

}  // namespace

bool isNavPack(const unsigned char *sector)
{
    const int at = afterPackHeader(sector);
    return at >= 0 && at + 4 <= kSectorSize && startCode(sector + at, 0xBB);
}

bool sectorHasStream(const unsigned char *sector, int id)
{
    int at = afterPackHeader(sector);
    if (at < 0)
        return false;
    while (at + 6 <= kSectorSize && sector[at] == 0 && sector[at + 1] == 0 && sector[at + 2] == 1) {
        const unsigned char code = sector[at + 3];
        const int length = (sector[at + 4] << 8) | sector[at + 5];
        if (code == id && id >= 0xC0 && id <= 0xDF)
            return true;
        if (code == 0xBD && at + 9 <= kSectorSize) {
            const int sub = at + 9 + sector[at + 8];
            if (sub < kSectorSize && sector[sub] == id)
                return true;
        }
        at += 6 + length;
    }
    return false;
}

}  // namespace tw

/*
 * Runs a channel function over bound image buffers, and prepares a trackbar for positions from 0
 * to 10000.
 */
#include "library_helpers.h"

#include <algorithm>

namespace imgproc {

int imgRunPerFrame(WORD source, WORD destination, WORD mask, BOOL perChannel, KPXCHANNELPROC function, LPVOID user)
{
    KPXIMGBIND table[3] = {{source, KPX_ROLE_SOURCE, nullptr},
                           {destination, KPX_ROLE_DESTINATION, nullptr},
                           {mask, KPX_ROLE_MASK, nullptr}};
    // A mask of 0xFFFF means none, so the third entry is left out of both binding and release.
    const int entries = mask == 0xFFFF ? 2 : 3;
    if (function == nullptr || !bmp_GetNewImgBuff(table, entries))
        return 0;
    // Declared only after binding has succeeded; its destructor then gives the buffers back on
    // each return below.
    struct Release {
        KPXIMGBIND* table;
        int entries;
        ~Release() { bmp_GetOldImgBuff(table, entries); }
    } release{table, entries};
    const int bytes = ib_GetDimension(table[0].image, nullptr, nullptr);
    // Three-byte pixels go through ib_MultiByteFunc; other depths call the function once, with
    // 65535 or 255 as the largest value.
    if (bytes == 3)
        return ib_MultiByteFunc(table[0].image, table[1].image, perChannel ? -1 : 0, 1, function, user);
    const DWORD largest = bytes >= 2 ? 65535 : 255;
    return function(table[0].image, table[1].image, 0, 1, largest, user);
}

void setupTrackbar(HWND trackbar, int* position)
{
    SendMessage(trackbar, TBM_SETLINESIZE, 0, 100);
    SendMessage(trackbar, TBM_SETPAGESIZE, 0, 1000);
    SendMessage(trackbar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10000));
    *position = std::clamp(*position, 0, 10000);
    SendMessage(trackbar, TBM_SETPOS, TRUE, *position);
}

}  // namespace imgproc

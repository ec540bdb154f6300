#pragma once
// Colours as the colour selection gives them (red in the low byte) and as
// the engine keeps a three-byte pixel's value (blue in the low byte).
#include <win/types.h>

namespace pixutil {

// The one form from the other: bytes 0 and 2 exchanged.
inline DWORD exchangeRedAndBlue(DWORD colour)
{
    return (colour & 0xFF00FF00u) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF);
}

}  // namespace pixutil

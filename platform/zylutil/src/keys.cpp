#include "zylutil/keys.h"

extern "C" BOOL utlKeyPressed(int virtualKey)
{
    // Bit 0 of the asynchronous state: pressed since the last query.
    return (GetAsyncKeyState(virtualKey) & 0x8001) != 0 ? TRUE : FALSE;
}

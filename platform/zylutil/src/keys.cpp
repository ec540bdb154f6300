#include "zylutil/keys.h"

#include <vector>

namespace {

// Takes the key's queued messages and clears its pressed state.
void forgetKey(int virtualKey)
{
    std::vector<MSG> others;
    MSG message;
    while (PeekMessage(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        if (static_cast<int>(message.wParam) != virtualKey) others.push_back(message);
    for (const MSG& other : others) PostMessage(other.hwnd, other.message, other.wParam, other.lParam);
    GetAsyncKeyState(virtualKey);
}

}  // namespace

extern "C" BOOL utlKeyPressed(int virtualKey)
{
    // Bit 0 of the asynchronous state: pressed since the last query.
    return (GetAsyncKeyState(virtualKey) & 0x8001) != 0 ? TRUE : FALSE;
}

extern "C" void utlEatKeyStart(int virtualKey)
{
    forgetKey(virtualKey);
}

extern "C" void utlEatKeyEnd(int virtualKey)
{
    forgetKey(virtualKey);
}

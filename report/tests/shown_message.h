#pragma once
// The message box shown while it lives: warnings on (so that the module
// shows its boxes), the last box's text and type kept, each answered OK.
#include <win/user.h>
#include <zylutil/messages.h>

#include <string>

namespace reptest {

struct ShownMessage {
    ShownMessage() {
        utlEnableWarnings(TRUE);
        winSetMessageBoxHandler(&keep, this);
    }
    ~ShownMessage() {
        winSetMessageBoxHandler(nullptr, nullptr);
        utlEnableWarnings(FALSE);
    }
    ShownMessage(const ShownMessage&) = delete;
    ShownMessage& operator=(const ShownMessage&) = delete;
    static int keep(HWND, LPCSTR text, LPCSTR, UINT type, void* self) {
        static_cast<ShownMessage*>(self)->text = text;
        static_cast<ShownMessage*>(self)->type = type;
        return IDOK;
    }
    std::string text;
    UINT type = 0;
};

}  // namespace reptest

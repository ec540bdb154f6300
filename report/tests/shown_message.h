#pragma once
// The message boxes shown while it lives: warnings on (so that the module
// shows its boxes), each answered with `answer` (OK unless given), every
// text and type kept in order and the last one's at hand.
#include <win/user.h>
#include <zylutil/messages.h>

#include <string>
#include <vector>

namespace reptest {

struct ShownMessage {
    explicit ShownMessage(int answer = IDOK) : answer(answer) {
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
        auto* me = static_cast<ShownMessage*>(self);
        me->text = text;
        me->type = type;
        me->texts.emplace_back(text);
        me->types.push_back(type);
        return me->answer;
    }
    int answer;
    std::string text;
    UINT type = 0;
    std::vector<std::string> texts;
    std::vector<UINT> types;
};

}  // namespace reptest

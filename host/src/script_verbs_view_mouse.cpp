// Script verb `viewmouse`: mouse input for the mouse tool that a following
// command starts on the focused image view (a rectangle drawn while a
// dialog picks colours, a point, a line). The messages are posted to the
// view's window in image pixels of the view and wait in the queue: the
// tool takes them when it starts, as it would the user's hand.
//     viewmouse drag X1 Y1 X2 Y2        left button from one pixel to another
//     viewmouse click X Y [right|middle] [ctrl] [shift]
#include <windows.h>

#include <kpx/viewport_record.h>
#include <kpx/views.h>
#include <multiview/multiview.h>

#include <cctype>
#include <cmath>

#include "script_runner.h"
#include "script_verbs.h"

namespace host {
namespace {

std::string lowered(std::string word) {
    for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

std::string checkViewMouse(const ScriptCommand& command) {
    const std::string kind = lowered(command.args[0]);
    const size_t points = kind == "drag" ? 4 : kind == "click" ? 2 : 0;
    if (points == 0) return "'" + command.args[0] + "' is neither drag nor click";
    if (command.args.size() < 1 + points) return kind + " needs " + std::to_string(points) + " pixel positions";
    for (size_t i = 1; i <= points; ++i)
        if (!parseScriptNumber(command.args[i], 0, 65535)) return "'" + command.args[i] + "' is not a pixel position";
    for (size_t i = 1 + points; i < command.args.size(); ++i) {
        const std::string word = lowered(command.args[i]);
        const bool allowed = word == "ctrl" || word == "shift" || (kind == "click" && (word == "right" || word == "middle"));
        if (!allowed) return "unknown word '" + command.args[i] + "'";
    }
    return {};
}

// The focused view's window and the client point over the centre of an
// image pixel at its zoom and scroll.
bool viewPoint(ScriptRunner& runner, const std::string& x, const std::string& y, HWND* window, LPARAM* point) {
    const int view = viewGetFocus();
    const tagMDIIMG* record = mvpGetViewport(mvpGetFocusIndex());
    if (view == 0 || record == nullptr || !::IsWindow(record->window)) return runner.Fail("no image view has the focus");
    const double zoom = viewGetZoom(view);
    const auto px = parseScriptNumber(x, 0, 65535), py = parseScriptNumber(y, 0, 65535);
    const int cx = int(std::floor((double(*px) + 0.5) * zoom)) - int(record->scrollX);
    const int cy = int(std::floor((double(*py) + 0.5) * zoom)) - int(record->scrollY);
    *window = record->window;
    *point = MAKELPARAM(cx, cy);
    return true;
}

bool runViewMouse(ScriptRunner& runner, const ScriptCommand& command) {
    const bool drag = lowered(command.args[0]) == "drag";
    const size_t points = drag ? 4 : 2;
    WPARAM keys = 0;
    UINT press = WM_LBUTTONDOWN;
    for (size_t i = 1 + points; i < command.args.size(); ++i) {
        const std::string word = lowered(command.args[i]);
        if (word == "ctrl") keys |= MK_CONTROL;
        if (word == "shift") keys |= MK_SHIFT;
        if (word == "right") press = WM_RBUTTONDOWN;
        if (word == "middle") press = WM_MBUTTONDOWN;
    }
    HWND window = nullptr;
    LPARAM from = 0, to = 0;
    if (!viewPoint(runner, command.args[1], command.args[2], &window, &from)) return false;
    if (drag) {
        if (!viewPoint(runner, command.args[3], command.args[4], &window, &to)) return false;
        ::PostMessage(window, WM_LBUTTONDOWN, keys | MK_LBUTTON, from);
        ::PostMessage(window, WM_MOUSEMOVE, keys | MK_LBUTTON, to);
        ::PostMessage(window, WM_LBUTTONUP, keys, to);
    } else {
        const WPARAM held = press == WM_LBUTTONDOWN ? MK_LBUTTON : press == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON;
        ::PostMessage(window, press, keys | held, from);
        ::PostMessage(window, press + 1, keys, from);
    }
    runner.Out() << command.text << ": queued for the focused view\n";
    return true;
}

const bool kViewMouseVerbsRegistered = addScriptVerbs({
    {"viewmouse", 3, 8, true, &checkViewMouse, &runViewMouse},
});

}  // namespace
}  // namespace host

// Script verbs of the viewport window: grid, focus, zoom (typed into the
// zoom box), and load (an image file into a given image buffer).
#include <windows.h>

#include <kpx/monitors.h>
#include <kpx/views.h>
#include <multiview/multiview.h>
#include <zylbase/image_files.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "script_runner.h"
#include "script_verbs.h"
#include "viewport_documents.h"

namespace host {
namespace {

// The viewport window's tool bar and the zoom box on it.
constexpr int kImageBarId = 4821;
constexpr int kZoomBoxId = 4855;

std::string checkGrid(const ScriptCommand& command) {
    if (!parseScriptNumber(command.args[0], 1, 5)) return "the columns must be 1 to 5";
    if (!parseScriptNumber(command.args[1], 1, 9)) return "the rows must be 1 to 9";
    return {};
}

// The engine lays its views out and the viewport window follows.
bool runGrid(ScriptRunner& runner, const ScriptCommand& command) {
    if (!openViewportWindow()) return runner.Fail("the viewport window does not open");
    const int columns = int(*parseScriptNumber(command.args[0], 1, 5));
    const int rows = int(*parseScriptNumber(command.args[1], 1, 9));
    if (!monSetGrid(1, columns, rows)) return runner.Fail("the grid cannot be set");
    runner.Settle();
    DWORD c = 0, r = 0;
    mvpGetGrid(&c, &r);
    if (int(c) != columns || int(r) != rows) return runner.Fail("the viewport window did not take the grid");
    runner.Out() << command.text << ": " << c * r << " viewports\n";
    return true;
}

std::string checkFocus(const ScriptCommand& command) {
    return parseScriptNumber(command.args[0], 1, 45) ? std::string() : "the index must be 1 to 45";
}

bool runFocus(ScriptRunner& runner, const ScriptCommand& command) {
    if (!openViewportWindow()) return runner.Fail("the viewport window does not open");
    const int index = int(*parseScriptNumber(command.args[0], 1, 45));
    if (!mvpIsValidLinkIndex(index)) return runner.Fail("there is no viewport " + std::to_string(index));
    viewSetFocus(viewGetIDFromMvpID(index));
    runner.Settle();
    if (mvpGetFocusIndex() != index) return runner.Fail("the focus did not move");
    runner.Out() << command.text << ": viewport " << index << " shows buffer " << mvpGetLinkIndex(index) << "\n";
    return true;
}

// A zoom as the zoom box reads it: "Auto" is 0 (fit); a number of percent,
// optionally followed by '%', within 1% and 6400%. Empty on bad text.
std::optional<double> zoomOfText(const std::string& text) {
    if (text == "Auto") return 0.0;
    const char* start = text.c_str();
    while (*start == ' ' || *start == '\t') ++start;
    if (*start == '\0') return std::nullopt;
    char* end = nullptr;
    double percent = std::strtod(start, &end);
    if (end == start || !std::isfinite(percent)) return std::nullopt;
    bool sign = false;
    for (; *end; ++end) {
        if (*end == '%' && !sign)
            sign = true;
        else if (*end != ' ' && *end != '\t')
            return std::nullopt;
    }
    return viewRoundZoom(std::min(std::max(percent * 0.01, 0.01), 64.0), 3, 0);
}

std::string checkZoom(const ScriptCommand& command) {
    return zoomOfText(command.args[0]) ? std::string() : "'" + command.args[0] + "' is no zoom (Auto, or 1% to 6400%)";
}

// Types the text into the viewport window's zoom box and presses Enter.
bool runZoom(ScriptRunner& runner, const ScriptCommand& command) {
    if (!openViewportWindow()) return runner.Fail("the viewport window does not open");
    if (viewGetIDFromMvpID(mvpGetFocusIndex()) == 0) return runner.Fail("no viewport has the focus");
    HWND bar = ::GetDlgItem(mvpGetMDIWindow(), kImageBarId);
    HWND box = bar ? ::GetDlgItem(bar, kZoomBoxId) : nullptr;
    HWND edit = box ? ::GetWindow(box, GW_CHILD) : nullptr;
    if (!edit || !::IsWindowEnabled(box)) return runner.Fail("the zoom box is not there");
    ::SetFocus(edit);
    ::SetWindowText(box, command.args[0].c_str());
    ::PostMessage(edit, WM_KEYDOWN, VK_RETURN, 1);
    runner.Settle();
    runner.Out() << command.text << ": zoom " << mvpGetZoom(-1) << "\n";
    return true;
}

std::string checkLoad(const ScriptCommand& command) {
    return parseScriptNumber(command.args[1], 1, 254) ? std::string() : "the buffer must be 1 to 254";
}

bool runLoad(ScriptRunner& runner, const ScriptCommand& command) {
    if (!openViewportWindow()) return runner.Fail("the viewport window does not open");
    const WORD buffer = WORD(*parseScriptNumber(command.args[1], 1, 254));
    const std::string path = runner.Resolve(command.args[0]).string();
    if (!imgLoad(buffer, path.c_str())) return runner.Fail("cannot load " + path);
    // The views that show the buffer render the new image.
    bmpInvalidateView(buffer, KPX_INVALIDATE_ALL, 0);
    bmpUpdateView(buffer);
    runner.Settle();
    runner.Out() << command.text << ": buffer " << buffer << "\n";
    return true;
}

const bool kViewportVerbsRegistered = addScriptVerbs({
    {"grid", 2, 2, false, &checkGrid, &runGrid},
    {"focus", 1, 1, false, &checkFocus, &runFocus},
    {"zoom", 1, 1, false, &checkZoom, &runZoom},
    {"load", 2, 2, false, &checkLoad, &runLoad},
});

}  // namespace
}  // namespace host

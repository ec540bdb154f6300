// Script verb of the viewport window's full-screen display: `fullscreen
// PNG` shows the focused viewport's image full screen (command 4853), as
// the user sees it then pictures it to PNG and presses Escape, which ends
// the display. The display waits in its own message loop, so the picture
// and the key are given from inside it: when the display has painted (host
// event 14040).
#include <windows.h>

#include <hosa/commands.h>
#include <hosa/hooks.h>
#include <kpx/viewport_record.h>
#include <kpx/views.h>
#include <multiview/multiview.h>

#include <filesystem>

#include "full_screen_watch.h"
#include "script_runner.h"
#include "script_verbs.h"
#include "viewport_documents.h"

namespace host {
namespace {

constexpr UINT kViewImageCommand = 4853;
constexpr UINT kFullScreenPainted = 14040;
constexpr char kFullScreenClass[] = "ZYLVgaFull";

// What the display's paint hook saw, for the watch to report (one watch at
// a time: the display's loop does not nest).
struct FullScreenShot {
    HHOSAHOOK hook = nullptr;
    std::string path;
    bool shown = false;
    bool written = false;
    SIZE window{};
    RECT image{};
    double zoom = 0.0;
};
FullScreenShot shot;

LRESULT CALLBACK onFullScreenPainted(LPARAM argument) {
    const auto* record = reinterpret_cast<const KPXPAINTRECORD*>(argument);
    const HWND window = record != nullptr ? ::WindowFromDC(record->dc) : nullptr;
    char className[32] = "";
    if (window != nullptr) ::GetClassName(window, className, sizeof className);
    // Only the full-screen display's paint: viewports raise the event too.
    if (window != nullptr && std::string(className) == kFullScreenClass && !shot.shown) {
        shot.shown = true;
        RECT r{};
        ::GetWindowRect(window, &r);
        shot.window = SIZE{r.right - r.left, r.bottom - r.top};
        shot.image = record->image;
        shot.zoom = record->zoom;
        if (!shot.path.empty()) shot.written = winRenderWindowToImage(window, shot.path.c_str()) != FALSE;
        ::PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 1);
    }
    return menuCallNextHook(shot.hook, argument);
}

}  // namespace

FullScreenWatch::FullScreenWatch(std::string picturePath) {
    shot = FullScreenShot{};
    shot.path = std::move(picturePath);
    shot.hook = menuSetHook(kFullScreenPainted, &onFullScreenPainted);
}

FullScreenWatch::~FullScreenWatch() {
    if (shot.hook != nullptr) menuRemoveHook(shot.hook);
    shot.hook = nullptr;
}

bool FullScreenWatch::Watching() const { return shot.hook != nullptr; }
bool FullScreenWatch::Shown() const { return shot.shown; }
bool FullScreenWatch::Pictured() const { return shot.written; }
SIZE FullScreenWatch::Window() const { return shot.window; }
RECT FullScreenWatch::Image() const { return shot.image; }
double FullScreenWatch::Zoom() const { return shot.zoom; }

namespace {

bool runFullScreen(ScriptRunner& runner, const ScriptCommand& command) {
    if (!openViewportWindow()) return runner.Fail("the viewport window does not open");
    const std::filesystem::path path = runner.Resolve(command.args[0]);
    std::error_code ec;
    if (!std::filesystem::is_directory(path.parent_path(), ec))
        return runner.Fail("no such folder: " + path.parent_path().string());
    const int view = viewGetIDFromMvpID(mvpGetFocusIndex());
    if (view == 0) return runner.Fail("no viewport has the focus");
    runner.Settle();
    const double zoomBefore = viewGetZoom(view);
    const DWORD scrollBefore = viewGetScroll(view);
    tagHOSASENDCMD record{};
    record.nSize = sizeof record;
    record.nID = kViewImageCommand;
    record.hOwner = runner.App().MainFrame() ? runner.App().MainFrame()->m_hWnd : nullptr;
    LRESULT result = 0;
    bool pictured = false;
    SIZE window{};
    RECT image{};
    double zoom = 0.0;
    {
        FullScreenWatch watch(path.string());
        if (!watch.Watching()) return runner.Fail("the display's paint event is not there");
        result = HOSASendCommand(&record);
        pictured = watch.Pictured();
        window = watch.Window();
        image = watch.Image();
        zoom = watch.Zoom();
    }
    runner.Settle();
    if (result != 1) return runner.Fail("the full-screen display did not run");
    if (!pictured) return runner.Fail("cannot picture the full-screen display to " + path.string());
    if (::FindWindow(kFullScreenClass, nullptr) != nullptr) return runner.Fail("the full-screen display stays open");
    const bool restored = viewGetZoom(view) == zoomBefore && viewGetScroll(view) == scrollBefore;
    runner.Out() << command.text << ": " << window.cx << "x" << window.cy << ", image at " << image.left << ","
                 << image.top << " " << image.right - image.left + 1 << "x" << image.bottom - image.top + 1
                 << ", zoom " << zoom << "; zoom and scroll "
                 << (restored ? "restored" : "changed") << "\n";
    return restored || runner.Fail("the view's zoom or scroll changed");
}

const bool kFullScreenVerbsRegistered = addScriptVerbs({
    {"fullscreen", 1, 1, false, nullptr, &runFullScreen},
});

}  // namespace
}  // namespace host

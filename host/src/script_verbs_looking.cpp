// Script verbs that look at the workbench: render and bars.
#include <windows.h>

#include "host_bars.h"
#include "script_runner.h"
#include "script_verbs.h"

namespace host {
namespace {
namespace fs = std::filesystem;

// Writes pictures of windows to files and describes in text what is on screen. Both verbs let the
// runner settle before they look. With one argument, render draws the main frame and lists the
// menu bar and document windows at positions measured from the frame's top-left corner, so they
// can be read as points in the picture; with a second argument it draws the window with that
// caption. Rendered is told of a window only after its picture was written.
std::string withoutMnemonics(std::string text) {
    // After an erase, `at` points to the character that moved up, so the search goes on without
    // skipping one.
    for (size_t at = 0; (at = text.find('&', at)) != std::string::npos;) text.erase(at, 1);
    return text;
}

std::string menuBarText(HMENU bar) {
    std::string text;
    // A window without a menu passes null here and gets an empty text.
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        char item[128] = "";
        GetMenuString(bar, UINT(i), item, sizeof item, MF_BYPOSITION);
        text += (i ? " | " : "") + withoutMnemonics(item);
    }
    return text;
}

// Carries the search through the single LPARAM of the enumeration. The caption is borrowed and
// must outlive the call, which it does because EnumWindows returns only when the search is over.
struct CaptionSearch {
    const std::string* caption;
    HWND found;
};

BOOL findShownCaption(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<CaptionSearch*>(param);
    char text[512] = "";
    ::GetWindowText(window, text, sizeof text);
    if (::IsWindowVisible(window) && *search->caption == text) {
        search->found = window;
        // FALSE ends the enumeration, so the first match wins when several windows share a
        // caption.
        return FALSE;
    }
    return TRUE;
}

// The shown top-level window with exactly that caption; null when none.
HWND shownWindowWithCaption(const std::string& caption) {
    CaptionSearch search{&caption, nullptr};
    ::EnumWindows(&findShownCaption, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool renderMainFrame(ScriptRunner& runner, const ScriptCommand& command, const fs::path& path) {
    CMDIFrameWnd* frame = runner.App().MainFrame();
    if (!frame) return runner.Fail("there is no main window");
    // Drawn before anything is printed, so a failed write leaves no partial listing.
    if (!winRenderWindowToImage(frame->m_hWnd, path.c_str())) return runner.Fail("cannot write " + path.string());
    runner.Rendered(frame->m_hWnd);

    // Where things are in the picture: window rectangles against the frame's.
    RECT outer{}, client{};
    // This rectangle is in screen coordinates, while the client one starts at 0,0; hence the
    // conversion of the client origin below.
    frame->GetWindowRect(&outer);
    frame->GetClientRect(&client);
    POINT clientOrigin{0, 0};
    ::ClientToScreen(frame->m_hWnd, &clientOrigin);
    // The menu bar sits directly above the client area. With the client area 50 below the frame's
    // top and a menu height of 20, it is printed at 30.
    const int menuHeight = ::GetSystemMetrics(SM_CYMENU);
    std::ostream& out = runner.Out();
    out << command.text << ": main frame " << outer.right - outer.left << "x" << outer.bottom - outer.top
        << ", menu bar \"" << menuBarText(::GetMenu(frame->m_hWnd)) << "\" at " << clientOrigin.x - outer.left << ","
        << clientOrigin.y - outer.top - menuHeight << " size " << client.right << "x" << menuHeight << "\n";
    for (const auto& [window, subDoc] : runner.Documents(false)) {
        RECT r{};
        ::GetWindowRect(window, &r);
        out << "  " << runner.Describe(window, subDoc) << " at " << r.left - outer.left << "," << r.top - outer.top
            << " size " << r.right - r.left << "x" << r.bottom - r.top << "\n";
    }
    return true;
}

bool runRender(ScriptRunner& runner, const ScriptCommand& command) {
    runner.Settle();
    const fs::path path = runner.Resolve(command.args[0]);
    std::error_code ec;
    // The error code overload keeps a file system error from throwing; it counts as a missing
    // folder.
    if (!fs::is_directory(path.parent_path(), ec)) return runner.Fail("no such folder: " + path.parent_path().string());
    if (command.args.size() == 1) return renderMainFrame(runner, command, path);

    const HWND window = shownWindowWithCaption(command.args[1]);
    if (!window) return runner.Fail("no window shows the caption \"" + command.args[1] + "\"");
    if (!winRenderWindowToImage(window, path.c_str())) return runner.Fail("cannot write " + path.string());
    runner.Rendered(window);
    RECT r{};
    ::GetWindowRect(window, &r);
    runner.Out() << command.text << ": window " << r.right - r.left << "x" << r.bottom - r.top << "\n";
    return true;
}

bool runBars(ScriptRunner& runner, const ScriptCommand&) {
    if (!runner.App().MainFrame()) return runner.Fail("there is no main window");
    runner.Settle();
    const std::vector<std::string> lines = describeBars();
    runner.Out() << "bars: " << lines.size() << (lines.size() == 1 ? " tool bar" : " tool bars") << "\n";
    for (const std::string& line : lines) runner.Out() << "  " << line << "\n";
    return true;
}

const bool kLookingVerbsRegistered = addScriptVerbs({
    {"render", 1, 2, true, nullptr, &runRender},
    {"bars", 0, 0, false, nullptr, &runBars},
});

}  // namespace
}  // namespace host

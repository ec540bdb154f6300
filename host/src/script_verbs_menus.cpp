// Script verbs of the menu bar: menus lists every item as a user finds it
// (its state as the menu shows it when it opens, its status-bar hint and
// its buttons) with the registered commands; choose picks an item as a
// click on it does and says what came of it.
#include <windows.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "afx/frame.h"
#include "full_screen_watch.h"
#include "hosa/host.h"
#include "host_bars.h"
#include "kpx/buffers.h"
#include "script_runner.h"
#include "script_verbs.h"
#include "zylmain/windowmodes.h"

namespace host {
namespace {

constexpr UINT kSeparatorOrPopup = 0xFFFFFFFF;

struct BarItem {
    std::string path;  // "Process > Automatic Threshold", without the mnemonics' '&'
    std::string text;  // as the menu shows it
    UINT id = 0;
    UINT state = 0;  // MF_GRAYED, MF_CHECKED
};

std::string itemText(HMENU menu, int position) {
    char text[256] = "";
    GetMenuString(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// "&Open...\tCtrl+O" as a path step: "Open...".
std::string pathStep(const std::string& text) {
    std::string step = text.substr(0, text.find('\t'));
    for (size_t at = 0; (at = step.find('&', at)) != std::string::npos;) step.erase(at, 1);
    return step;
}

// The items of a menu and its submenus, brought up to date as when each
// opens (the frame's handling of WM_INITMENUPOPUP).
void collectItems(CFrameWnd* frame, HMENU menu, const std::string& path, std::vector<BarItem>& items) {
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const std::string text = itemText(menu, i);
        const std::string here = path.empty() ? pathStep(text) : path + " > " + pathStep(text);
        if (HMENU popup = GetSubMenu(menu, i)) {
            collectItems(frame, popup, here, items);
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        if (id == 0 || id == kSeparatorOrPopup) continue;
        items.push_back({here, text, id, UINT(GetMenuState(menu, UINT(i), MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED))});
    }
}

std::vector<BarItem> barItems(CFrameWnd* frame) {
    std::vector<BarItem> items;
    HMENU bar = ::GetMenu(frame->m_hWnd);
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i)
        if (HMENU popup = GetSubMenu(bar, i)) collectItems(frame, popup, pathStep(itemText(bar, i)), items);
    return items;
}

std::string hintOf(CFrameWnd* frame, UINT id) {
    CString hint;
    frame->GetMessageString(id, hint);
    return hint.GetString();
}

std::string stateWords(UINT state) {
    std::string words = state & MF_GRAYED ? "greyed" : "enabled";
    if (state & MF_CHECKED) words += " checked";
    return words;
}

// The bars whose buttons send each command.
std::map<UINT, std::vector<UINT>> buttonBars() {
    std::map<UINT, std::vector<UINT>> bars;
    for (const hosa::RegisteredBar& bar : hosa::registeredBars())
        for (const tagHOSABUTTON& button : bar.buttons)
            if (button.nCommand) bars[button.nCommand].push_back(bar.barID);
    return bars;
}

bool runMenus(ScriptRunner& runner, const ScriptCommand& command) {
    CMDIFrameWnd* frame = runner.App().MainFrame();
    if (!frame) return runner.Fail("there is no main window");
    runner.Settle();
    const std::vector<BarItem> items = barItems(frame);
    const auto buttons = buttonBars();
    std::ostream& out = runner.Out();
    out << command.text << ": " << items.size() << " items\n";
    for (const BarItem& item : items) {
        out << "  menu " << item.path << " = " << item.id << " \"" << item.text << "\" " << stateWords(item.state)
            << ", hint \"" << hintOf(frame, item.id) << "\"";
        if (auto bars = buttons.find(item.id); bars != buttons.end())
            for (UINT bar : bars->second) out << ", button " << bar;
        out << "\n";
    }
    for (const auto& [id, bars] : buttons)
        for (UINT bar : bars) out << "  button " << bar << " = " << id << ", hint \"" << hintOf(frame, id) << "\"\n";
    for (const hosa::RegisteredCommand& registered : hosa::registeredCommands()) {
        const UINT id = registered.row.nID;
        out << "  command " << id << (hosa::labelKind(id) == HOSALABEL_NOTOFFERED ? " not offered" : "");
        // An entry of a dynamic menu shows while it has a label, in the
        // place of the menu's first entry.
        for (const tagHOSADYNMENU& dynamic : hosa::registeredDynMenus())
            if (id > dynamic.nFirstID && id - dynamic.nFirstID < dynamic.nCount)
                out << " in the list of " << dynamic.nFirstID;
        out << "\n";
    }
    return true;
}

// ---- choose ------------------------------------------------------------------------

BOOL collectShownWindow(HWND window, LPARAM list) {
    if (!::IsWindowVisible(window)) return TRUE;
    char caption[256] = "";
    ::GetWindowText(window, caption, sizeof caption);
    reinterpret_cast<std::vector<std::string>*>(list)->push_back(caption);
    return TRUE;
}

// A fingerprint of the image buffer's pixels.
std::string pixelsOf(WORD buffer) {
    WORD width = 0, height = 0;
    const int bytes = bmpGetDimension(buffer, &width, &height);
    std::vector<BYTE> row(size_t(width) * size_t(bytes > 0 ? bytes : 1));
    uint64_t hash = 1469598103934665603u;
    for (int y = 0; y < height; ++y) {
        if (!bmpReadRow(buffer, 0, y, width, row.data(), 0)) break;
        for (BYTE b : row) hash = (hash ^ b) * 1099511628211u;
    }
    std::ostringstream text;
    text << "type " << bmpGetType(buffer) << ", " << width << "x" << height << "x" << bytes << ", pixels " << std::hex
         << hash;
    return text.str();
}

// A fingerprint of the main window's picture (what the windows show, such
// as the records of a database window).
std::string pictureOf(HWND window) {
    const std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("orvantix-choose-" + std::to_string(::getpid()) + ".png");
    if (!winRenderWindowToImage(window, png.c_str())) return "none";
    std::ifstream file(png, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::error_code ec;
    std::filesystem::remove(png, ec);
    std::ostringstream text;
    text << std::hex << std::hash<std::string>{}(bytes);
    return text.str();
}

// The clipboard's image with its size, so that another image put there
// shows as a change.
std::string clipboardImage() {
    std::string text = "an image";
    if (!::OpenClipboard(nullptr)) return text;
    if (auto dib = static_cast<HGLOBAL>(::GetClipboardData(CF_DIB))) {
        if (auto header = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(dib))) {
            text += " of " + std::to_string(header->biWidth) + " x " + std::to_string(std::abs(header->biHeight)) +
                    " pixels";
            ::GlobalUnlock(dib);
        }
    }
    ::CloseClipboard();
    return text;
}

// What a user can see change: documents and their windows, shown windows,
// images, the window modes, the bars, the item's check mark, the main
// window's picture and what the clipboard holds.
std::map<std::string, std::string> stateOf(ScriptRunner& runner, CFrameWnd* frame, UINT id) {
    std::map<std::string, std::string> state;
    for (const auto& [window, subDoc] : runner.Documents()) {
        RECT r{};
        ::GetWindowRect(window, &r);
        std::ostringstream place;
        place << r.left << "," << r.top << " " << r.right - r.left << "x" << r.bottom - r.top
              << (::IsIconic(window) ? " minimised" : "") << (::IsWindowVisible(window) ? "" : " hidden");
        state["document " + runner.Describe(window, subDoc)] = place.str();
    }
    std::vector<std::string> shown;
    ::EnumWindows(&collectShownWindow, reinterpret_cast<LPARAM>(&shown));
    for (const std::string& caption : shown) state["window \"" + caption + "\""] = "shown";
    for (WORD buffer = 0; buffer < 255; ++buffer)
        if (bmpGetType(buffer) != 0) state["image buffer " + std::to_string(buffer)] = pixelsOf(buffer);
    state["full screen"] = appIsFullScreen() ? "on" : "off";
    state["top-most"] = appIsTopMost() ? "on" : "off";
    state["always on top"] = ::GetWindowLong(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST ? "on" : "off";
    for (const std::string& bar : describeBars()) state["bar " + bar.substr(0, bar.find(' '))] = bar;
    for (const BarItem& item : barItems(frame))
        if (item.id == id) state["check mark"] = item.state & MF_CHECKED ? "on" : "off";
    state["picture of the main window"] = pictureOf(frame->m_hWnd);
    state["clipboard"] = ::IsClipboardFormatAvailable(CF_DIB)    ? clipboardImage()
                         : ::IsClipboardFormatAvailable(CF_TEXT) ? "a text"
                         : ::CountClipboardFormats() > 0         ? "data"
                                                                 : "empty";
    return state;
}

void reportChanges(std::ostream& out, const std::map<std::string, std::string>& before,
                   const std::map<std::string, std::string>& after) {
    for (const auto& [key, value] : after) {
        auto was = before.find(key);
        if (was == before.end())
            out << "  changed: " << key << " now " << value << "\n";
        else if (was->second != value)
            out << "  changed: " << key << " from " << was->second << " to " << value << "\n";
    }
    for (const auto& [key, value] : before)
        if (!after.count(key)) out << "  changed: " << key << " gone (was " << value << ")\n";
}

bool runChoose(ScriptRunner& runner, const ScriptCommand& command) {
    CMDIFrameWnd* frame = runner.App().MainFrame();
    if (!frame) return runner.Fail("there is no main window");
    // Nothing is taken off the queue before the item runs: mouse input
    // queued with viewmouse waits there for the tool the item starts.
    const std::string& wanted = command.args[0];
    const std::vector<BarItem> items = barItems(frame);
    const BarItem* chosen = nullptr;
    for (const BarItem& item : items)
        if (item.path == wanted || std::to_string(item.id) == wanted) chosen = &item;
    if (!chosen) return runner.Fail("the menu bar has no item \"" + wanted + "\"");
    if (chosen->state & MF_GRAYED)
        return runner.Fail("\"" + chosen->path + "\" is greyed: " + hintOf(frame, chosen->id));
    const BarItem item = *chosen;
    const auto before = stateOf(runner, frame, item.id);
    runner.Out() << command.text << ": " << item.path << " (" << item.id << ")\n";
    // As a click on the item: the command from a menu, to the main window.
    // A full-screen display it opens is looked at and ended with Escape.
    bool fullScreen = false;
    {
        FullScreenWatch watch;
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
        fullScreen = watch.Shown();
    }
    if (!runner.Settle()) return true;  // the item ended the application
    if (fullScreen) runner.Out() << "  changed: full-screen display shown, ended with Escape\n";
    reportChanges(runner.Out(), before, stateOf(runner, frame, item.id));
    return true;
}

const bool kMenuVerbsRegistered = addScriptVerbs({
    {"menus", 0, 0, false, nullptr, &runMenus},
    {"choose", 1, 1, false, nullptr, &runChoose},
});

}  // namespace
}  // namespace host

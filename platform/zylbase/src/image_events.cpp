#include "zylbase/image_events.h"

#include <cstring>
#include <string>

#include "hosa/file_events.h"
#include "hosa/hooks.h"
#include "image_file_event.h"
#include "image_formats.h"
#include "manager_actions.h"
#include "manager_link.h"
#include "kpx/buffers.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"
#include "zylutil/system.h"

namespace zylbase_image_events {

// Images loaded as documents are marked as not to be saved back to their
// files while this is on.
bool g_invalidFileNames = false;

constexpr UINT kImageChanged = 14033;
constexpr UINT kManagerNotify = 0x502;
constexpr const char* kManagerWindowClass = "OrvBaseManagerWindow";

void setActive(WORD buffer) {
    setManagerCurrentImage(buffer);
    opSetDisplay(buffer);
}

void assignOperand(WORD role, WORD buffer) {
    if (auto setItem = managerFunction<void (*)(WORD, WORD, WORD)>("tbSetItem")) setItem(1, role, buffer);
    switch (role) {
    case 1: opSetSource(buffer); break;
    case 2: opSetSource2(buffer); break;
    case 3: opSetDest(buffer); break;
    default: break;
    }
}

// What the manager's lists ask (message 0x502); `owner` owns the warnings.
LRESULT handleManagerNotification(HWND owner, WPARAM wParam, LPARAM lParam) {
    const WORD item = static_cast<WORD>(static_cast<DWORD>(lParam) >> 16);
    const WORD low = static_cast<WORD>(lParam & 0xFFFF);
    switch (wParam) {
    case 1010:
        if (low == 1) setActive(item);
        return 0;
    case 1015:
        if (low == 5) assignOperand(static_cast<WORD>(item & 0xFF), static_cast<WORD>(item >> 8));
        return 0;
    case 1000:
        // An item dropped on the trash icon, or a click on it.
        if (low == 5) deleteWithQuestion(owner, item);
        if (low == WM_LBUTTONUP) deleteWithQuestion(owner, currentBuffer());
        return 0;
    case 1001:
        // The view icon shows the dropped or the current buffer.
        if (low == 5) showInImageWindow(item);
        if (low == WM_LBUTTONUP) showInImageWindow(currentBuffer());
        return 0;
    case 1002:
        // The copy icon copies the dropped or the current buffer into a free one.
        if (low == 5) duplicateIntoFreeBuffer(item);
        if (low == WM_LBUTTONUP) duplicateIntoFreeBuffer(currentBuffer());
        return 0;
    case 1281:
        showInformation(owner, static_cast<WORD>(lParam));
        return 0;
    default: return 0;
    }
}

LRESULT CALLBACK managerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kManagerNotify) return ::DefWindowProc(window, message, wParam, lParam);
    return handleManagerNotification(::GetActiveWindow(), wParam, lParam);
}

}  // namespace zylbase_image_events

extern "C" void imgRaiseChanged(WORD buffer, DWORD flags) {
    DWORD_PTR record[8] = {0, 1, 0, buffer, flags, 0, 0, 0};
    menuCallFirstHook(zylbase_image_events::kImageChanged, reinterpret_cast<LPARAM>(record));
}

extern "C" HWND baseGetManagerWindow(void) {
    static HWND window = nullptr;
    if (::IsWindow(window)) return window;
    WNDCLASS wc{};
    wc.lpfnWndProc = &zylbase_image_events::managerWindowProc;
    wc.lpszClassName = zylbase_image_events::kManagerWindowClass;
    ::RegisterClass(&wc);
    window = ::CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    return window;
}

extern "C" LRESULT ImgCardHandleToolbarMessage(HWND window, WPARAM wParam, LPARAM lParam) {
    return zylbase_image_events::handleManagerNotification(window, wParam, lParam);
}

extern "C" BOOL docIsImageFile(LPCSTR path, int, DWORD) {
    return zylbase_image_formats::formatOfFileName(path) || zylbase_image_formats::isDicomFile(path) ? TRUE : FALSE;
}

extern "C" BOOL imgSetInvalidFileNameMode(BOOL on) {
    const BOOL previous = zylbase_image_events::g_invalidFileNames ? TRUE : FALSE;
    zylbase_image_events::g_invalidFileNames = on != FALSE;
    return previous;
}

extern "C" BOOL imgLoadTitled(WORD buffer, LPCSTR path) {
    if (!path || !zylbase::loadImageFile(buffer, path)) return FALSE;
    // The buffer now shows that file: saving and workspaces find it there.
    char longPath[MAX_PATH];
    const std::string full = sysCvtToLongFileName(path, longPath, MAX_PATH) ? longPath : path;
    imgSetFileName(buffer, full.c_str());
    imgSetInvalidPath(buffer, zylbase_image_events::g_invalidFileNames ? TRUE : FALSE);
    const size_t slash = full.find_last_of("/\\");
    // The load announces size and kind, the title announces itself.
    imgSetPropStr(buffer, 1, full.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    zylbase::announceImageFile(buffer, full.c_str(), IMAGEFILE_LOADED);
    return TRUE;
}

extern "C" WORD imgLoadIntoFreeBuffer(LPCSTR path) {
    const WORD buffer = path ? imgGetFirstFree() : KPX_NO_BUFFER;
    if (path && buffer == KPX_NO_BUFFER) imgSetFileProblem("every image buffer holds an image");
    return buffer != KPX_NO_BUFFER && imgLoadTitled(buffer, path) ? buffer : KPX_NO_BUFFER;
}

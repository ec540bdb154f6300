// Information texts that demonstrations show over the bottom of the main
// frame.
#include <afx/winapp.h>
#include <afx/wnd.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <zylbase/application.h>
#include <zylmain/documents.h>
#include <zylutil/messages.h>

#include <cstdio>
#include <string>

namespace {

constexpr UINT kInfoTextSize = 260;
constexpr UINT kInfoIdTextSize = 1024;

// The information rectangle, computed at the first call that finds the
// main frame and kept for the process.
const RECT* infoRect() {
    static RECT rect{};
    static bool computed = false;
    if (!computed) computed = bmpxCalcDemoInfoRect(&rect) != 0;
    return &rect;
}

// The text of a resource, up to its end or its first zero byte; false when
// it cannot be had. Without an instance or type, `name` itself is the text.
bool resourceText(HINSTANCE instance, LPCSTR type, LPCSTR name, std::string& text) {
    if (!instance || !type) {
        if (!name || IS_INTRESOURCE(name)) return false;
        text = name;
        return true;
    }
    HRSRC found = name ? FindResource(instance, name, type) : nullptr;
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const auto* bytes = static_cast<const char*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes) return false;
    const std::string whole(bytes, SizeofResource(instance, found));
    text = whole.substr(0, whole.find('\0'));
    return true;
}

// A text given by id: converted into a global block for the time it shows.
int showIdText(HINSTANCE instance, LPCSTR id, LPCSTR caption, DWORD value1, DWORD value2, LPCSTR buttonText) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kInfoIdTextSize);
    auto* text = static_cast<LPSTR>(block ? GlobalLock(block) : nullptr);
    if (!text) {
        if (block) GlobalFree(block);
        OutOfMemoryError();
        return 0;
    }
    int answer = 0;
    if (bmpxConvertResourceString(instance, id, text, kInfoIdTextSize))
        answer = dlgShowMessage(text, reinterpret_cast<LPCSTR>(-1), -1, caption, value1, value2, buttonText,
                                infoRect());
    GlobalUnlock(block);
    GlobalFree(block);
    return answer;
}

}  // namespace

extern "C" {

DWORD bmpxCalcDemoInfoRect(RECT* rect) {
    CWnd* frame = AfxGetMainWnd();
    if (!frame || !frame->m_hWnd) return 0;
    RECT screen{};
    ::GetWindowRect(frame->m_hWnd, &screen);
    const LONG width = screen.right - screen.left;
    const LONG height = screen.bottom - screen.top;
    POINT corners[2] = {{screen.left + width / 6, screen.bottom - height / 6},
                        {screen.right - width / 6, screen.bottom}};
    ::ScreenToClient(frame->m_hWnd, &corners[0]);
    ::ScreenToClient(frame->m_hWnd, &corners[1]);
    if (rect) *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return 1;
}

int bmpxShowInfoText(HINSTANCE instance, LPCSTR type, LPCSTR name, LPCSTR text, BOOL fromResource, LPCSTR caption,
                     DWORD value1, DWORD value2, LPCSTR buttonText) {
    char captionText[kInfoTextSize] = "";
    if (caption) bmpxConvertResourceString(instance, caption, captionText, kInfoTextSize);
    if (!captionText[0]) {
        const LPCSTR application = appGetName();
        std::snprintf(captionText, sizeof captionText, "%s", application ? application : "");
    }
    char button[kInfoTextSize] = "";
    const LPCSTR shownButton =
        buttonText && bmpxConvertResourceString(instance, buttonText, button, kInfoTextSize) ? button : nullptr;
    if (!fromResource) {
        if (text && !IS_INTRESOURCE(text))
            return dlgShowMessage(text, reinterpret_cast<LPCSTR>(-1), -1, captionText, value1, value2, shownButton,
                                  infoRect());
        return showIdText(instance, text, captionText, value1, value2, shownButton);
    }
    char heading[kInfoTextSize];
    std::string data;
    if (!bmpxConvertResourceString(instance, text, heading, kInfoTextSize) || !resourceText(instance, type, name, data))
        return 0;
    return dlgShowMessage(data.c_str(), heading, int(appGetLanguage() & 0xFFFF), captionText, value1, value2,
                          shownButton, infoRect());
}

DWORD bmpxRestoreImageForDemo(void) {
    if (viewGetMonitor(0) == 2) return 0;
    HWND image = docGetActiveImage();
    if (image && ::IsIconic(image)) docRestore(image);
    return 1;
}

}  // extern "C"

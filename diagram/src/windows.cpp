// Diagram windows: the library's start and end, the chart server's
// connection, new windows through the host's callback with their graph,
// the window procedure and the selected window.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>

#include <afx/winapp.h>
#include <afx/wnd.h>
#include <chart/chart.h>
#include <hosa/hooks.h>
#include <hosa/option_events.h>
#include <zylbase/application.h>
#include <zylmain/documents.h>
#include <zylmain/zylmdi.h>
#include <zylutil/palette16.h>

#include "../res/resource.h"
#include "objects.h"
#include "options.h"
#include "record.h"

namespace dgm {
namespace {

// Lies in the private range above WM_USER, apart from the system's messages. createGraph hands it
// to chartNotify and dgmWindowProc handles it.
constexpr UINT kServerNotification = 0x401;
// Window extra bytes: two, then the record's address.
constexpr int kRecordSlot = 2;
// Must cover the slot's offset plus a whole pointer, or SetWindowLongPtr fails and the window has
// no record.
constexpr int kExtraBytes = kRecordSlot + int(sizeof(LONG_PTR));

// Records whose window has not been destroyed yet: a window that fails
// after its creation message has already freed its record.
std::set<Record*>& liveRecords() {
    // Allocated once and never freed, so the set is still valid for a window destroyed while the
    // process shuts down.
    static auto* records = new std::set<Record*>;
    return *records;
}

HHOSAHOOK g_optionSheetHook = nullptr;
HHOSAHOOK g_optionCommandHook = nullptr;

bool registerWindowClass() {
    WNDCLASS existing{};
    // The class outlives dgmExit, so a later dgmInit finds it here; registering it a second time
    // would fail.
    if (GetClassInfo(shared().instance, "Diagram", &existing)) return true;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = AfxWndProc;
    wc.cbWndExtra = kExtraBytes;
    wc.hInstance = shared().instance;
    wc.hIcon = LoadIcon(shared().instance, MAKEINTRESOURCE(IDI_DIAGRAM));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Diagram";
    return RegisterClass(&wc) != 0;
}

// Both extents of a size at least 100.
SIZE atLeast100(SIZE size) { return SIZE{std::max<LONG>(size.cx, 100), std::max<LONG>(size.cy, 100)}; }

// The next cascade rectangle in the MDI client area: left, top, width, height.
void cascadeRect(HWND client, INT rect[4]) {
    // The minimum of 100 also keeps the divisions below away from zero.
    const SIZE screen = atLeast100(SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    RECT area{0, 0, 100, 100};
    if (client) GetClientRect(client, &area);
    const SIZE room = atLeast100(SIZE{area.right - area.left, area.bottom - area.top});
    LONG width = room.cx;
    // The window gets the screen's proportions, fitted into the client area, then two thirds of
    // that. A 1920 x 1080 screen and a 1200 x 600 area give 1200 x 675, which is too high, so 1066
    // x 600 and finally 710 x 400.
    LONG height = width * screen.cy / screen.cx;
    if (height > room.cy + 1) {
        height = room.cy;
        width = std::min<LONG>(height * screen.cx / screen.cy, room.cx);
    }
    width = width * 2 / 3;
    height = height * 2 / 3;
    Shared& s = shared();
    // The position is shared by all diagram windows and advances on every call; it returns to the
    // corner when the new window would cross the right or bottom edge.
    s.cascadeX += s.cascadeStep;
    s.cascadeY += s.cascadeStep;
    if (s.cascadeX + width + area.left > area.right || s.cascadeY + height + area.top > area.bottom)
        s.cascadeX = s.cascadeY = 0;
    rect[0] = s.cascadeX;
    rect[1] = s.cascadeY;
    rect[2] = width;
    rect[3] = height;
}

HWND mdiClientOfMainWindow() {
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return nullptr;
    return static_cast<CMDIFrameWnd*>(main)->m_hWndMDIClient;
}

// The chart-server graph of a new window; false leaves the record without one.
bool createGraph(HWND window, Record& record) {
    char title[260] = "";
    GetWindowText(window, title, sizeof title);
    const int page = chartOpenPage(window, 1.0, 1000.0, 268, 3, title);
    if (page < 0) return false;
    const int graph = chartCreateGraph(window, 0, 0, 0, 0, page);
    if (graph < 0) return false;
    // The record is filled in after both server calls have succeeded, so a failure leaves
    // graphReady unset and selectGraph refuses the record.
    record.graph = graph;
    chartSelect(graph, 0);
    record.pageWidth = chartPageWidth();
    record.pageHeight = chartPageHeight();
    record.graphWindow = chartGraphWindow(graph);
    record.currentObject = 0;
    record.graphReady = 1;
    // Comes last so that the record is complete when notifications reach dgmWindowProc.
    chartNotify(window, kServerNotification, 3);
    return true;
}

void deleteGraph(Record& record) {
    // Works for a record whose graph was never created as well; the fields are reset in either
    // case.
    if (record.graphReady) chartDeleteGraph(record.graph);
    record.graph = -1;
    record.graphWindow = nullptr;
    record.currentObject = -1;
    record.graphReady = 0;
}

LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // FromHandlePermanent finds existing MFC objects and makes no temporary ones. Whatever does
    // not belong to a CZylMDI object, and the creation and final messages, go to DefMDIChildProc,
    // which MDI children need as their default procedure.
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (object && IsWindow(window) && message != WM_CREATE && message != WM_NCDESTROY && object->IsKindOf(RUNTIME_CLASS(CZylMDI)))
        return static_cast<CZylMDI*>(object)->CallBaseWindowProc(message, wParam, lParam);
    return DefMDIChildProc(window, message, wParam, lParam);
}

}  // namespace

bool selectGraph(Record& record) {
    return record.graphReady && chartSelect(record.graph, record.currentObject) == 0;
}

}  // namespace dgm

namespace dgm {
extern "C" {

int dgmInit(DGMCREATEWINDOWPROC callback) {
    Shared& s = shared();
    // The hooks are set before the callback is checked, so a call without one returns 0 but leaves
    // them installed. Repeated calls keep the existing handles.
    if (!g_optionSheetHook) g_optionSheetHook = menuSetHook(MH_OPTIONSHEET, &onOptionSheet);
    if (!g_optionCommandHook) g_optionCommandHook = menuSetHook(MH_OPTIONCOMMAND, &onOptionCommand);
    setOptionHooks(g_optionSheetHook, g_optionCommandHook);
    if (!callback) return 0;
    s.createWindow = callback;
    s.language = appGetLanguage() & 0xFFFF;
    if (!registerWindowClass()) return 0;
    utlRegisterPalette16();
    setDefaultOptions();
    readOptionLine();
    return 1;
}

void dgmExit(void) {
    Shared& s = shared();
    // The server is closed if dgmCheckServer opened it. Clearing the flag and the callback puts
    // the library back into its unstarted state: dgmCreateWindow returns null until dgmInit is
    // called again.
    if (s.serverStarted) {
        chartClose();
        s.serverStarted = 0;
    }
    if (g_optionSheetHook) menuRemoveHook(g_optionSheetHook);
    if (g_optionCommandHook) menuRemoveHook(g_optionCommandHook);
    g_optionSheetHook = g_optionCommandHook = nullptr;
    setOptionHooks(nullptr, nullptr);
    s.createWindow = nullptr;
}

int dgmCheckServer(void) {
    Shared& s = shared();
    // The server is opened at the first need. A failure leaves the flag at 0, so the next call
    // tries again.
    if (s.serverStarted) return 1;
    // The server runs in this process: nothing to start in another folder
    // and no windows of another program to hide.
    if (chartOpen("", "HC") != 0) {
        message(nullptr, IDS_NO_SERVER, nullptr, MB_OK | MB_ICONSTOP);
        return 0;
    }
    s.serverStarted = 1;
    return 1;
}

// The new record belongs to this function until the window's creation message stores it; from then
// on WM_DESTROY frees it. A null name gives a numbered title.
HWND dgmCreateWindow(LPCSTR name) {
    Shared& s = shared();
    if (!s.createWindow || !dgmCheckServer()) return nullptr;
    Record* record = new (std::nothrow) Record;
    if (!record) {
        message(nullptr, IDS_NO_MEMORY, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    std::string title;
    if (name) {
        // At most 259 characters, so the title with its terminating zero fits the 260-byte buffer
        // in createGraph.
        title.assign(name, std::min<size_t>(std::strlen(name), 259));
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%u", unsigned(s.untitledNumber));
        title = languageString(IDS_UNTITLED) + number;
    }
    record->path = title;
    // Must be entered before the callback runs, because the window may be created and destroyed
    // within that call; the entry then tells whether the record still has to be deleted here.
    liveRecords().insert(record);

    RECT initial{};
    const bool hasInitial = docGetInitialRectScaled(DOCTYPE_DIAGRAM, &initial) != FALSE;
    if (hasInitial) docSetInitialRect(DOCTYPE_DIAGRAM, nullptr, nullptr, 0);
    INT rect[4];
    cascadeRect(mdiClientOfMainWindow(), rect);

    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_OVERLAPPEDWINDOW;
    const tagDOCLOADCONTEXT* context = docLoadGetContext();
    bool showLater = false;
    if (!context || context->dwFlags == 0) {
        style |= WS_VISIBLE;
        // With an initial rectangle the window stays hidden until it has been moved there, or it
        // would first appear at its cascade position.
        if (hasInitial) {
            style &= ~WS_VISIBLE;
            showLater = true;
        }
    }
    // Asked before the new window exists, since creating it can change which window is active and
    // maximised.
    HWND previous = docGetActive(nullptr);
    const bool previousMaximised = previous && IsZoomed(previous);

    HWND window = s.createWindow("Diagram", title.c_str(), style, rect, record, DOCTYPE_DIAGRAM);
    if (!window) {
        // A window that got as far as its creation message freed the record itself.
        if (liveRecords().erase(record)) delete record;
        return nullptr;
    }
    RECT outer{};
    GetWindowRect(window, &outer);
    POINT clientTop{0, 0};
    ClientToScreen(window, &clientTop);
    // The height of the frame and caption becomes the next cascade offset, so the following window
    // leaves this title visible. An outer top of 100 and a client top of 130 give 30.
    s.cascadeStep = clientTop.y - outer.top;
    // Counted after success, so a failed attempt uses up no number; windows with a given name
    // count too.
    ++s.untitledNumber;
    dgmSelectWindow(window);
    // A failure here does not close the window: it stays open without a graph.
    createGraph(window, *record);

    // Follows createGraph so that the WM_SIZE caused by the move finds the graph window and
    // resizes it. The rectangle holds edges, unlike rect above, which holds width and height.
    if (hasInitial) {
        SetWindowPos(window, nullptr, initial.left, initial.top, initial.right - initial.left,
                     initial.bottom - initial.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (previousMaximised) ShowWindow(window, SW_MAXIMIZE);
    if (showLater) {
        ShowWindow(window, SW_SHOW);
        docSetActive(window, 0);
    }
    if (tagDOCLOADCONTEXT* load = docLoadGetContext()) load->result = reinterpret_cast<UINT_PTR>(window);
    return window;
}

LRESULT dgmWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // lParam is stored as it is, so the creation message must carry the record's address
            // there and not the CREATESTRUCT that Windows normally passes.
            SetWindowLongPtr(window, kRecordSlot, lParam);
            break;
        case WM_DESTROY:
            if (Record* record = recordOf(window)) {
                // The slot is emptied first, so messages that arrive while the graph is being
                // deleted find no record. Taking the record out of the live set keeps
                // dgmCreateWindow from deleting it again.
                SetWindowLongPtr(window, kRecordSlot, 0);
                deleteGraph(*record);
                liveRecords().erase(record);
                delete record;  // its matrix and objects go with it
            }
            if (shared().selected == window) shared().selected = nullptr;
            break;
        case WM_SIZE:
            // Sizes also arrive during creation, before there is a graph window. The message still
            // goes on to passOn, because DefMDIChildProc needs it for MDI handling.
            if (Record* record = recordOf(window); record && IsWindow(record->graphWindow)) {
                MoveWindow(record->graphWindow, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
                InvalidateRect(record->graphWindow, nullptr, FALSE);
            }
            break;
        case WM_SETFOCUS:
            dgmSelectWindow(window);
            InvalidateRect(window, nullptr, FALSE);
            break;
        case WM_CLOSE:
            // Returning here keeps the window open; otherwise the default handling goes on to
            // destroy it.
            if (!docSaveModified(window, 0)) return 0;
            break;
        // Reports the background as erased, so the class's white brush is not painted before the
        // graph and resizing flickers less.
        case WM_ERASEBKGND: return 1;
        case kServerNotification: {
            Record* record = recordOf(window);
            if (wParam != 2 || !record) return 0;
            // A notification with this bit stores the cursor position; the first one without it
            // posts a single WM_RBUTTONDOWN for that stored position, even if the pointer has
            // moved since. Clearing the flag prevents repeats.
            if (lParam & 4) {
                POINT at{};
                GetCursorPos(&at);
                ScreenToClient(window, &at);
                record->rightClickAt = at;
                record->rightClick = true;
            } else if (record->rightClick) {
                PostMessage(window, WM_RBUTTONDOWN, MK_RBUTTON,
                            MAKELPARAM(record->rightClickAt.x, record->rightClickAt.y));
                record->rightClick = false;
            }
            return 0;
        }
        default: break;
    }
    return passOn(window, message, wParam, lParam);
}

int dgmSelectWindow(HWND window) {
    // A refused window leaves the earlier selection unchanged. The record test excludes windows
    // before their creation message and after WM_DESTROY.
    if (!IsWindow(window) || docGetType(window) != DOCTYPE_DIAGRAM || !recordOf(window)) return 0;
    shared().selected = window;
    return 1;
}

HWND dgmGetSelWindow(void) {
    Shared& s = shared();
    // Drops a handle whose window has gone, so callers get a window that exists or null.
    if (s.selected && !IsWindow(s.selected)) s.selected = nullptr;
    return s.selected;
}

WORD dgmGetVersion(void) { return 4; }

}  // extern "C"
}  // namespace dgm

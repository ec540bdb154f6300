// The twelve commands of the library: their texts for the host, their
// state answers, what they do, and the macro lines they record.
#include "mvp_internal.h"

#include <afx/winapp.h>
#include <hosa/arguments.h>
#include <hosa/bars.h>
#include <hosa/commands.h>
#include <hosa/module_calls.h>
#include <kpx/buffers.h>
#include <kpx/camera.h>
#include <kpx/monitors.h>
#include <kpx/views.h>
#include <zylbase/application.h>
#include <zylutil/macro_recording.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace mvp {

namespace {

// The limits bound the zoom steps, and the lower one also ends the retries in applyZoom. A zoom of
// 0 lies outside them and stands for automatic zoom.
constexpr double kMinimumZoom = 0.01;
constexpr double kMaximumZoom = 64.0;
constexpr UINT kStringSingleView = 110;
constexpr UINT kStringTileView = 111;
constexpr UINT kStringNoMemory = 300;
enum : UINT {
    MACRO_SETORIGIN = 25100,
    MACRO_VIEWIMAGE = 25101,
    MACRO_ZOOMAUTO = 25102,
    MACRO_ZOOMIN = 25104,
    MACRO_ZOOMOUT = 25105,
    MACRO_SETZOOM = 25106,
    MACRO_ADJUSTZOOM = 25107,
    MACRO_SINGLEVIEW = 25108,
    MACRO_TILEVIEW = 25109,
};
// The value a macro call passes for an omitted argument of the origin and
// full-image commands.
constexpr LONG_PTR kOmittedViewArgument = LONG_PTR(INT32_MIN);

// The hourglass for the duration of a scope.
class WaitCursorScope {
public:
    WaitCursorScope() {
        if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
    }
    ~WaitCursorScope() {
        if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
    }
    // The count goes up once and down once per object; a copy would lower it a second time in its
    // destructor.
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

bool stateQuery(const tagHOSACMD* command) { return (command->nFlags & HOSACMD_QUERYSTATE) != 0; }
bool fromContextMenu(const tagHOSACMD* command) { return (command->nFlags & HOSACMD_CONTEXTMENU) != 0; }

bool holdsImage(WORD buffer) { return bmpGetType(buffer) != 0; }

// The first macro argument: -1 when the call carried none.
LONG_PTR firstArgument(const tagHOSACMD* command, LONG_PTR omitted) {
    // An argument that cannot be read as an integer counts as omitted too. The caller chooses the
    // fallback: -1 in resolveTarget, kOmittedViewArgument in ownViewportWindow.
    LONG_PTR value = omitted;
    if (HOSAGetArgCount(command) > 0 && !HOSAGetArgInt(command, 0, &value)) value = omitted;
    return value;
}

// With several set, id stays 0 and targetViews finds the views. fromFocus makes the macro line
// carry 0 in place of the view's number, and ownBar means the click came from the image bar.
struct Target {
    int id = 0;  // engine view or monitor; 0 none
    bool fromFocus = false;
    bool several = false;
    bool ownBar = false;
};

// The view or monitor a command acts on.
Target resolveTarget(const tagHOSACMD* command, bool wantMonitor) {
    Target t;
    // The sources are tried in order: macro argument, several selected views, the bar that holds
    // the button, the viewport whose menu is open, and last the focus. The first that applies
    // wins, so a macro call does not depend on the selection.
    if (command->pArgs != nullptr) {
        const LONG_PTR argument = firstArgument(command, -1);
        if (wantMonitor) {
            t.id = argument == -1 ? monGetFocus() : int(argument);
            if (t.id != 1 && t.id != 2) t.id = 0;
        } else {
            t.id = argument == -1 ? viewGetFocus() : int(argument);
            if (!viewIsValid(t.id)) t.id = 0;
        }
        return t;
    }
    // A context menu belongs to one viewport, so the selection is ignored for it.
    if (!fromContextMenu(command) && monGetSelCount(1) > 1) {
        t.several = true;
        return t;
    }
    bool askMenuWindow = true;
    if (command->nFlags & HOSACMD_BARBUTTON) {
        HWND bar = nullptr;
        // A button found on a bar rules out the menu window. On the image bar it means monitor 1
        // or the focused viewport of this window; on another bar the focus decides below.
        if (HOSAGetButtonRectOfCommand(&command->button, nullptr, &bar)) {
            askMenuWindow = false;
            if (::GetDlgCtrlID(bar) == int(CMD_IMAGEBAR)) {
                t.ownBar = true;
                t.id = wantMonitor ? 1 : viewGetIDFromMvpID(int(mvpGetProperty(0, MVP_PROP_FOCUS)));
                return t;
            }
        }
    }
    if (askMenuWindow) {
        if (HWND menu = mvpGetMenuWnd()) {
            if (wantMonitor) {
                t.id = monGetFocus();
                t.fromFocus = true;
            } else {
                // The viewport window keeps a pointer to its record in its extra bytes at offset
                // 2. The record leads to the viewport index, and that to the engine's view number.
                const auto* record = reinterpret_cast<const tagMDIIMG*>(::GetWindowLongPtr(menu, 2));
                t.id = viewGetIDFromMvpID(mvpGetIndexFromIMG(record));
            }
            return t;
        }
    }
    t.id = wantMonitor ? monGetFocus() : viewGetFocus();
    t.fromFocus = true;
    return t;
}

// The views a command acts on: every selected view of monitor 1 when
// several are selected, else the target.
std::vector<int> targetViews(const Target& t) {
    std::vector<int> views;
    if (t.several) {
        KPXVIEWINFO info{};
        for (int i = 0; monEnumViews(1, i, &info); ++i)
            if (info.flags & 1) views.push_back(info.view);
    } else {
        views.push_back(t.id);
    }
    return views;
}

int recordedView(const Target& t, int view) { return t.fromFocus ? 0 : view; }

// Prints a macro line of the library's format with the values as macro
// text; nothing while recording is off or when a value has no text.
void recordMacro(UINT format, const std::vector<std::string>& values) {
    // The callers check that recording is on. The number of values has to match the placeholders
    // of the format: one or two, and any other count records nothing.
    const CString text = loadString(format);
    switch (values.size()) {
    case 1: recPrintf(text, values[0].c_str()); break;
    case 2: recPrintf(text, values[0].c_str(), values[1].c_str()); break;
    default: return;
    }
    recMarkAsRecorded(TRUE);
}

void recordInt(UINT format, int value) {
    if (!recIsEnabled()) return;
    char text[20];
    if (!recType2String(REC_TYPE_INT, &value, text, sizeof text)) return;
    recordMacro(format, {text});
}

void recordIntDouble(UINT format, int value, double number) {
    if (!recIsEnabled()) return;
    char first[20], second[40];
    if (!recType2String(REC_TYPE_INT, &value, first, sizeof first) ||
        !recType2String(REC_TYPE_DOUBLE, &number, second, sizeof second))
        return;
    recordMacro(format, {first, second});
}

// The window of the viewport that the origin and full-image commands act
// on; null when there is none.
HWND ownViewportWindow(const tagHOSACMD* command, bool* fromFocus) {
    *fromFocus = false;
    HWND window = nullptr;
    if (command->pArgs != nullptr) {
        // INT32_MIN rather than -1 marks the omitted argument here. A view that has no viewport
        // index falls back to the focused viewport instead of failing.
        LONG_PTR argument = firstArgument(command, kOmittedViewArgument);
        const int view = argument == kOmittedViewArgument ? viewGetFocus() : int(argument);
        int index = viewGetMvpIDFromID(view);
        if (index == 0) index = int(mvpGetProperty(0, MVP_PROP_FOCUS));
        if (index == 0) return nullptr;
        window = reinterpret_cast<HWND>(mvpGetProperty(index, MVP_PROP_WINDOW));
    } else if (fromContextMenu(command)) {
        window = mvpGetMenuWnd();
    } else {
        window = reinterpret_cast<HWND>(mvpGetProperty(-1, MVP_PROP_WINDOW));
        *fromFocus = true;
    }
    // Both null and -1 count as no window, and IsWindow rejects a handle whose window is gone.
    return window != nullptr && window != reinterpret_cast<HWND>(-1) && ::IsWindow(window) ? window : nullptr;
}

// The zoom after a step in or out: doubled or halved, through 1.0 when the
// step passes it, within the limits.
double steppedZoom(double zoom, bool in) {
    // Going in, 0.3 gives 0.6, but 0.75 would give 1.5 and stops at 1.0; going out, 1.5 stops at
    // 1.0 instead of 0.75. A step in from 48 would be 96 and is held at 64.
    double next = in ? 2 * zoom : zoom / 2;
    if (in && zoom < 1.0 && 1.0 < next) next = 1.0;
    if (!in && next < 1.0 && 1.0 < zoom) next = 1.0;
    return std::clamp(next, kMinimumZoom, kMaximumZoom);
}

bool viewShowsImage(int view) { return viewIsValid(view) && holdsImage(viewGetImage(view)); }

}  // namespace

LRESULT CALLBACK commandTexts(tagHOSASTRREQ* request) {
    if (request == nullptr) return 0;
    switch (request->nRequest) {
    case HOSA_REQ_TEXT: {
        const UINT command = UINT(request->nID);
        UINT id = UINT(request->params[0]);
        const DWORD_PTR kind = request->params[1];
        char* buffer = reinterpret_cast<char*>(request->params[2]);
        const int size = int(request->params[3]);
        const DWORD_PTR flags = request->params[4];
        // The toggle command has no fixed text: when the flags ask for it, one viewport gives
        // 10665 and any other count 10660.
        if (command == CMD_TOGGLEVIEW && (flags & 0x0F) && !(flags & 0x100))
            id = mvpGetProperty(0, MVP_PROP_COUNT) == 1 ? 10665 : 10660;
        // Prototypes exist in English and in the user's language; Japanese
        // and Chinese take the English ones, kind 3 always does.
        const DWORD language = appGetLanguage() & 0xFFFF;
        // Language strings sit 10000 below the requested number, those of kinds other than 0 two
        // further on: 10665 becomes 665 for kind 0 and 667 for kind 1.
        CString text;
        if (kind == 3 || (kind == 0 && (language == 4 || language == 5)))
            text = loadString(id);
        else
            text = loadLanguageString(id + (kind == 0 ? 0 : 2) - 10000);
        if (buffer != nullptr && size > 0) std::snprintf(buffer, size_t(size), "%s", static_cast<LPCSTR>(text));
        return 1;
    }
    case HOSA_REQ_LABEL: {
        const UINT command = UINT(request->nID);
        char* buffer = reinterpret_cast<char*>(request->params[0]);
        const int size = int(request->params[1]);
        if (request->params[2] & 1) return 1;
        if (command != CMD_TOGGLEVIEW) return 0;
        // The label names the view the click will bring, not the present one: with several
        // viewports it is the single view.
        const CString label =
            loadLanguageString(mvpGetProperty(0, MVP_PROP_COUNT) != 1 ? kStringSingleView : kStringTileView);
        if (buffer != nullptr && size > 0) std::snprintf(buffer, size_t(size), "%s", static_cast<LPCSTR>(label));
        return 1;
    }
    case HOSA_REQ_GROUPNAME: {
        char* buffer = reinterpret_cast<char*>(request->params[0]);
        const int size = int(request->params[1]);
        if (WORD(request->nID) == kCommandTag && buffer != nullptr && size > 0)
            std::snprintf(buffer, size_t(size), "%s", static_cast<LPCSTR>(loadLanguageString(STR_GROUP)));
        return 1;
    }
    default: return 0;
    }
}

int applyZoom(double zoom, double oldZoom, int index, int view, bool onlyIfFixed) {
    WaitCursorScope wait;
    // Asking for automatic zoom on a view that has it already succeeds at once, without clearing
    // the menu window or refreshing the zoom box.
    if (onlyIfFixed && viewGetProp(view, KPX_VIEW_AUTOMATIC_ZOOM, 0) != 0) return 1;
    mvpSetProperty(index, MVP_PROP_FIXEDZOOM, zoom != 0.0 ? 1 : 0);
    int result = 1;
    if (zoom != oldZoom) {
        result = 0;
        const BOOL set = viewSetZoom(view, zoom);
        bool fallback = false;
        // When either zoom is below 1.0 the view is updated at once, and on failure the zoom is
        // cut by a quarter until it works: 0.8, then 0.6, then 0.45, down to 0.01 at the least. An
        // automatic zoom of 0 is already under that limit and gets a single try. The user is
        // warned once, after the loop.
        if (oldZoom < 1.0 || zoom < 1.0) {
            for (;;) {
                viewInvalidate(view, KPX_INVALIDATE_ALL, 0);
                result = viewUpdate(view) ? 1 : 0;
                if (result || zoom <= kMinimumZoom) break;
                zoom = std::max(zoom * 0.75, kMinimumZoom);
                fallback = true;
                viewSetZoom(view, zoom);
            }
            if (fallback) utlWarning(state().instance, nullptr, language(kStringNoMemory), MB_ICONEXCLAMATION);
        } else {
            // Zooms from 1.0 up only stretch the bitmap, which viewSetZoom
            // has brought up to date: the zoom succeeded when it was set.
            result = set ? 1 : 0;
        }
    }
    mvpClearMenuWnd();
    // Has to come after the loop, which may have settled on a smaller zoom than was asked for.
    showZoomInBox();
    return result;
}

int zoomFromBox(double zoom, bool recordDefault) {
    std::vector<std::pair<int, int>> targets;  // view, index
    if (monGetSelCount(1) > 1) {
        Target several;
        several.several = true;
        for (int view : targetViews(several)) targets.push_back({view, viewGetMvpIDFromID(view)});
    } else {
        // The viewport with the open menu comes before the focused one. If neither exists, the
        // list stays empty and the answer is 0.
        int index = mvpGetMenuIndex();
        if (index < 1) index = int(mvpGetProperty(0, MVP_PROP_FOCUS));
        if (index >= 1) targets.push_back({viewGetIDFromMvpID(index), index});
    }
    int result = 0;
    for (const auto& [view, index] : targets) {
        result = applyZoom(zoom, viewGetZoom(view), index, view, zoom == 0.0);
        if (result != 1) continue;
        const int recorded = recordDefault ? 0 : view;
        if (zoom == 0.0)
            recordInt(MACRO_ZOOMAUTO, recorded);
        else
            recordIntDouble(MACRO_SETZOOM, recorded, zoom);
    }
    return result;
}

LRESULT CALLBACK setOriginCommand(tagHOSACMD* command) {
    bool fromFocus = false;
    HWND window = ownViewportWindow(command, &fromFocus);
    CMvpViewport* viewport = viewportOfWindow(window);
    if (viewport == nullptr || viewport->m_pRecord == nullptr) return 2;
    struct Bar {
        int bar;
        SCROLLINFO info;
        bool movable;
    } bars[] = {{SB_VERT, {}, false}, {SB_HORZ, {}, false}};
    bool anyMovable = false;
    for (Bar& b : bars) {
        b.info.cbSize = sizeof b.info;
        // A bar can move only if its range differs from its page. One that cannot be read stays
        // unmovable and is skipped below.
        if (viewport->ReadScroll(b.bar, &b.info, SIF_RANGE | SIF_PAGE | SIF_POS)) b.movable = b.info.nMax != int(b.info.nPage);
        anyMovable = anyMovable || b.movable;
    }
    if (stateQuery(command)) {
        if (liveAcquisitionInFocus() || !anyMovable) return 2;
        return monGetFocus() == 1 && holdsImage(viewport->m_pRecord->buffer) && viewport->m_pRecord->bitmap ? 1 : 2;
    }
    for (Bar& b : bars) {
        if (!b.movable) continue;
        // The new position is the smaller of 0 and this range: with nMax 800 and nPage 400 it is
        // 0, with nMax 300 and nPage 400 it is -100.
        const int range = b.info.nMax - int(b.info.nPage);
        SCROLLINFO position{sizeof position, SIF_POS};
        position.nPos = range < 0 ? range : 0;
        (b.bar == SB_HORZ ? viewport->m_pRecord->scrollX : viewport->m_pRecord->scrollY) = position.nPos;
        viewport->WriteScroll(b.bar, &position, TRUE);
    }
    viewport->InvalidateRect(nullptr, FALSE);
    viewport->UpdateWindow();
    recordInt(MACRO_SETORIGIN, fromFocus ? 0 : viewport->EngineView());
    mvpClearMenuWnd();
    return 1;
}

LRESULT CALLBACK viewImageCommand(tagHOSACMD* command) {
    bool fromFocus = false;
    HWND window = ownViewportWindow(command, &fromFocus);
    if (stateQuery(command)) {
        return monGetFocus() == 1 && window != nullptr && !mvpIsLinkEmpty() && !liveAcquisitionInFocus() ? 1 : 2;
    }
    CMvpViewport* viewport = viewportOfWindow(window);
    if (viewport == nullptr) return 2;
    // Read before the switch to full screen, so the recorded number does not depend on what that
    // changes.
    const int engineView = viewport->EngineView();
    viewport->ShowFullScreen();
    recordInt(MACRO_VIEWIMAGE, fromFocus ? 0 : engineView);
    return 1;
}

LRESULT CALLBACK imageBarCommand(tagHOSACMD* command) {
    if (stateQuery(command)) return liveAcquisitionInFocus() ? 2 : 1;
    toggleImageBar();
    return 1;
}

LRESULT CALLBACK viewsCommand(tagHOSACMD* command) {
    const Target t = resolveTarget(command, true);
    if (stateQuery(command)) {
        const bool acquisitionOnMonitor = viewGetMonitor(camGetAcquisitionView()) == 1;
        // The acquisition checks are skipped only for the image bar's button while the acquisition
        // view is not on monitor 1. Otherwise a live image in focus blocks the command, and so
        // does a running acquisition when monitor 1 has the focus and its grid is not 1 × 1.
        if ((t.ownBar && acquisitionOnMonitor) || !t.ownBar) {
            int columns = 0, rows = 0;
            monGetGrid(1, &columns, &rows);
            if (liveAcquisitionInFocus() ||
                (camGetAcquisitionStatus() && monGetFocus() == 1 && !(columns == 1 && rows == 1)))
                return 2;
        }
        // Except from the image bar, which stands for monitor 1, the command is offered for the
        // focused monitor only.
        if (!t.ownBar && t.id != monGetFocus()) return 2;
        const int views = monGetGrid(t.id, nullptr, nullptr);
        switch (command->nID) {
        case CMD_TOGGLEVIEW: return 1;
        case CMD_SINGLEVIEW: return views > 1 ? 1 : 2;
        case CMD_TILEVIEW: return views <= 1 ? 1 : 2;
        default: return 2;
        }
    }
    if (command->nID != CMD_SINGLEVIEW && command->nID != CMD_TILEVIEW && command->nID != CMD_TOGGLEVIEW) return 0;
    // The current grid decides the direction, not the command number: more than one view is
    // reduced to one, otherwise the grid is restored. The state answers above offer the single and
    // tile commands only in the matching case.
    if (monGetGrid(t.id, nullptr, nullptr) > 1) {
        viewMaximize(t.ownBar ? viewGetIDFromMvpID(int(mvpGetProperty(0, MVP_PROP_FOCUS))) : viewGetFocus());
        recordInt(MACRO_SINGLEVIEW, t.id);
    } else {
        monRestore(t.id);
        recordInt(MACRO_TILEVIEW, t.id);
    }
    return 1;
}

LRESULT CALLBACK zoomAutoCommand(tagHOSACMD* command) {
    const Target t = resolveTarget(command, false);
    if (stateQuery(command)) {
        if (liveAcquisitionInFocus()) return 10;
        if (!fromContextMenu(command)) return 9;
        return viewGetProp(t.id, KPX_VIEW_AUTOMATIC_ZOOM, 0) != 0 ? 5 : 9;
    }
    for (int view : targetViews(t)) {
        // Goes straight to the engine instead of through applyZoom, so there is no retry at a
        // smaller zoom, and the line is recorded whatever viewUpdate answers.
        viewSetProp(view, KPX_VIEW_AUTOMATIC_ZOOM, 1);
        viewInvalidate(view, KPX_INVALIDATE_ALL, 0);
        viewUpdate(view);
        recordInt(MACRO_ZOOMAUTO, recordedView(t, view));
    }
    mvpClearMenuWnd();
    return 1;
}

LRESULT CALLBACK zoomStepCommand(tagHOSACMD* command) {
    const bool in = command->nID == CMD_ZOOMIN;
    const Target t = resolveTarget(command, false);
    if (stateQuery(command)) {
        if (t.several) return 1;
        const double next = steppedZoom(viewGetZoom(t.id), in);
        // A step that would land on a limit counts as no room: at 32 the next step in is 64, and
        // the answer is 2.
        const bool room = in ? next < kMaximumZoom : next > kMinimumZoom;
        return viewShowsImage(t.id) && !liveAcquisitionInFocus() && room ? 1 : 2;
    }
    const UINT format = in ? MACRO_ZOOMIN : MACRO_ZOOMOUT;
    int result = -1;
    for (int view : targetViews(t)) {
        const double zoom = viewGetZoom(view), next = steppedZoom(zoom, in);
        // For a view without a viewport index the engine's zoom is set directly, with no retries,
        // and recorded without looking at the result.
        const int index = viewIsValid(view) ? viewGetMvpIDFromID(view) : 0;
        if (index > 0) {
            result = applyZoom(next, zoom, index, view, false);
            if (result == 1) recordInt(format, recordedView(t, view));
        } else {
            viewSetZoom(view, next);
            recordInt(format, recordedView(t, view));
        }
    }
    mvpClearMenuWnd();
    // -1 remains when no view went through applyZoom and counts as done here; otherwise the last
    // viewport's result is the answer.
    return result == -1 ? 1 : result;
}

LRESULT CALLBACK adjustZoomCommand(tagHOSACMD* command) {
    const Target t = resolveTarget(command, false);
    if (stateQuery(command)) {
        if (liveAcquisitionInFocus() || (!t.several && !viewIsValid(t.id))) return 2;
        if (t.several) return 1;
        return holdsImage(viewGetImage(t.id)) ? 1 : 2;
    }
    int result = -1;
    for (int view : targetViews(t)) {
        const double fit = viewGetAdjustZoom(view);
        const int index = viewIsValid(view) ? viewGetMvpIDFromID(view) : 0;
        if (index > 0) {
            result = applyZoom(fit, viewGetZoom(view), index, view, false);
            if (result == 1) recordInt(MACRO_ADJUSTZOOM, recordedView(t, view));
        } else {
            viewSetZoom(view, fit);
            recordInt(MACRO_ADJUSTZOOM, recordedView(t, view));
        }
    }
    mvpClearMenuWnd();
    return result == -1 ? 2 : result;
}

LRESULT CALLBACK adjustWindowCommand(tagHOSACMD* command) {
    if (stateQuery(command)) {
        CMvpView* view = mvp::view();
        CMvpViewport* v = view ? view->viewport(view->resolve(-1)) : nullptr;
        CMvpWnd* frame = state().currentWindow;
        // A viewport implies a view, so view is not null by the time singleMode is asked; the
        // frame is checked for null before IsZoomed.
        if (v == nullptr || v->m_pRecord == nullptr || frame == nullptr || !view->singleMode() ||
            liveAcquisitionInFocus() || frame->IsZoomed())
            return 2;
        RECT client;
        v->GetClientRect(&client);
        // Nothing is left to adjust when the bitmap already has exactly the size of the client
        // area.
        const bool differs =
            v->m_pRecord->bitmapWidth != client.right || v->m_pRecord->bitmapHeight != client.bottom;
        return differs && holdsImage(v->m_pRecord->buffer) ? 1 : 2;
    }
    // Index 1 is the only viewport, as the command is offered in single mode alone.
    const BOOL resized = mvpAdjustViewSize(1);
    mvpClearMenuWnd();
    return resized ? 1 : 2;
}

}  // namespace mvp

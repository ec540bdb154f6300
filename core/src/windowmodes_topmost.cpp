// Top-most mode: the main frame is parked off screen and always on top,
// and only the top-most tool bar (bar 7212) stays in view, floating, so
// that the system runs as a small tool bar above other programs. The mode
// keeps its own bar layout in the ".bam" file beside the user profile.
#include <string>

#include <afx/bars.h>
#include <afx/winapp.h>
#include <hosa/commands.h>
#include <hosa/hooks.h>
#include <zylbase/application.h>
#include <zylbase/macro_commands.h>

#include "bar_states_internal.h"
#include "core_internal.h"
#include "optional_calls.h"
#include "windowmodes_internal.h"
#include "zylmain/app.h"
#include "zylmain/bar_states.h"
#include "zylmain/windowmodes.h"

namespace {

// The command whose state in the host decides whether the mode is allowed, and whose label and
// image renewLabel changes.
constexpr UINT kCommandTopMost = 129;
constexpr UINT kHostLabelsEvent = 14050;
constexpr UINT kTextBackTo = 1006;
constexpr UINT kTextHide = 1007;
// Used for both x and y of the parked main frame, which keeps its size there.
constexpr int kParkedAt = 25000;

// allowed is settled once by setUpTopMost. The other fields belong to one stay in the mode:
// enterTopMost records how the main frame was shown and where, and leaveTopMost uses these values
// and clears them.
struct TopMostState {
    bool allowed = false;
    bool on = false;
    bool wasMinimized = false;
    bool wasMaximized = false;
    POINT returnPosition{};
};

TopMostState topMost;
bool topMostAskedAtStart = false;
// The load that entering the mode makes.
bool topMostEnteringNow = false;
// The bar file that was active before the mode began (kept for the life
// of the library).
std::string& topMostProfileBeforeMode() {
    static std::string profile;
    return profile;
}
// Remembers that the event was defined by setUpTopMost, so that endTopMost removes it only then.
bool labelEventDefinedHere = false;
HHOSAHOOK labelHook = nullptr;

// A window whose procedure the mode replaced, with the procedure it had.
struct ReplacedProc {
    HWND window = nullptr;
    WNDPROC previous = nullptr;

    // Asking again for the same window must do nothing: otherwise previous would become the mode's
    // own procedure, which would then call itself without end. A different window first gets the
    // old one restored, since only one is held at a time.
    void replace(HWND target, WNDPROC proc) {
        if (window == target) return;
        restore();
        window = target;
        previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    }
    // The window may be gone already, so it is checked before its procedure is put back. The
    // record is emptied in either case, which makes a second call harmless.
    void restore() {
        if (window && ::IsWindow(window))
            ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        forget();
    }
    void forget() {
        window = nullptr;
        previous = nullptr;
    }
};

ReplacedProc barProc;
ReplacedProc frameProc;
// Hiding the floating frame leaves the mode, except right after a hide
// that came from its parent closing.
bool hideLeavesMode = true;

// The text depends on whether the mode is on, and the first "%s" in it becomes the application
// name: "Back to %s" with the name "Demo" gives "Back to Demo". A text that can't be loaded gives
// an empty label.
std::string labelText() {
    char format[256] = "";
    const UINT text = zylmain::languageRelativeId(topMost.on ? kTextBackTo : kTextHide);
    ::LoadString(zylmain::coreInstance(), text, format, sizeof format);
    std::string label = format;
    const size_t at = label.find("%s");
    if (at != std::string::npos) label.replace(at, 2, appGetName() ? appGetName() : "");
    return label;
}

// Has to run after topMost.on has changed, because label and image both follow it.
void renewLabel() {
    macModify(kCommandTopMost, kCommandTopMost, MACMODIFY_LABEL | MACMODIFY_IMAGE, labelText().c_str(),
              topMost.on ? 0x52DB : 0x5325, topMost.on ? 25 : 1, 0, 0, 0, 0);
}

// The command's label is set again each time the host raises this event, and the event is then
// passed on to the other hooks.
LRESULT CALLBACK onHostLabels(LPARAM argument) {
    renewLabel();
    return menuCallNextHook(labelHook, argument);
}

LRESULT CALLBACK topMostBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken before anything else because restore empties the record, and WM_NCDESTROY still has to
    // reach the old procedure.
    const WNDPROC previous = barProc.previous;
    // A double click, and below a press with Alt held down, end here, so the bar's own procedure
    // never acts on them while the mode is on.
    if (message == WM_LBUTTONDBLCLK) return 0;
    if (message == WM_LBUTTONDOWN && ::GetKeyState(VK_MENU) < 0) return 0;
    if (message == WM_NCDESTROY) barProc.restore();
    return ::CallWindowProc(previous, window, message, wParam, lParam);
}

LRESULT CALLBACK topMostFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC previous = frameProc.previous;
    // Neither a close request nor a double click on the caption reaches the frame, so the bar
    // can't be closed or docked that way.
    if (message == WM_CLOSE || message == WM_NCLBUTTONDBLCLK) return 0;
    if (message == WM_NCDESTROY) frameProc.restore();
    // The old procedure handles the message first. Leaving the mode below restores the frame's
    // procedure and loads bars, so it must wait until the frame has dealt with the hide.
    const LRESULT result = ::CallWindowProc(previous, window, message, wParam, lParam);
    if (message == WM_SHOWWINDOW && !wParam) {
        // After a hide with SW_PARENTCLOSING the next plain hide is let pass and only sets the
        // flag again; the one after that leaves the mode.
        if (lParam == SW_PARENTCLOSING) {
            hideLeavesMode = false;
        } else if (hideLeavesMode) {
            appShowTopMost(0, 0);
        } else {
            hideLeavesMode = true;
        }
    }
    return result;
}

// The bar's window right below the main window: its floating frame.
HWND floatingFrameOf(HWND bar, HWND main) {
    // For a popup window GetParent gives the owner, so the climb from a floating bar goes over its
    // dock bar and its frame to the main window, and the frame is the last window before it. A bar
    // directly below the main window has none and gives null.
    HWND window = bar;
    for (HWND parent = ::GetParent(window); parent && parent != main; parent = ::GetParent(window)) window = parent;
    return window == bar ? nullptr : window;
}

// Both directions raise the event before topMost.on changes, so a handler that asks appIsTopMost
// still gets the old state. On leaving, the bar may no longer exist; hBar is then null.
void raiseTopMostEvent(bool entering, CZylToolBar* bar) {
    tagMHTOPMOST record{};
    record.bEntering = entering;
    record.hBar = bar ? bar->m_hWnd : nullptr;
    menuCallFirstHook(MH_TOPMOST, reinterpret_cast<LPARAM>(&record));
}

void enterTopMost(CWnd* main, CZylToolBar* bar, DWORD flags) {
    // The old profile is noted and the old layout saved before the profile changes.
    // WINMODE_NOSAVEBARS skips only the saving, WINMODE_NOBARSTATES the loading as well.
    topMostProfileBeforeMode() = zylmain::activeBarProfile();
    if (!(flags & (WINMODE_NOBARSTATES | WINMODE_NOSAVEBARS))) CZylToolBar::SaveBarStates(nullptr, nullptr);
    const std::string modeFile = zylmain::profileWithExtension(".bam");
    if (!modeFile.empty()) {
        zylmain::setActiveBarProfile(modeFile);
        if (!(flags & WINMODE_NOBARSTATES)) {
            // topMostEntering answers true only during this load, so that others can tell it from
            // an ordinary one.
            topMostEnteringNow = true;
            CZylToolBar::LoadBarStates(modeFile.c_str(), BARLOAD_HIDEMISSING, nullptr);
            topMostEnteringNow = false;
        }
    }
    // The loaded layout may have hidden or docked the bar, so it is shown and floated after the
    // load. Customizing it is switched off until leaveTopMost sets the flag again.
    barShow(bar->m_hWnd, TRUE);
    zylmain::floatBar(bar);
    barProc.replace(bar->m_hWnd, &topMostBarProc);
    bar->SetFlags(bar->GetFlags() & ~ZYLBAR_CUSTOMIZE);

    // Read before the frame is parked, as these values bring it back later.
    topMost.wasMinimized = main->IsIconic();
    topMost.wasMaximized = main->IsZoomed();
    CRect window;
    main->GetWindowRect(&window);
    topMost.returnPosition = window.TopLeft();
    ::SetWindowPos(main->m_hWnd, HWND_TOPMOST, kParkedAt, kParkedAt, 0, 0, SWP_NOSIZE);

    raiseTopMostEvent(true, bar);
    // Must be set before guardTopMostBarFrame, which does nothing while the mode is off.
    topMost.on = true;
    zylmain::guardTopMostBarFrame();
}

void leaveTopMost(CWnd* main, CZylToolBar* bar, DWORD flags) {
    raiseTopMostEvent(false, bar);
    // Cleared first: if the floating frame is hidden during the steps below, appShowTopMost finds
    // the mode off already and does not start leaving a second time.
    topMost.on = false;
    barProc.restore();
    frameProc.restore();
    const std::string modeFile = zylmain::profileWithExtension(".bam");
    if (!(flags & (WINMODE_NOBARSTATES | WINMODE_NOSAVEBARS)) && !modeFile.empty())
        CZylToolBar::SaveBarStates(modeFile.c_str(), nullptr);
    if (bar) bar->SetFlags(bar->GetFlags() | ZYLBAR_CUSTOMIZE);

    // Minimized goes before maximized when both were noted. The shown state is set first, then the
    // position.
    main->ShowWindow(topMost.wasMinimized ? SW_MINIMIZE : topMost.wasMaximized ? SW_MAXIMIZE : SW_RESTORE);
    ::SetWindowPos(main->m_hWnd, HWND_NOTOPMOST, topMost.returnPosition.x, topMost.returnPosition.y, 0, 0,
                   SWP_NOSIZE);
    topMost.wasMinimized = topMost.wasMaximized = false;
    topMost.returnPosition = POINT{};

    // The bar file of before, or the full-screen one when the mode's own
    // file was active then.
    std::string profile = topMostProfileBeforeMode();
    // This happens when the mode's file was already active on entering. In full-screen mode the
    // choice is then the \".baf\" file; otherwise the empty string leads to the \".bar\" file
    // below.
    if (!modeFile.empty() && profile == modeFile) {
        const std::string fullScreenFile = zylmain::profileWithExtension(".baf");
        profile = appIsFullScreen() && !fullScreenFile.empty() ? fullScreenFile : std::string();
    }
    zylmain::setActiveBarProfile(profile.empty() ? zylmain::profileWithExtension(".bar") : profile);
    if (!(flags & WINMODE_NOBARSTATES)) CZylToolBar::LoadBarStates(nullptr, 0, nullptr);
}

}  // namespace

namespace zylmain {

void requestTopMostAtStart(bool request) { topMostAskedAtStart = request; }
bool topMostRequestedAtStart() { return topMostAskedAtStart; }
bool topMostEntering() { return topMostEnteringNow; }
bool topMostAllowed() { return topMost.allowed; }
bool topMostOn() { return topMost.on; }
POINT topMostReturnPosition() { return topMost.returnPosition; }

// When the event can't be defined, the command is disabled and the mode is refused. appShowTopMost
// then treats it just as if the host had never allowed it.
void setUpTopMost() {
    topMost.allowed = HOSAGetModuleState(kCommandTopMost) != 0;
    if (!topMost.allowed) return;
    labelEventDefinedHere = menuInitHook(MH_TOPMOST, nullptr);
    if (!labelEventDefinedHere) {
        topMost.allowed = false;
        HOSAEnableCommand(kCommandTopMost, FALSE);
        return;
    }
    labelHook = menuSetHook(kHostLabelsEvent, &onHostLabels);
    renewLabel();
}

// The replaced procedures and the hook point into this library, so they must be gone before it is
// unloaded.
void endTopMost() {
    barProc.restore();
    frameProc.restore();
    if (labelHook) menuRemoveHook(labelHook);
    labelHook = nullptr;
    if (labelEventDefinedHere) menuExitHook(MH_TOPMOST);
    labelEventDefinedHere = false;
}

// This also clears allowed, so setUpTopMost has to run again before the mode can be entered.
void resetTopMost() {
    topMost = TopMostState{};
    topMostAskedAtStart = false;
    hideLeavesMode = true;
}

// May be called at any time: with the mode off it does nothing, and with an unchanged frame
// replace returns at once. A new frame is taken over and the former one gets its procedure back.
void guardTopMostBarFrame() {
    CWnd* main = liveMainWindow();
    CZylToolBar* bar = CZylToolBar::GetBarByBarID(zylmain::kTopMostBar);
    if (!topMost.on || !main || !bar) return;
    if (HWND frame = floatingFrameOf(bar->m_hWnd, main->m_hWnd)) frameProc.replace(frame, &topMostFrameProc);
}

}  // namespace zylmain

BOOL appIsTopMost() {
    if (topMost.on) return TRUE;
    // When this mode is allowed its own state is the answer. Otherwise the host may have its own
    // way of staying on top, so the style of the main window decides.
    if (topMost.allowed) return FALSE;
    CWnd* main = zylmain::liveMainWindow();
    return main && (main->GetExStyle() & WS_EX_TOPMOST) != 0;
}

// The mode values are those of appShowFullScreen, but the result differs: TRUE only when the mode
// really changed, and FALSE when it already was as wanted or the request went to the host.
BOOL appShowTopMost(int mode, DWORD flags) {
    CWnd* main = zylmain::liveMainWindow();
    if (!topMost.on && !topMost.allowed) {
        // The host may offer a top-most command of its own.
        const UINT command = mapiID2MenuID(40001, "TopMost", 0);
        if (command && main) main->SendMessage(WM_COMMAND, command, 0);
        return FALSE;
    }
    CZylToolBar* bar = CZylToolBar::GetBarByBarID(zylmain::kTopMostBar);
    const bool wanted = mode == -1 ? !topMost.on : mode != 0;
    // Without the bar the mode can only be left.
    if (wanted == topMost.on || (wanted && !bar) || !main) return FALSE;
    if (wanted)
        enterTopMost(main, bar, flags);
    else
        leaveTopMost(main, bar, flags);
    zylmain::notifyViewportsMoved();
    renewLabel();
    return TRUE;
}

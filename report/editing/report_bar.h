#pragma once
// The report bars of the main frame: each remembers whether the user keeps
// it open only while a report window is active (bit 0) or always (bit 1),
// and follows the report windows' activation accordingly.
#include <zylmain/toolbar.h>

inline constexpr UINT kBarWithReports = 1;  // shown while a report window is active
inline constexpr UINT kBarAlways = 2;       // shown whatever window is active

class CBarVisibleState : public CObject {
public:
    ~CBarVisibleState() override = default;
    UINT m_flags = 0;
};

// What a bar does after a step of its visible state.
enum class ZylBarAction { None, Show, Hide };

struct ZylBarStep {
    UINT flags;
    ZylBarAction action;
};

// A report window was activated or deactivated; `visible` tells whether
// the bar is visible now, `hasWindow` whether it has a window to show.
ZylBarStep repBarActivationStep(UINT flags, BOOL activate, BOOL visible, BOOL hasWindow);
// The flags after taking in the bar's present visibility.
UINT repBarTakeVisibility(UINT flags, BOOL visible, BOOL reportActive);
// Whether a bar with the flags is shown when the bar layout is restored.
BOOL repBarShownOnRestore(UINT flags, BOOL reportActive);

// The record of a bar's state callback: the bar's profile section, and
// the place for whether it is shown.
struct tagREPBARSTATE {
    LPCSTR pszSection;
    int nVisible;
};

class CReportBar : public CZylToolBar {
    DECLARE_DYNAMIC(CReportBar)
public:
    // Takes the present visibility into the flags and writes them as
    // "VisibleState" in the record's section. 0 without a live window.
    int SaveVisibleState(tagREPBARSTATE* record);
    // Reads "VisibleState" (the present flags by default) and tells the
    // record whether the bar is to be shown now.
    int LoadVisibleState(tagREPBARSTATE* record);
    UINT SetVisibleFlags(UINT flags);
    UINT GetVisibleFlags() const { return m_state.m_flags; }
    // The activation step of the visible state.
    void FollowActivation(BOOL activate);

private:
    BOOL isVisible() const;
    CBarVisibleState m_state;
};

// Whether the active document window is a report window.
BOOL repIsReportWindowActive();

extern "C" {
// The report bars 1517, 1537, 1538, 1539 and 1540 follow a report window's
// activation. Returns 1.
int repActivateReportBars(BOOL activate);
// Shows or hides a bar that has a live window and buttons; 0 otherwise.
BOOL repShowBar(CControlBar* bar, BOOL show);
}

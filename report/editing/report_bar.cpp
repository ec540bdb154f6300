/*
 * Keeps two flags for a bar that decide when it is shown as document windows change. The free
 * functions compute new flags from the old ones and the present visibility without touching a
 * window; CReportBar stores the result, then shows or hides itself through repShowBar.
 * Deactivation hides a bar not flagged as always shown, so one found visible at the next
 * activation counts as kept open always.
 */
#include "report_bar.h"

#include <zylmain/bar_states.h>
#include <zylmain/documents.h>
#include <zylutil/profile.h>

IMPLEMENT_DYNAMIC(CReportBar, CZylToolBar)

// The document type of report windows.
static constexpr WORD kReportWindowType = 13;

ZylBarStep repBarActivationStep(UINT flags, BOOL activate, BOOL visible, BOOL hasWindow) {
    if (activate) {
        if (visible) return {(flags & ~kBarWithReports) | kBarAlways, ZylBarAction::None};
        // A hidden bar is not kept open always, so flags 3 become 1 and the bar is shown, while 2
        // becomes 0 and it stays hidden.
        flags &= ~kBarAlways;
        const bool show = (flags & kBarWithReports) && hasWindow;
        return {flags, show ? ZylBarAction::Show : ZylBarAction::None};
    }
    if (!(flags & kBarAlways)) {
        // Bit 0 is recorded with the hiding, so flags 0 become 1 and the next activation shows the
        // bar again.
        if (visible) return {flags | kBarWithReports, ZylBarAction::Hide};
        return {flags & ~kBarWithReports, ZylBarAction::None};
    }
    if (!visible) return {flags & ~(kBarWithReports | kBarAlways), ZylBarAction::None};
    return {flags, ZylBarAction::None};
}

UINT repBarTakeVisibility(UINT flags, BOOL visible, BOOL reportActive) {
    if (visible && !reportActive) return (flags & ~kBarWithReports) | kBarAlways;
    if (visible) return flags & kBarAlways ? flags : flags | kBarWithReports;
    if (reportActive) return flags & ~(kBarWithReports | kBarAlways);
    // With no report active the bar may be hidden by deactivation alone, so bit 0 stays: 3 becomes
    // 1.
    return flags & ~kBarAlways;
}

BOOL repBarShownOnRestore(UINT flags, BOOL reportActive) {
    if (flags & kBarAlways) return TRUE;
    return (flags & kBarWithReports) && reportActive;
}

BOOL repIsReportWindowActive() { return docGetActiveType() == kReportWindowType; }

// Tests the bar's own style, so a hidden parent does not make it count as hidden.
BOOL CReportBar::isVisible() const { return m_hWnd && (GetStyle() & WS_VISIBLE); }

int CReportBar::SaveVisibleState(tagREPBARSTATE* record) {
    if (!m_hWnd || !::IsWindow(m_hWnd)) return 0;
    m_state.m_flags = repBarTakeVisibility(m_state.m_flags, isVisible(), repIsReportWindowActive());
    appWriteProfileInt(record->pszSection, "VisibleState", int(m_state.m_flags), 0);
    return 1;
}

int CReportBar::LoadVisibleState(tagREPBARSTATE* record) {
    m_state.m_flags = UINT(appGetProfileInt(record->pszSection, "VisibleState", int(m_state.m_flags), 0));
    record->nVisible = repBarShownOnRestore(m_state.m_flags, repIsReportWindowActive());
    return 1;
}

UINT CReportBar::SetVisibleFlags(UINT flags) {
    const UINT old = m_state.m_flags;
    m_state.m_flags = flags;
    return old;
}

void CReportBar::FollowActivation(BOOL activate) {
    const ZylBarStep step = repBarActivationStep(m_state.m_flags, activate, isVisible(), m_hWnd != nullptr);
    m_state.m_flags = step.flags;
    if (step.action != ZylBarAction::None) repShowBar(this, step.action == ZylBarAction::Show);
}

int repActivateReportBars(BOOL activate) {
    for (const UINT id : {1517u, 1537u, 1538u, 1539u, 1540u}) {
        // An id without a bar, or with one of another class, gives null and is skipped.
        auto* bar = dynamic_cast<CReportBar*>(CZylToolBar::GetBarByBarID(id));
        if (bar) bar->FollowActivation(activate);
    }
    return 1;
}

BOOL repShowBar(CControlBar* bar, BOOL show) {
    if (!bar || !bar->m_hWnd || !::IsWindow(bar->m_hWnd)) return FALSE;
    if (bar->SendMessage(TB_BUTTONCOUNT, 0, 0) <= 0) return FALSE;
    return barShow(bar->m_hWnd, show);
}

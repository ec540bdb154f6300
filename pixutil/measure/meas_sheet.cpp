// The measurement sheet: its pages come and go with the controller's ready
// and judgement flags, and a one-second timer stops the measurement when
// the measured image is deleted or changed.
#include <pixutil/result_sheets.h>

#include "meas_windows.h"
#include "result_table.h"

// Ties the life of the measurement window to the measured image. Create and each timer tick run
// CheckState, which either matches the pages to the controller's state or destroys the window.
// Every way of closing ends in OnDestroy, which stops the timer and runs the close callback.
BEGIN_MESSAGE_MAP(CShtMeasureBase, CZylPropertySheet)
    ON_WM_DESTROY()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT kCheckInterval = 1000;

}  // namespace

CShtMeasureBase::CShtMeasureBase(LPCSTR caption) : CZylPropertySheet(caption, nullptr, 0) {}

CShtMeasureBase::~CShtMeasureBase() {
    // Done here rather than left to the base destructor, because OnDestroy of this class can still
    // be reached and the close callback still runs.
    if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CShtMeasureBase::Create(CWnd* parent, DWORD style, DWORD exStyle) {
    if (!CZylPropertySheet::Create(parent, style, exStyle)) return FALSE;
    CheckState();
    if (m_hWnd != nullptr) RunTimer(TRUE);
    // CheckState may already have destroyed the window, so the handle decides the result.
    return m_hWnd != nullptr;
}

void CShtMeasureBase::ShowJudgementPage(BOOL on) {
    // Comparing with FALSE makes any two nonzero values count as equal. The added flag must match
    // the sheet's real pages from the start, as MeasWindowSet sees to.
    if (m_judgePage == nullptr || (on != FALSE) == (m_judgeAdded != FALSE)) return;
    if (on)
        AddPage(m_judgePage);
    else
        RemovePage(m_judgePage);
    m_judgeAdded = on;
}

void CShtMeasureBase::ShowMeasurePage(BOOL on) {
    if (m_measurePage == nullptr || (on != FALSE) == (m_measureAdded != FALSE)) return;
    if (on)
        AddPage(m_measurePage);
    else
        RemovePage(m_measurePage);
    m_measureAdded = on;
}

BOOL CShtMeasureBase::RunTimer(BOOL on) {
    if (m_timer != 0) {
        ::KillTimer(m_hWnd, m_timer);
        m_timer = 0;
    }
    if (!on || m_hWnd == nullptr) return FALSE;
    m_timer = ::SetTimer(m_hWnd, reinterpret_cast<UINT_PTR>(this), kCheckInterval, nullptr);
    return m_timer != 0;
}

void CShtMeasureBase::CheckState() {
    if (m_controller != nullptr && m_controller->CheckImage(FALSE) != 0) {
        const BOOL ready = m_controller->IsReady() != 0;
        // Before the Judgement page, because AddPage appends and Judgement is to follow Measure.
        ShowMeasurePage(ready);
        CMeasTableBase* table = m_controller->Table();
        ShowJudgementPage(ready && table != nullptr && bshtIsSheet(table->GetSheet()) &&
                          m_controller->GetJudgement() != 0);
        return;
    }
    // Stopped first so that no further tick can enter here while the warning is shown.
    RunTimer(FALSE);
    if (m_controller != nullptr) m_controller->CheckImage(TRUE);
    DestroyWindow();
}

void CShtMeasureBase::OnTimer(UINT_PTR id) {
    CZylPropertySheet::Default();
    // Kept last, since the check may destroy the window.
    if (id == m_timer) CheckState();
}

void CShtMeasureBase::OnDestroy() {
    RunTimer(FALSE);
    // The callback may delete the controller, so nothing after it may use m_controller.
    if (m_closeCallback != nullptr) m_closeCallback();
    CZylPropertySheet::OnDestroy();
}

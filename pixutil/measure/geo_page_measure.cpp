// The Measure page: point mode and kind, the single-pass options, the
// statistics and judgement switches, and the buttons that measure, undo
// and restart the result sheet.
#include <pixutil/frame.h>
#include <zylutil/keys.h>

#include <cstdio>
#include <string>

#include "controller_resource.h"
#include "geo_page_tools.h"
#include "meas_windows.h"
#include "result_table.h"

namespace {

constexpr uint32_t kPolygon = 512;

void showCount(CWnd* page, int id, int32_t collected, int32_t needed) {
    char text[32];
    if (needed < 0)
        std::snprintf(text, sizeof text, "%u", unsigned(collected));
    else
        std::snprintf(text, sizeof text, "%u/%u", unsigned(collected), unsigned(needed));
    page->SetDlgItemText(id, text);
}

void enable(CWnd* page, int id, bool on) {
    if (CWnd* control = page->GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

// The polygon's tool tip tells what the next run measures.
std::string polygonSuffix() {
    std::string suffix = std::string(" (") + bmpxLoadString(::GetKeyState(VK_CONTROL) < 0 ? IDS_MEAS_OPEN
                                                                                          : IDS_MEAS_CLOSED);
    if (::GetKeyState(VK_SHIFT) < 0) suffix += std::string(", ") + bmpxLoadString(IDS_MEAS_EASY);
    return suffix + ")";
}

}  // namespace

CPgMeas::CPgMeas() : CPgMeasBase(IDD_GEO_MEASURE_PAGE, HELP_GEO_MEASURE_PAGE) {}

BOOL CPgMeas::OnInitDialog() {
    CPgMeasBase::OnInitDialog();
    geo_tools::build(m_pointModes, geo_tools::pointModes(), this, IDC_GEO_POINT_MODE_BAR, IDC_GEO_POINT_MODE_PLACE,
                     IDB_GEO_POINT_MODES, 1);
    geo_tools::build(m_kinds, geo_tools::kinds(), this, IDC_GEO_KIND_BAR, IDC_GEO_KIND_PLACE, IDB_GEO_KINDS, 2);
    if (m_controller != nullptr) {
        if (geo_tools::byValue(geo_tools::pointModes(), m_controller->PointMode()) == nullptr)
            m_controller->SetPointMode(1);
        if (geo_tools::byValue(geo_tools::kinds(), m_controller->Kind()) == nullptr) m_controller->SetKind(1);
    }
    ShowChecks();
    UpdateControls();
    return TRUE;
}

void CPgMeas::ShowChecks() {
    if (m_controller == nullptr) return;
    geo_tools::check(m_pointModes, geo_tools::pointModes(), m_controller->PointMode());
    geo_tools::check(m_kinds, geo_tools::kinds(), m_controller->Kind());
    CheckDlgButton(IDC_GEO_POINT_SINGLE_PASS, m_controller->PointSinglePass() != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_GEO_SINGLE_PASS, m_controller->SinglePass() != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_GEO_STATISTICS, m_controller->GetStatistics() != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_GEO_JUDGEMENT, m_controller->GetJudgement() != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CPgMeas::UpdateControls() {
    if (m_hWnd == nullptr || m_controller == nullptr) return;
    showCount(this, IDC_GEO_MEASURE_PROGRESS, m_controller->MeasurePoints(), m_controller->PointsNeeded());
    showCount(this, IDC_GEO_POINT_PROGRESS, m_controller->GetInputState(), m_controller->PointModePoints());
    enable(this, IDC_GEO_UNDO, m_controller->CanUndo() != 0);
    const CMeasTableBase* table = m_controller->Table();
    enable(this, IDC_GEO_RESTART, table != nullptr && table->GetStatisticsRow() > 1);
    const bool pointByPoint = m_controller->SinglePass() == 0;
    if (::IsWindow(m_pointModes.m_hWnd)) m_pointModes.EnableWindow(pointByPoint ? TRUE : FALSE);
    enable(this, IDC_GEO_POINT_SINGLE_PASS, pointByPoint);
    enable(this, IDC_GEO_STATISTICS, m_controller->GetJudgement() == 0);
}

BOOL CPgMeas::OnSetActive() {
    const BOOL active = CPgMeasBase::OnSetActive();
    ShowChecks();
    if (m_controller != nullptr && m_controller->Tracker() != nullptr) {
        m_controller->Tracker()->RestoreCoordSys();
        m_controller->Tracker()->DrawCoordinateSystem();
    }
    UpdateControls();
    return active;
}

BOOL CPgMeas::OnKillActive() {
    if (m_controller != nullptr) m_controller->ResetInput();
    return CPgMeasBase::OnKillActive();
}

BOOL CPgMeas::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (m_controller == nullptr) return CPgMeasBase::OnCommand(wParam, lParam);
    const auto checked = [&](int box) { return IsDlgButtonChecked(box) == BST_CHECKED ? 1 : 0; };
    if (const tagMODE_TOOLBAR* mode = geo_tools::byCommand(geo_tools::pointModes(), id)) {
        m_controller->SetPointMode(mode->nMode);
    } else if (const tagMODE_TOOLBAR* kind = geo_tools::byCommand(geo_tools::kinds(), id)) {
        m_controller->SetKind(kind->nMode);
        m_controller->NewSheet();
    } else if (id == IDC_GEO_RUN) {
        m_controller->Measure();
    } else if (id == IDC_GEO_UNDO) {
        m_controller->Undo();
    } else if (id == IDC_GEO_RESTART) {
        if (bmpxErrorMessage(IDS_MEAS_RESTART, BMPX_NO_LINE, MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_controller->NewSheet();
    } else if (id == IDC_GEO_SINGLE_PASS) {
        m_controller->SetSinglePass(checked(IDC_GEO_SINGLE_PASS));
    } else if (id == IDC_GEO_POINT_SINGLE_PASS) {
        m_controller->SetPointSinglePass(checked(IDC_GEO_POINT_SINGLE_PASS));
    } else if (id == IDC_GEO_STATISTICS) {
        m_controller->SetStatistics(checked(IDC_GEO_STATISTICS));
    } else if (id == IDC_GEO_JUDGEMENT) {
        m_controller->SetJudgement(checked(IDC_GEO_JUDGEMENT));
    } else {
        const BOOL handled = CPgMeasBase::OnCommand(wParam, lParam);
        UpdateControls();
        return handled;
    }
    ShowChecks();
    UpdateControls();
    return TRUE;
}

BOOL CPgMeas::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == UINT(TBN_GETINFOTIP) && header->idFrom == IDC_GEO_POINT_MODE_BAR)
        return geo_tools::tip(geo_tools::pointModes(), lParam) ? TRUE : FALSE;
    if (header->code == UINT(TBN_GETINFOTIP) && header->idFrom == IDC_GEO_KIND_BAR) {
        const auto* info = reinterpret_cast<NMTBGETINFOTIP*>(lParam);
        const std::string suffix = info->iItem == 5009 ? polygonSuffix() : std::string();
        return geo_tools::tip(geo_tools::kinds(), lParam, suffix.c_str()) ? TRUE : FALSE;
    }
    return CPgMeasBase::OnNotify(wParam, lParam, result);
}

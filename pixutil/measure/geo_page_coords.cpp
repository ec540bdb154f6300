// The Coordinates page: the point mode, the kind of user coordinate
// system, the top-left option, and the buttons that define a system and
// clear a definition under way.
#include <cstdio>

#include "controller_resource.h"
#include "geo_page_tools.h"
#include "meas_windows.h"

namespace {

void showCount(CWnd* page, int id, int32_t collected, int32_t needed) {
    char text[32];
    std::snprintf(text, sizeof text, "%u/%u", unsigned(collected), unsigned(needed < 0 ? 0 : needed));
    page->SetDlgItemText(id, text);
}

void enable(CWnd* page, int id, bool on) {
    if (CWnd* control = page->GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

CPgCoords::CPgCoords() : CPgMeasBase(IDD_GEO_COORDS_PAGE, HELP_GEO_COORDS_PAGE) {}

BOOL CPgCoords::OnInitDialog() {
    CPgMeasBase::OnInitDialog();
    geo_tools::build(m_pointModes, geo_tools::pointModes(), this, IDC_GEO_POINT_MODE_BAR, IDC_GEO_POINT_MODE_PLACE,
                     IDB_GEO_POINT_MODES, 1);
    geo_tools::build(m_systems, geo_tools::systems(), this, IDC_GEO_SYSTEM_BAR, IDC_GEO_SYSTEM_PLACE,
                     IDB_GEO_SYSTEMS, 2);
    ShowState();
    return TRUE;
}

void CPgCoords::ShowState() {
    if (m_controller == nullptr) return;
    if (geo_tools::byValue(geo_tools::systems(), m_controller->CoordSysKind()) == nullptr)
        m_controller->SetCoordSysKind(BMPX_COORDSYS_IMAGE);
    if (geo_tools::byValue(geo_tools::pointModes(), m_controller->PointMode()) == nullptr)
        m_controller->SetPointMode(1);
    geo_tools::check(m_pointModes, geo_tools::pointModes(), m_controller->PointMode());
    geo_tools::check(m_systems, geo_tools::systems(), m_controller->CoordSysKind());
    const CMouseTrackerFB* tracker = m_controller->Tracker();
    CheckDlgButton(IDC_GEO_TOP_LEFT, tracker != nullptr && tracker->IsYAxisDown() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_GEO_POINT_SINGLE_PASS, m_controller->PointSinglePass() != 0 ? BST_CHECKED : BST_UNCHECKED);
    UpdateControls();
}

void CPgCoords::UpdateControls() {
    if (m_hWnd == nullptr || m_controller == nullptr) return;
    const bool pending = m_controller->CoordPoints() > 0 || m_controller->GetInputState() > 0;
    enable(this, IDC_GEO_TOP_LEFT, !pending);
    enable(this, IDC_GEO_CLEAR, pending);
    showCount(this, IDC_GEO_SYSTEM_PROGRESS, m_controller->CoordPoints(), m_controller->CoordPointsNeeded());
    showCount(this, IDC_GEO_POINT_PROGRESS, m_controller->GetInputState(), m_controller->PointModePoints());
}

BOOL CPgCoords::OnSetActive() {
    const BOOL active = CPgMeasBase::OnSetActive();
    ShowState();
    return active;
}

BOOL CPgCoords::OnKillActive() {
    if (m_controller != nullptr) m_controller->ResetInput();
    return CPgMeasBase::OnKillActive();
}

BOOL CPgCoords::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (m_controller == nullptr) return CPgMeasBase::OnCommand(wParam, lParam);
    CMouseTrackerFB* tracker = m_controller->Tracker();
    if (const tagMODE_TOOLBAR* mode = geo_tools::byCommand(geo_tools::pointModes(), id)) {
        m_controller->SetPointMode(mode->nMode);
    } else if (const tagMODE_TOOLBAR* system = geo_tools::byCommand(geo_tools::systems(), id)) {
        m_controller->SetCoordSysKind(system->nMode);
        if (tracker != nullptr) tracker->DrawCoordinateSystem();
    } else if (id == IDC_GEO_RUN) {
        const BOOL topLeft = IsDlgButtonChecked(IDC_GEO_TOP_LEFT) == BST_CHECKED;
        if (tracker != nullptr) tracker->SetYAxisDown(topLeft);
        m_controller->SetTopLeft(topLeft);
        int32_t changed = 0;
        m_controller->DefineCoordinateSystem(&changed);
        if (changed != 0 && tracker != nullptr)
            CheckDlgButton(IDC_GEO_TOP_LEFT, tracker->IsYAxisDown() ? BST_CHECKED : BST_UNCHECKED);
    } else if (id == IDC_GEO_CLEAR) {
        m_controller->ResetInput();
    } else if (id == IDC_GEO_POINT_SINGLE_PASS) {
        m_controller->SetPointSinglePass(IsDlgButtonChecked(IDC_GEO_POINT_SINGLE_PASS) == BST_CHECKED ? 1 : 0);
    } else {
        const BOOL handled = CPgMeasBase::OnCommand(wParam, lParam);
        UpdateControls();
        return handled;
    }
    geo_tools::check(m_pointModes, geo_tools::pointModes(), m_controller->PointMode());
    geo_tools::check(m_systems, geo_tools::systems(), m_controller->CoordSysKind());
    UpdateControls();
    return TRUE;
}

BOOL CPgCoords::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == UINT(TBN_GETINFOTIP) && header->idFrom == IDC_GEO_POINT_MODE_BAR)
        return geo_tools::tip(geo_tools::pointModes(), lParam) ? TRUE : FALSE;
    if (header->code == UINT(TBN_GETINFOTIP) && header->idFrom == IDC_GEO_SYSTEM_BAR)
        return geo_tools::tip(geo_tools::systems(), lParam) ? TRUE : FALSE;
    return CPgMeasBase::OnNotify(wParam, lParam, result);
}

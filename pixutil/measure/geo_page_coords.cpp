// The Coordinates page: the point mode, the kind of user coordinate
// system, the top-left option, and the buttons that define a system and
// clear a definition under way.
#include "controller_resource.h"
#include "geo_page_tools.h"
#include "meas_windows.h"

using geo_tools::enable;
using geo_tools::showCount;

CPgCoords::CPgCoords()
    : CPgGeoBase(IDD_GEO_COORDS_PAGE, HELP_GEO_COORDS_PAGE, geo_tools::systems(), IDC_GEO_SYSTEM_BAR) {}

// The bars must exist before ShowState, because checking a button does nothing while the bar has
// no window.
BOOL CPgCoords::OnInitDialog() {
    CPgGeoBase::OnInitDialog();
    BuildBars(IDC_GEO_SYSTEM_PLACE, IDB_GEO_SYSTEMS);
    ShowState();
    return TRUE;
}

void CPgCoords::ShowState() {
    if (m_controller == nullptr) return;
    // A kind or point mode without a button falls back to one that has one, so that each bar shows
    // a choice.
    if (geo_tools::byValue(geo_tools::systems(), m_controller->CoordSysKind()) == nullptr)
        m_controller->SetCoordSysKind(BMPX_COORDSYS_IMAGE);
    if (geo_tools::byValue(geo_tools::pointModes(), m_controller->PointMode()) == nullptr)
        m_controller->SetPointMode(1);
    const CMouseTrackerFB* tracker = m_controller->Tracker();
    CheckDlgButton(IDC_GEO_TOP_LEFT, tracker != nullptr && tracker->IsYAxisDown() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_GEO_POINT_SINGLE_PASS, m_controller->PointSinglePass() != 0 ? BST_CHECKED : BST_UNCHECKED);
    Refresh();
}

void CPgCoords::Refresh() {
    if (m_controller == nullptr) return;
    CheckBars(m_controller->CoordSysKind());
    UpdateControls();
}

void CPgCoords::UpdateControls() {
    if (m_hWnd == nullptr || m_controller == nullptr) return;
    // A definition is under way when a point is stored or an auxiliary shape is partly entered.
    // The top-left option is locked until then, so one definition keeps one setting, and only then
    // is there something to clear.
    const bool pending = m_controller->CoordPoints() > 0 || m_controller->GetInputState() > 0;
    enable(this, IDC_GEO_TOP_LEFT, !pending);
    enable(this, IDC_GEO_CLEAR, pending);
    showCount(this, IDC_GEO_SYSTEM_PROGRESS, m_controller->CoordPoints(), m_controller->CoordPointsNeeded());
    showCount(this, IDC_GEO_POINT_PROGRESS, m_controller->GetInputState(), m_controller->PointModePoints());
}

BOOL CPgCoords::OnSetActive() {
    const BOOL active = CPgGeoBase::OnSetActive();
    // The point mode and its single-pass option are shared with the Measure page and may have
    // changed there.
    ShowState();
    return active;
}

// Returns false for commands it does not know, and CPgGeoBase::OnCommand then passes them on.
bool CPgCoords::Command(UINT id) {
    CMouseTrackerFB* tracker = m_controller->Tracker();
    if (const tagMODE_TOOLBAR* system = bmpxToolOfCommand(geo_tools::systems(), id)) {
        m_controller->SetCoordSysKind(system->nMode);
        if (tracker != nullptr) tracker->DrawCoordinateSystem();
    } else if (id == IDC_GEO_RUN) {
        const BOOL topLeft = IsDlgButtonChecked(IDC_GEO_TOP_LEFT) == BST_CHECKED;
        // The tracker gets the option at once for the input, and the controller keeps it to set it
        // again when the new system is built.
        if (tracker != nullptr) tracker->SetYAxisDown(topLeft);
        m_controller->SetTopLeft(topLeft);
        int32_t changed = 0;
        m_controller->DefineCoordinateSystem(&changed);
        // Going back to the previous system does not use the option, so the box is read back from
        // the tracker after a change.
        if (changed != 0 && tracker != nullptr)
            CheckDlgButton(IDC_GEO_TOP_LEFT, tracker->IsYAxisDown() ? BST_CHECKED : BST_UNCHECKED);
    } else if (id == IDC_GEO_CLEAR) {
        m_controller->ResetInput();
    } else if (id == IDC_GEO_POINT_SINGLE_PASS) {
        m_controller->SetPointSinglePass(IsDlgButtonChecked(IDC_GEO_POINT_SINGLE_PASS) == BST_CHECKED ? 1 : 0);
    } else {
        return false;
    }
    return true;
}

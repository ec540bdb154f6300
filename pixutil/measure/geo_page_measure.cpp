// The Measure page: point mode and kind, the single-pass options, the
// statistics and judgement switches, and the buttons that measure, undo
// and restart the result sheet.
#include <pixutil/frame.h>

#include <string>

#include "controller_resource.h"
#include "geo_page_tools.h"
#include "meas_windows.h"
#include "result_table.h"

using geo_tools::enable;
using geo_tools::showCount;

namespace {

// Must equal the command of kind 512 in the kinds table of geo_tools, or the polygon loses its tip
// suffix.
constexpr UINT kPolygonCommand = 5009;

}  // namespace

CPgMeas::CPgMeas()
    : CPgGeoBase(IDD_GEO_MEASURE_PAGE, HELP_GEO_MEASURE_PAGE, geo_tools::kinds(), IDC_GEO_KIND_BAR) {}

BOOL CPgMeas::OnInitDialog() {
    CPgGeoBase::OnInitDialog();
    BuildBars(IDC_GEO_KIND_PLACE, IDB_GEO_KINDS);
    if (m_controller != nullptr) {
        // A stored mode or kind without a button is replaced by 1, so that each bar has a button
        // to check. Kind 2, for instance, can be computed but is not on the bar.
        if (geo_tools::byValue(geo_tools::pointModes(), m_controller->PointMode()) == nullptr)
            m_controller->SetPointMode(1);
        if (geo_tools::byValue(geo_tools::kinds(), m_controller->Kind()) == nullptr) m_controller->SetKind(1);
    }
    Refresh();
    return TRUE;
}

// Sets all controls from the controller, which holds the state; the boxes are never the source
// here.
void CPgMeas::Refresh() {
    if (m_controller == nullptr) return;
    CheckBars(m_controller->Kind());
    const auto check = [&](int box, int32_t on) { CheckDlgButton(box, on != 0 ? BST_CHECKED : BST_UNCHECKED); };
    check(IDC_GEO_POINT_SINGLE_PASS, m_controller->PointSinglePass());
    check(IDC_GEO_SINGLE_PASS, m_controller->SinglePass());
    check(IDC_GEO_STATISTICS, m_controller->GetStatistics());
    check(IDC_GEO_JUDGEMENT, m_controller->GetJudgement());
    UpdateControls();
}

void CPgMeas::UpdateControls() {
    // Both the page's window and the controller are needed, as the controls are reached through
    // the window.
    if (m_hWnd == nullptr || m_controller == nullptr) return;
    // Shows, for example, 2/4 for an angle half entered, or a bare count for the polygon.
    showCount(this, IDC_GEO_MEASURE_PROGRESS, m_controller->MeasurePoints(), m_controller->PointsNeeded());
    showCount(this, IDC_GEO_POINT_PROGRESS, m_controller->GetInputState(), m_controller->PointModePoints());
    enable(this, IDC_GEO_UNDO, m_controller->CanUndo() != 0);
    const CMeasTableBase* table = m_controller->Table();
    enable(this, IDC_GEO_RESTART, table != nullptr && table->GetStatisticsRow() > 1);
    // In single pass the whole object comes from one tracker call and CollectPoint is not used, so
    // the point mode and its own single-pass option have no effect and are disabled.
    const bool pointByPoint = m_controller->SinglePass() == 0;
    if (::IsWindow(m_pointModes.m_hWnd)) m_pointModes.EnableWindow(pointByPoint ? TRUE : FALSE);
    enable(this, IDC_GEO_POINT_SINGLE_PASS, pointByPoint);
    // Judgement needs the statistics block.
    enable(this, IDC_GEO_STATISTICS, m_controller->GetJudgement() == 0);
}

BOOL CPgMeas::OnSetActive() {
    const BOOL active = CPgGeoBase::OnSetActive();
    if (m_controller != nullptr && m_controller->Tracker() != nullptr) {
        // DefineCoordinateSystem switches to the identity while its points are entered. The system
        // is therefore restored before it is drawn and before anything is measured.
        m_controller->Tracker()->RestoreCoordSys();
        m_controller->Tracker()->DrawCoordinateSystem();
    }
    Refresh();
    return active;
}

bool CPgMeas::Command(UINT id) {
    const auto checked = [&](int box) { return IsDlgButtonChecked(box) == BST_CHECKED ? 1 : 0; };
    if (const tagMODE_TOOLBAR* kind = bmpxToolOfCommand(geo_tools::kinds(), id)) {
        m_controller->SetKind(kind->nMode);
        // Kinds give different numbers of values, so a new kind starts a new sheet. Clicking the
        // kind already chosen does so too.
        m_controller->NewSheet();
    } else if (id == IDC_GEO_RUN) {
        m_controller->Measure();
    } else if (id == IDC_GEO_UNDO) {
        m_controller->Undo();
    } else if (id == IDC_GEO_RESTART) {
        // The sheet is restarted only after a yes; any other answer changes nothing.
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
        return false;
    }
    return true;
}

// The polygon's tool tip tells what the next run measures.
std::string CPgMeas::TipSuffix(UINT item) const {
    // The other kinds get no suffix, as the keys change only the polygon.
    if (item != kPolygonCommand) return {};
    std::string suffix =
        std::string(" (") + bmpxLoadString(::GetKeyState(VK_CONTROL) < 0 ? IDS_MEAS_OPEN : IDS_MEAS_CLOSED);
    if (::GetKeyState(VK_SHIFT) < 0) suffix += std::string(", ") + bmpxLoadString(IDS_MEAS_EASY);
    return suffix + ")";
}

// The Measure page: the distance tool, the flank search's thresholds and
// mode (a change evaluates the last flank distance again), measuring, undo,
// a new sheet and the statistics and judgement blocks of the sheet.
#include <pixutil/frame.h>
#include <zylutil/numeric_fields.h>

#include <algorithm>
#include <iterator>

#include "controller_resource.h"
#include "geo_page_tools.h"
#include "line_width_page_tools.h"
#include "line_width_resource.h"
#include "line_width_windows.h"
#include "result_table.h"

// Turns the operator's input into controller settings and measurements, then shows the
// controller's state again. OnCommand changes the controller, and most of its branches end by
// calling ShowChecks, UpdateControls and refreshSheet, so buttons, boxes and sheet follow the
// controller and keep no state of their own. The thresholds take a longer way: BindFields loads
// them into two members, the numeric fields edit those members, and OnCommand copies them back
// after a change. The methods that use the controller test it for null first, so the page can
// exist before it has one.
IMPLEMENT_DYNCREATE(CPgPfwMeasure, CZylPropertyPage)

namespace {

// The threshold modes in the order of the combo box, with their texts.
constexpr uint32_t kModes[] = {BMPX_PROFILE_EDGE, BMPX_PROFILE_REGRESSION, BMPX_PROFILE_CRACKS};
// Must keep the order and length of kModes, because the combo box index is used directly as an
// index into it: entry 1 shows IDS_LW_REGRESSION and selects BMPX_PROFILE_REGRESSION.
constexpr UINT kModeTexts[] = {IDS_LW_EDGE, IDS_LW_REGRESSION, IDS_LW_CRACKS};

// The field edits *value in place, so the pointer has to be a member of the page and not a local
// variable.
void bindThreshold(CWnd* page, int id, int* value) {
    HWND field = ::GetDlgItem(page->m_hWnd, id);
    nedInit(field, value, 0, 100);
    nedSetPropDouble(field, NED_PROP_INCREMENT, 1.0);
    nedSetPropDouble(field, NED_PROP_PAGE, 5.0);
    nedUpdate(field);
}

}  // namespace

CPgPfwMeasure::CPgPfwMeasure() : CPgMeasBase(IDD_LW_MEASURE_PAGE, HELP_LW_MEASURE_PAGE) {}

BOOL CPgPfwMeasure::OnInitDialog() {
    CPgMeasBase::OnInitDialog();
    BindFields();
    line_width_tools::build(m_tools, line_width_tools::tools(), this, IDC_LW_TOOL_PLACE, IDB_LW_TOOLS);
    for (UINT text : kModeTexts)
        SendDlgItemMessage(IDC_LW_THRESHOLD_MODE, CB_ADDSTRING, 0, LPARAM(bmpxLoadString(text)));
    // Comes after the combo box is filled, since CB_SETCURSEL can only select an entry that
    // exists.
    ShowChecks();
    UpdateControls();
    return TRUE;
}

// The controller may have changed while another page was in front, so the checks and the enabled
// buttons are taken from it again.
BOOL CPgPfwMeasure::OnSetActive() {
    const BOOL active = CPgMeasBase::OnSetActive();
    ShowChecks();
    UpdateControls();
    return active;
}

void CPgPfwMeasure::BindFields() {
    if (m_hWnd == nullptr || m_controller == nullptr) return;
    m_threshold1 = m_controller->GetThreshold1();
    m_threshold2 = m_controller->GetThreshold2();
    bindThreshold(this, IDC_LW_THRESHOLD1, &m_threshold1);
    bindThreshold(this, IDC_LW_THRESHOLD2, &m_threshold2);
}

// Also corrects the controller: a kind that has no button on this bar is replaced by
// BMPX_MEASURE_PROFILE, so one button is always pressed.
void CPgPfwMeasure::ShowChecks() {
    if (m_hWnd == nullptr || m_controller == nullptr) return;
    // One tool and one threshold mode at a time.
    if (geo_tools::byValue(line_width_tools::tools(), m_controller->Kind()) == nullptr)
        m_controller->SetKind(BMPX_MEASURE_PROFILE);
    m_controller->SetThresholdMode(m_controller->GetThresholdMode());
    geo_tools::check(m_tools, line_width_tools::tools(), m_controller->Kind());
    // A mode missing from kModes gives index 3, one past the last entry, and the combo box then
    // shows no selection.
    const auto mode = std::find(std::begin(kModes), std::end(kModes), m_controller->GetThresholdMode());
    SendDlgItemMessage(IDC_LW_THRESHOLD_MODE, CB_SETCURSEL, WPARAM(mode - std::begin(kModes)), 0);
    CheckDlgButton(IDC_LW_STATISTICS, m_controller->GetStatistics() != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LW_JUDGEMENT, m_controller->GetJudgement() != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CPgPfwMeasure::UpdateControls() {
    if (m_hWnd == nullptr || m_controller == nullptr) return;
    // Undo(TRUE) only asks whether there is something to undo; the undo itself is Undo(FALSE) in
    // OnCommand.
    geo_tools::enable(this, IDC_LW_UNDO, m_controller->Undo(TRUE) == 1);
    const CMeasTableBase* table = m_controller->Table();
    geo_tools::enable(this, IDC_LW_RESTART, table != nullptr && table->GetStatisticsRow() > 1);
    // Judgement implies the statistics block.
    geo_tools::enable(this, IDC_LW_STATISTICS, m_controller->GetJudgement() == 0);
}

BOOL CPgPfwMeasure::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (m_controller == nullptr) return CPgMeasBase::OnCommand(wParam, lParam);
    // Choosing a tool only sets the kind for the next measurement, so this branch returns without
    // the full refresh below.
    if (const tagMODE_TOOLBAR* tool = bmpxToolOfCommand(line_width_tools::tools(), id)) {
        m_controller->SetKind(tool->nMode);
        ShowChecks();
        return TRUE;
    }
    switch (id) {
        case IDC_LW_MEASURE:
            bmpxRestoreImageForDemo();
            m_controller->Measure();
            line_width_tools::returnToPage(this);
            break;
        case IDC_LW_UNDO:
            m_controller->Undo(FALSE);
            break;
        case IDC_LW_RESTART:
            // Any answer but Yes leaves the table as it is.
            if (bmpxErrorMessage(IDS_MEAS_RESTART, BMPX_NO_LINE, MB_YESNO | MB_ICONQUESTION) == IDYES)
                m_controller->StartNewTable(FALSE);
            break;
        case IDC_LW_STATISTICS:
            m_controller->SetStatistics(line_width_tools::checked(this, IDC_LW_STATISTICS));
            break;
        case IDC_LW_JUDGEMENT:
            m_controller->SetJudgement(line_width_tools::checked(this, IDC_LW_JUDGEMENT));
            break;
        case IDC_LW_THRESHOLD1:
        case IDC_LW_THRESHOLD2:
            if (code == NEDN_TYPED) {
                line_width_tools::pauseWhileTyping(this, int(id));
            } else if (code == NEDN_CHANGED) {
                // Both thresholds are written whichever field changed; the other member still
                // holds its current value. They must be set before the flank distance is evaluated
                // again.
                m_controller->SetThreshold1(m_threshold1);
                m_controller->SetThreshold2(m_threshold2);
                m_controller->ReevaluateFlankDistance(TRUE);
            }
            break;
        case IDC_LW_THRESHOLD_MODE: {
            // The combo box also reports focus changes and opening or closing its list; these
            // change nothing and skip the refresh.
            if (code != CBN_SELCHANGE) return TRUE;
            const LRESULT pick = SendDlgItemMessage(IDC_LW_THRESHOLD_MODE, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL returns -1 when nothing is selected, which falls back to the first
            // mode, BMPX_PROFILE_EDGE.
            m_controller->SetThresholdMode(pick >= 0 && pick < LRESULT(std::size(kModes)) ? kModes[pick] : kModes[0]);
            m_controller->ReevaluateFlankDistance(TRUE);
            break;
        }
        default:
            return CPgMeasBase::OnCommand(wParam, lParam);
    }
    ShowChecks();
    UpdateControls();
    // A new table or the judgement switched brings or takes the Judgement
    // page.
    line_width_tools::refreshSheet(this);
    return TRUE;
}

BOOL CPgPfwMeasure::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == UINT(TBN_GETINFOTIP) && header->idFrom == IDC_LW_TOOL_BAR)
        return geo_tools::tip(line_width_tools::tools(), lParam) ? TRUE : FALSE;
    return CPgMeasBase::OnNotify(wParam, lParam, result);
}

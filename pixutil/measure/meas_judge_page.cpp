// The Judgement page: the judgement mode and limits of one column of the
// controller's current result table at a time, and its tolerance files.
#include <pixutil/frame.h>
#include <windows.h>
#include <zylmain/documents.h>
#include <zylutil/file_io.h>
#include <zylutil/numeric_fields.h>

#include "controller_resource.h"
#include "meas_windows.h"
#include "result_table.h"

namespace {

// Edits the judgement limits of the result table column by column, working directly on the table's
// column records. RefreshLists fills the two combo boxes and passes the first judged column to
// SelectColumn, which caches the column pointer and has LoadEdits bind the fields to its limits.
// User changes arrive in OnCommand and end in RewriteSelected, which brings the sheet in line. The
// cached pointer belongs to the current table, so the lists must be refreshed after the controller
// gets another one.
constexpr double kLargest = 3.4028234663852886e38;
// The order is fixed: a text's position in the list is also the mode value, both when LoadEdits
// selects an entry and when OnCommand passes the pick to ChangeMode.
constexpr UINT kModeTexts[] = {IDS_MEAS_MODE_OFF, IDS_MEAS_MODE_ABSOLUTE, IDS_MEAS_MODE_SIGMA};
// Runs parallel to the values array in LoadEdits, so both must keep the order lower, standard,
// upper.
constexpr int kEdits[] = {IDC_JUDGE_LOWER, IDC_JUDGE_STANDARD, IDC_JUDGE_UPPER};
constexpr int kUnits[] = {IDC_JUDGE_LOWER_UNIT, IDC_JUDGE_STANDARD_UNIT, IDC_JUDGE_UPPER_UNIT};

// RefreshLists and OnCommand must apply this same test, or list positions would no longer lead to
// the right columns.
bool judged(const tagBMPX_SHEETCOLUMN& column) {
    return column.type == BMPX_VALUE_INT || column.type == BMPX_VALUE_DOUBLE || column.type == BMPX_VALUE_LONG;
}

}  // namespace

CPgJudgeBase::CPgJudgeBase(UINT helpContext, UINT templateBaseId) : CPgMeasBase(templateBaseId, helpContext) {}

CMeasTableBase* CPgJudgeBase::Table() const { return m_controller != nullptr ? m_controller->Table() : nullptr; }

BOOL CPgJudgeBase::OnInitDialog() {
    CPgMeasBase::OnInitDialog();
    RefreshLists();
    return TRUE;
}

void CPgJudgeBase::RefreshLists() {
    // Without a window there are no lists to fill; OnInitDialog calls this again once they exist.
    if (m_hWnd == nullptr) return;
    SendDlgItemMessage(IDC_JUDGE_PARAMETER, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(IDC_JUDGE_MODE, CB_RESETCONTENT, 0, 0);
    m_firstColumn = -1;
    m_selected = -1;
    m_column = nullptr;
    if (CMeasTableBase* table = Table()) {
        for (int i = 0; i < table->GetColumnCount(); ++i) {
            const tagBMPX_SHEETCOLUMN* column = table->GetColumn(i);
            if (column == nullptr || !judged(*column)) continue;
            if (m_firstColumn < 0) m_firstColumn = i;
            SendDlgItemMessage(IDC_JUDGE_PARAMETER, CB_ADDSTRING, 0, LPARAM(bmpxLoadString(column->title)));
        }
        for (UINT text : kModeTexts) SendDlgItemMessage(IDC_JUDGE_MODE, CB_ADDSTRING, 0, LPARAM(bmpxLoadString(text)));
    }
    // Comes after the mode list is filled, because LoadEdits selects an entry in it. With no table
    // or no judged column the index is still -1, which clears the selection and disables the
    // controls.
    SelectColumn(m_firstColumn);
}

// Takes a table column index, not a position in the parameter list; -1 or a column the table does
// not have leaves nothing selected.
void CPgJudgeBase::SelectColumn(int index) {
    CMeasTableBase* table = Table();
    m_selected = table != nullptr ? index : -1;
    m_column = m_selected >= 0 ? table->GetColumn(m_selected) : nullptr;
    if (m_column == nullptr) m_selected = -1;
    if (m_selected >= 0) {
        SendDlgItemMessage(IDC_JUDGE_PARAMETER, CB_SELECTSTRING, WPARAM(-1), LPARAM(bmpxLoadString(m_column->title)));
        table->SelectColumn(m_selected);
    }
    LoadEdits();
}

void CPgJudgeBase::LoadEdits() {
    const bool selected = m_column != nullptr;
    const DWORD mode = selected ? (m_column->flags & BMPX_JUDGE_MASK) : BMPX_JUDGE_OFF;
    const bool sigma = mode == BMPX_JUDGE_SIGMA;
    if (selected) {
        SendDlgItemMessage(IDC_JUDGE_MODE, CB_SETCURSEL, WPARAM(mode <= 2 ? mode : 0), 0);
        // The fields get the addresses of the column's own limits, which is why the NEDN_CHANGED
        // branch of OnCommand rewrites the sheet without reading the fields.
        double* values[] = {&m_column->lower, &m_column->standard, &m_column->upper};
        for (int i = 0; i < 3; ++i) {
            HWND edit = ::GetDlgItem(m_hWnd, kEdits[i]);
            // Only the standard value may be negative; the lower and upper fields start at 0.
            const double minimum = kEdits[i] == IDC_JUDGE_STANDARD ? -kLargest : 0.0;
            nedInit(edit, values[i], minimum, kLargest);
            nedSetPropDouble(edit, NED_PROP_INCREMENT, sigma ? 0.1 : 1.0);
            nedSetPropDouble(edit, NED_PROP_PAGE, sigma ? 0.5 : 10.0);
            nedUpdate(edit);
        }
    }
    const char* unit = !selected || mode == BMPX_JUDGE_OFF ? ""
                       : sigma                              ? bmpxLoadString(IDS_MEAS_SIGMA_UNIT)
                                                            : m_column->unit;
    for (int id : kUnits) SetDlgItemText(id, unit);
    for (int id : {IDC_JUDGE_LOWER, IDC_JUDGE_UPPER, IDC_JUDGE_MODE, IDC_JUDGE_FILE})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(selected ? TRUE : FALSE);
    // In sigma mode the standard field is locked, while the lower and upper limits stay editable.
    if (CWnd* standard = GetDlgItem(IDC_JUDGE_STANDARD)) standard->EnableWindow(selected && !sigma ? TRUE : FALSE);
}

void CPgJudgeBase::RewriteSelected() {
    if (CMeasTableBase* table = Table(); table != nullptr && m_selected >= 0) table->RewriteJudgement(m_selected);
}

void CPgJudgeBase::ChangeMode(DWORD mode) {
    CMeasTableBase* table = Table();
    // Picking the current mode again stops here, so it neither asks nor resets the limits.
    if (table == nullptr || m_selected < 0 || table->GetJudgeMode(m_selected) == mode) return;
    // A change of mode overwrites the limits with defaults, so the operator is asked first unless
    // the column's judgement is off.
    if (!table->IsOff(m_selected) &&
        bmpxErrorMessage(IDS_MEAS_CHANGE_MODE, BMPX_NO_LINE, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        // The combo box already shows the refused mode; reloading puts it back to the column's
        // own.
        LoadEdits();
        return;
    }
    table->SetJudgeMode(m_selected, mode);
    table->SetDefaultLimits(m_selected);
    // Runs after both table calls, since it reads the new mode from the column's flags and shows
    // the new limits.
    LoadEdits();
    RewriteSelected();
}

BOOL CPgJudgeBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    CMeasTableBase* table = Table();
    if (id == IDC_JUDGE_PARAMETER && code == CBN_SELCHANGE && table != nullptr) {
        const LRESULT pick = SendDlgItemMessage(IDC_JUDGE_PARAMETER, CB_GETCURSEL, 0, 0);
        // The list holds the judged columns in column order.
        int seen = -1;
        for (int i = 0; i < table->GetColumnCount(); ++i) {
            const tagBMPX_SHEETCOLUMN* column = table->GetColumn(i);
            // The counter advances only on judged columns. If columns 1 and 3 are the judged ones,
            // pick 1 counts 0 at column 1 and 1 at column 3, so column 3 is selected. A pick of -1
            // (no selection) matches nothing, as the first count is already 0.
            if (column != nullptr && judged(*column) && ++seen == int(pick)) {
                SelectColumn(i);
                break;
            }
        }
        return TRUE;
    }
    if (id == IDC_JUDGE_MODE && code == CBN_SELCHANGE) {
        const LRESULT pick = SendDlgItemMessage(IDC_JUDGE_MODE, CB_GETCURSEL, 0, 0);
        if (pick >= 0 && pick <= 2) ChangeMode(DWORD(pick));
        return TRUE;
    }
    if ((id == IDC_JUDGE_LOWER || id == IDC_JUDGE_STANDARD || id == IDC_JUDGE_UPPER) && code == NEDN_CHANGED) {
        RewriteSelected();
        return TRUE;
    }
    if (id == IDC_JUDGE_FILE && code == BN_CLICKED && table != nullptr) {
        if (table->ToleranceFileDialog(nullptr, 0x70) == DLGFIO_LOADED) {
            // Selecting the same index again fetches the column anew and shows the loaded limits
            // before the sheet is rewritten.
            SelectColumn(m_selected);
            RewriteSelected();
        }
        return TRUE;
    }
    return CPgMeasBase::OnCommand(wParam, lParam);
}

BOOL CPgJudgeBase::OnSetActive() {
    const BOOL active = CPgMeasBase::OnSetActive();
    // The table may have changed while another page was in front, so each activation starts again
    // at the first judged column.
    RefreshLists();
    if (CMeasTableBase* table = Table(); table != nullptr && table->GetSheet() != nullptr) {
        docMaximize(table->GetSheet());
        ::BringWindowToTop(table->GetSheet());
    }
    return active;
}

// Undoes the window arrangement made by OnSetActive and stores the tolerances as defaults; without
// a sheet both are skipped.
BOOL CPgJudgeBase::OnKillActive() {
    if (CMeasTableBase* table = Table(); table != nullptr && table->GetSheet() != nullptr) {
        docRestore(table->GetSheet());
        if (HWND image = docGetActiveImage()) ::BringWindowToTop(image);
        table->SaveDefaultTolerances();
    }
    return CPgMeasBase::OnKillActive();
}

/*
 * Runs one dialog in two modes: setting a single table cell, or filling a table from a sheet. The
 * mode decides the labels, how many number fields are shown and which input is required. OK checks
 * the input and stores it in the dialog, and the command functions then read it back and call the
 * table exports.
 */
#include "table_dialog.h"

#include "exports_tables.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"
#include "table_component.h"

#include <afx/module_state.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr LRESULT kTableChanged = 1, kTableNotChanged = 0, kTableDialogCancelled = 2;
constexpr UINT kStrSetCellCaption = 2750, kStrFromSheetCaption = 2751, kStrText = 2752, kStrSheet = 2753;
// The entries stand in the order of the number fields, so entry i labels field i.
constexpr UINT kStrCellLabels[2] = {2754, 2755};
constexpr UINT kStrAreaLabels[4] = {2756, 2757, 2758, 2759};
constexpr UINT kStrNoTable = 2760, kStrNoCellNumbers = 2761, kStrNoArea = 2762, kStrNoCell = 2763,
               kStrNotFilled = 2764, kStrNoSheet = 2765;

void tellAboutTable(const CString& text) {
    repMessageBox(0, static_cast<LPCSTR>(text), MB_OK | MB_ICONEXCLAMATION, IDOK);
}

// A whole number as typed, within the range of 32-bit numbers.
bool readWholeTableNumber(const char* text, LONG& number) {
    // An empty text has to be refused here: strtoll would return 0 with end at the terminating
    // null, which the test below would take for a valid number.
    if (!*text) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // "12a" fails because end stops at the "a"; 3000000000 fits a long long but fails the range
    // test.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    number = LONG(value);
    return true;
}

}  // namespace

CRepTableDlg::CRepTableDlg(Mode mode, std::string table, CWnd* parent)
    : CZylDialog(kTableDialog, parent), m_mode(mode), m_table(std::move(table)) {}

BOOL CRepTableDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    const bool cell = m_mode == SetCell;
    SetWindowText(repLoadString(cell ? kStrSetCellCaption : kStrFromSheetCaption));
    SetDlgItemText(kTableNameField, m_table.c_str());
    SetDlgItemText(kTableSourceLabel, repLoadString(cell ? kStrText : kStrSheet));
    // All four label and field pairs are visited in either mode, so that the ones beyond
    // numberCount() are hidden.
    for (int i = 0; i < 4; ++i) {
        const bool used = i < numberCount();
        if (used) SetDlgItemText(kTableNumberLabels[i], repLoadString(cell ? kStrCellLabels[i] : kStrAreaLabels[i]));
        GetDlgItem(kTableNumberLabels[i])->ShowWindow(used ? SW_SHOW : SW_HIDE);
        GetDlgItem(kTableNumberFields[i])->ShowWindow(used ? SW_SHOW : SW_HIDE);
    }
    return TRUE;
}

// Reads in two passes: the first trims the texts and counts the filled fields, the second converts
// them. The count must be complete before conversion, since it tells a sheet without an area from
// an area typed in part.
bool CRepTableDlg::readNumbers() {
    int typed = 0;
    CString texts[4];
    for (int i = 0; i < numberCount(); ++i) {
        GetDlgItemText(kTableNumberFields[i], texts[i]);
        texts[i].Trim();
        typed += texts[i].IsEmpty() ? 0 : 1;
    }
    // The whole visible sheet: no area at all.
    m_hasArea = typed > 0;
    // With no field filled, FromSheet succeeds and leaves m_numbers alone, so callers must ask
    // HasArea() first. With three of four filled, the empty one fails below and gets the focus.
    if (m_mode == FromSheet && typed == 0) return true;
    for (int i = 0; i < numberCount(); ++i)
        if (!readWholeTableNumber(static_cast<LPCSTR>(texts[i]), m_numbers[i])) {
            tellAboutTable(repLoadString(m_mode == SetCell ? kStrNoCellNumbers : kStrNoArea));
            GotoDlgCtrl(GetDlgItem(kTableNumberFields[i]));
            return false;
        }
    return true;
}

// Each failed check shows its message, moves the focus to the field concerned and returns without
// the base OnOK, so the dialog stays open. An empty source is refused for a sheet name but
// accepted as the text of a cell.
void CRepTableDlg::OnOK() {
    CString table, source;
    GetDlgItemText(kTableNameField, table);
    GetDlgItemText(kTableSourceField, source);
    if (table.IsEmpty()) {
        tellAboutTable(repLoadString(kStrNoTable));
        GotoDlgCtrl(GetDlgItem(kTableNameField));
        return;
    }
    if (m_mode == FromSheet && source.IsEmpty()) {
        tellAboutTable(repLoadString(kStrNoSheet));
        GotoDlgCtrl(GetDlgItem(kTableSourceField));
        return;
    }
    if (!readNumbers()) return;
    m_table = static_cast<LPCSTR>(table);
    m_source = static_cast<LPCSTR>(source);
    CZylDialog::OnOK();
}

// Looks through the model's direct components without descending into groups. The name merely
// fills the table field in advance; with no model or no named table the field starts empty.
std::string repFirstTableOfPage() {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    for (int i = 0; model && i < model->GetComponentCount(); ++i)
        if (auto* table = dynamic_cast<CZylReportTableComponent*>(model->GetComponent(i));
            table && !table->GetName().IsEmpty())
            return static_cast<LPCSTR>(table->GetName());
    return std::string();
}

LRESULT repSetTableCellByDialog() {
    CAfxResourceScope resources(repGetResourceHandle());
    CRepTableDlg dialog(CRepTableDlg::SetCell, repFirstTableOfPage());
    if (dialog.DoModal() != IDOK) return kTableDialogCancelled;
    const LONG row = dialog.GetNumber(0), column = dialog.GetNumber(1);
    // The cell's numbers go to the export as typed, row first; when it returns zero, the message
    // repeats them with the table's name.
    if (repSetSheetCell(dialog.GetTable().c_str(), row, column, dialog.GetSource().c_str())) return kTableChanged;
    CString text;
    text.Format(static_cast<LPCSTR>(repLoadString(kStrNoCell)), dialog.GetTable().c_str(), long(row), long(column));
    tellAboutTable(text);
    return kTableNotChanged;
}

LRESULT repInsertTableFromSheetByDialog() {
    CAfxResourceScope resources(repGetResourceHandle());
    CRepTableDlg dialog(CRepTableDlg::FromSheet, repFirstTableOfPage());
    if (dialog.DoModal() != IDOK) return kTableDialogCancelled;
    const char* table = dialog.GetTable().c_str();
    const char* sheet = dialog.GetSource().c_str();
    // The area call is made only when numbers were typed, because the four values are not set by
    // the dialog otherwise.
    const BOOL filled = dialog.HasArea() ? repInsertTableFromSheetArea(table, sheet, dialog.GetNumber(0),
                                                                       dialog.GetNumber(1), dialog.GetNumber(2),
                                                                       dialog.GetNumber(3))
                                         : repInsertTableFromSheet(table, sheet);
    if (filled) return kTableChanged;
    CString text;
    text.Format(static_cast<LPCSTR>(repLoadString(kStrNotFilled)), table, sheet);
    tellAboutTable(text);
    return kTableNotChanged;
}

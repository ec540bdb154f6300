// Spectra and table columns: command 7522 copies the active spectrum into
// a new table window, command 7546 makes the active spectrum from a
// selected table column with the table-to-graph dialog.
#include <afx/module_state.h>
#include <afx/dialog.h>
#include <afx/winapp.h>

#include <cctype>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "document.h"
#include "helpers.h"
#include "hosa/records.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylsheet/zylsheet.h"
#include "zylutil/dialog_store.h"
#include "zylutil/help.h"
#include "zylutil/messages.h"
#include "zylutil/numeric_fields.h"

// Turns a spectrum into a two-column table and a table column back into a spectrum. Both
// directions share one layout: units in row 0, values from row 1, x label and y label as column
// headers. On the way back, the command finds the selected column, fills g_run with defaults, lets
// the dialog edit them and builds the active slot from the result only after OK. The helpers here
// decide where a column's data ends and whether row 0 is a unit or already a value.
int vurSheetColumnRows(HWND table, int column) {
    int row = shGetMaxRowOfCol(table, column);
    char text[80];
    while (row > 1 && shGetCellType(table, row, column) == SHCELL_EMPTY) --row;
    // A text cell holding an empty string is not of type SHCELL_EMPTY, so the loop above stops at
    // it; one such row is dropped here. With rows 9 and 10 empty and blank text in row 8, the
    // result is 7.
    if (row > 1 && shGetCellType(table, row, column) == SHCELL_TEXT) {
        shGetStr(table, row, column, text, sizeof text);
        if (!text[0]) --row;
    }
    // At least 1, which keeps the value count computed from it above zero.
    return row < 1 ? 1 : row;
}

// Row 0 counts as a unit only if it is text that does not begin with a number: "nm" is a unit,
// while "12.5" or "5 nm" is not and clears the buffer. An empty text cell also returns true, with
// an empty unit.
bool vurSheetUnitCell(HWND table, int column, char* text, int size) {
    if (size > 0) text[0] = 0;
    if (shGetCellType(table, 0, column) != SHCELL_TEXT) return false;
    shGetStr(table, 0, column, text, size);
    char* end = nullptr;
    std::strtod(text, &end);
    if (end != text) {
        text[0] = 0;
        return false;
    }
    return true;
}

namespace spectra_sheet {

// Carries the defaults from the command into the dialog and the user's entries back.
struct Run {
    HWND table = nullptr;
    int selected = 0;
    std::vector<int> others;  // the other columns in table order
    // Matches the entry index of the x column box, which is filled in the order of `others`; it is
    // not a table column number.
    int xColumn = -1;         // index into `others`, -1 none
    // 1 when row 0 of the selected column holds a unit, otherwise 0.
    int firstRow = 0;
    int emptyUnit = -1;       // the empty entry of the x unit box
    std::string title, xLabel, xUnit, yUnit, yLabel;
    double xStart = 0, xStep = 1;
};

// Replaced by a fresh Run each time the command starts, so that nothing, such as the index of an
// empty unit entry, carries over from an earlier dialog.
Run g_run;

// The caller sets `table` before DoModal. The number fields work on the members xStart and xStep,
// which reach g_run only in OnOK.
class CSheetGraphDlg : public CDialog {
public:
    CSheetGraphDlg() : CDialog(10013) {}
    HWND table = nullptr;
    double xStart = 0, xStep = 1;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetDlgItemText(1000, g_run.title.c_str());
        SetDlgItemText(1003, g_run.yUnit.c_str());
        SetDlgItemText(1004, g_run.yLabel.c_str());
        ::SendDlgItemMessage(m_hWnd, 1000, EM_LIMITTEXT, 39, 0);
        ::SendDlgItemMessage(m_hWnd, 1003, EM_LIMITTEXT, 19, 0);
        ::SendDlgItemMessage(m_hWnd, 1004, EM_LIMITTEXT, 39, 0);
        for (int c : g_run.others) {
            char header[80] = "";
            shGetHeader(table, c, header, sizeof header);
            ::SendDlgItemMessage(m_hWnd, 1002, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(header));
        }
        if (g_run.xColumn >= 0) ::SendDlgItemMessage(m_hWnd, 1002, CB_SETCURSEL, static_cast<WPARAM>(g_run.xColumn), 0);
        // Units are offered only when the selected column has one itself; otherwise row 0 is data.
        // Each distinct unit is added once.
        if (g_run.firstRow == 1) {
            for (int c : g_run.others) {
                char unit[80] = "";
                shGetStr(table, 0, c, unit, sizeof unit);
                if (!unit[0]) {
                    // The blank entry is added at most once and its index kept, because
                    // takeXColumn picks it by index instead of searching for an empty string.
                    if (g_run.emptyUnit < 0)
                        g_run.emptyUnit = static_cast<int>(::SendDlgItemMessage(m_hWnd, 1001, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("")));
                } else if (::SendDlgItemMessage(m_hWnd, 1001, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(unit)) == CB_ERR) {
                    ::SendDlgItemMessage(m_hWnd, 1001, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(unit));
                }
            }
        }
        takeXColumn();
        nedInit(::GetDlgItem(m_hWnd, 1005), &xStart, -1e20, 1e20);
        nedInit(::GetDlgItem(m_hWnd, 1006), &xStep, -1e20, 1e20);
        // String 7019 names the same store here, in OnOK and in OnCancel; change all three
        // together.
        dlgRestoreData(m_hWnd, vurLoadString(7019));
        return TRUE;
    }

    // The x column's unit entry and its first two data rows as x start and step.
    void takeXColumn() {
        // These defaults stand when there is no x column or its first data row gives no number.
        xStart = 0;
        xStep = 1;
        if (g_run.xColumn < 0) return;
        const int c = g_run.others[static_cast<size_t>(g_run.xColumn)];
        if (g_run.firstRow == 1) {
            char unit[80] = "";
            shGetStr(table, 0, c, unit, sizeof unit);
            const LRESULT entry = unit[0] ? ::SendDlgItemMessage(m_hWnd, 1001, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(unit))
                                          : g_run.emptyUnit;
            // Both a failed search and a missing blank entry give -1; the box is then left as it
            // is.
            if (entry != CB_ERR && entry >= 0) ::SendDlgItemMessage(m_hWnd, 1001, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        }
        double first = 0, second = 0;
        // First rows of 400 and 402 give start 400 and step 2. If the second row gives no number,
        // the step is 1.
        if (shGetDbl(table, g_run.firstRow, c, &first)) {
            xStart = first;
            xStep = shGetDbl(table, g_run.firstRow + 1, c, &second) ? second - first : 1;
        }
        nedUpdate(::GetDlgItem(m_hWnd, 1005));
        nedUpdate(::GetDlgItem(m_hWnd, 1006));
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == 1002 && HIWORD(wParam) == CBN_SELCHANGE) {
            // Without a selection CB_GETCURSEL gives -1, which is also the value for no x column.
            // Choosing a column recomputes start and step, replacing what was typed.
            g_run.xColumn = static_cast<int>(::SendDlgItemMessage(m_hWnd, 1002, CB_GETCURSEL, 0, 0));
            takeXColumn();
            return TRUE;
        }
        if (LOWORD(wParam) == IDHELP) {
            utlShowHelp(0x0001, 31051, nullptr, 0);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    // Runs its checks from title to step to row counts, and the first one that fails keeps the
    // dialog open. Differing row counts only raise a question, which the user may answer with yes.
    bool CheckInput() {
        char text[80] = "";
        ::GetDlgItemText(m_hWnd, 1000, text, sizeof text);
        if (vurIsBlank(text)) {
            vurWarning(m_hWnd, 3025, MB_OK | MB_ICONSTOP);
            return false;
        }
        // The fields are updated first because the step test below reads the member, not the
        // field.
        nedUpdate(::GetDlgItem(m_hWnd, 1005), TRUE);
        nedUpdate(::GetDlgItem(m_hWnd, 1006), TRUE);
        // Written as a negation so that NaN is refused too. An x column that falls, such as 402
        // then 400, gives step -2 and stops here until the step is changed.
        if (!(xStep > 0)) {
            vurWarning(m_hWnd, 3026, MB_OK | MB_ICONSTOP);
            return false;
        }
        if (g_run.xColumn >= 0) {
            const int c = g_run.others[static_cast<size_t>(g_run.xColumn)];
            if (vurSheetColumnRows(table, c) != vurSheetColumnRows(table, g_run.selected) &&
                vurWarning(m_hWnd, 3027, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
        }
        return true;
    }

    // Copies the entries into g_run before the base class closes the dialog, since the command
    // reads them after DoModal returns.
    void OnOK() override {
        if (!CheckInput()) return;
        dlgStoreData(m_hWnd, vurLoadString(7019));
        char text[80] = "";
        ::GetWindowText(::GetDlgItem(m_hWnd, 1002), text, sizeof text);
        // The box's own text is taken, not an index, so it becomes the label whichever entry it
        // came from.
        g_run.xLabel = text;
        ::GetWindowText(::GetDlgItem(m_hWnd, 1001), text, sizeof text);
        g_run.xUnit = text;
        ::GetDlgItemText(m_hWnd, 1000, text, sizeof text);
        g_run.title = text;
        ::GetDlgItemText(m_hWnd, 1003, text, sizeof text);
        g_run.yUnit = text;
        ::GetDlgItemText(m_hWnd, 1004, text, sizeof text);
        g_run.yLabel = text;
        g_run.xStart = xStart;
        g_run.xStep = xStep;
        CDialog::OnOK();
    }

    // Stores the entries as OnOK does but leaves g_run alone; the command stops on any result
    // other than IDOK.
    void OnCancel() override {
        dlgStoreData(m_hWnd, vurLoadString(7019));
        CDialog::OnCancel();
    }
};

}  // namespace spectra_sheet

// A state query is answered before anything is created. Otherwise the active spectrum is written
// to a new window and 1 is returned, or 0 if that fails.
LRESULT vurCmdSpectrumToSheet(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return vurCheckSourceSlot(static_cast<WORD>(vurActiveIndex() + 1), true, false) ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    spectra::ResourceScope resources;
    tagSPCSLOT* s = vurActiveSlot();
    if (!s || !s->inUse) return 0;
    // The loops below run to header.channels, so fewer stored values than that would be read past
    // their end.
    if (s->values.size() < s->header.channels) {
        OutOfMemoryError();
        return 0;
    }
    HWND table = shCreateWindow(nullptr, 0, 0);
    if (!table) {
        vurWarning(nullptr, 3018, MB_OK | MB_ICONSTOP);
        return 0;
    }
    char own[128] = "", suffix[128];
    ::GetWindowText(table, own, 121);
    std::snprintf(suffix, sizeof suffix, vurLoadString(1512), vurActiveIndex() + 1u);
    ::SetWindowText(table, (std::string(own) + suffix + s->header.title).c_str());
    // Pairs with the TRUE call after the last value; the whole table is filled between the two.
    shUpdateWindow(table, FALSE);
    shSetCellAttr(table, 1, 0);
    shSetCellAttr(table, 4, 1);
    shSetCellAttr(table, 3, 3);
    shSetColWidth(table, 0, 14);
    shSetColWidth(table, 1, 14);
    shSetRowLabelStart(table, 1);
    // further1 holds the x label and further2 the y label; vurCmdSheetToSpectrum writes them back
    // in the same order.
    shSetHeader(table, 0, s->header.further1);
    shSetHeader(table, 1, s->header.further2);
    shSetStr(table, 0, 0, s->header.xUnit);
    shSetStr(table, 0, 1, s->header.yUnit);
    shSetCellAttr(table, 3, 2);
    shSetCellAttr(table, 4, 0);
    shSetCellAttr(table, 5, 2);
    // Channel n goes to row n + 1, because row 0 holds the units. With start 400 and step 0.5, row
    // 1 gets 400 and row 3 gets 401.
    for (DWORD n = 0; n < s->header.channels; ++n)
        shSetDbl(table, static_cast<int>(n + 1), 0, n * s->header.xStep + s->header.xStart);
    shSetCellAttr(table, 5, 2);
    for (DWORD n = 0; n < s->header.channels; ++n) shSetDbl(table, static_cast<int>(n + 1), 1, s->values[n]);
    shUpdateWindow(table, TRUE);
    return 1;
}

// Needs a whole column selected in a table and an unprotected active spectrum. Both are tested
// again after the state query, since the command can also run without one.
LRESULT vurCmdSheetToSpectrum(tagHOSACMD* command) {
    namespace ss = spectra_sheet;
    const WORD number = static_cast<WORD>(vurActiveIndex() + 1);
    HWND table = shGetWinWithSelection();
    DWORD column = 0;
    const bool columnSelected = table && shGetSelection(table, &column) == SHSEL_COLUMN;
    if (command->nFlags & HOSACMD_QUERYSTATE) {
        if (vurIsProtected(number) || !columnSelected ||
            shGetCellType(table, 1, static_cast<int>(column)) == SHCELL_EMPTY)
            return HOSASTATE_DISABLED;
        return HOSASTATE_ENABLED;
    }
    if (!columnSelected) return 0;
    if (vurIsProtected(number)) {
        vurProtectedWarning(nullptr, number);
        return 0;
    }
    // A changed spectrum is replaced only when the user agrees.
    if (const tagSPCSLOT* active = vurActiveSlot();
        active && active->inUse && active->modified &&
        vurWarningText(nullptr, 3042, active->header.title, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    spectra::ResourceScope resources;
    ss::g_run = ss::Run{};
    ss::Run& run = ss::g_run;
    run.table = table;
    run.selected = static_cast<int>(column);
    const int columns = shGetCols(table);
    for (int c = 0; c < columns; ++c)
        if (c != run.selected) run.others.push_back(c);
    // Proposes the column left of the selected one as x, or the right neighbour for column 0. With
    // column 3 selected, `others` is 0, 1, 2, 4 and index 2 means column 2.
    if (!run.others.empty()) run.xColumn = run.selected == 0 ? 0 : run.selected - 1;
    const int rows = vurSheetColumnRows(table, run.selected);
    char title[128] = "";
    ::GetWindowText(table, title, sizeof title);
    std::string t = title;
    // The folder goes first, so that a dot in a folder name cannot cut the title:
    // "data.old\run1.txt" becomes "run1".
    const size_t slash = t.find_last_of("\\/");
    if (slash != std::string::npos) t = t.substr(slash + 1);
    const size_t dot = t.rfind('.');
    if (dot != std::string::npos) t.resize(dot);
    run.title = t;
    char header[80] = "";
    shGetHeader(table, run.selected, header, sizeof header);
    run.yLabel = header;
    char unit[80] = "";
    DWORD count;
    if (vurSheetUnitCell(table, run.selected, unit, sizeof unit)) {
        run.yUnit = unit;
        run.firstRow = 1;
        // The last data row is `rows` in both cases. With rows 100 there are 100 values from row 1
        // after a unit, or 101 from row 0 without one.
        count = static_cast<DWORD>(rows);
    } else {
        count = static_cast<DWORD>(rows + 1);
    }
    ss::CSheetGraphDlg dialog;
    dialog.table = table;
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK) return result;
    // The dialog ended with OK: the values are read before the slot is
    // replaced, so that a lack of memory leaves the spectrum as it was.
    std::vector<double> values;
    try {
        values.assign(count, 0.0);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return 0;
    }
    for (DWORD i = 0; i < count; ++i) shGetDbl(table, run.firstRow + static_cast<int>(i), run.selected, &values[i]);
    vurResetDocument();
    tagSPCSLOT& s = *vurActiveSlot();
    vurClearSlot(s);
    // The local vector is empty in effect from here on; use s.values.
    s.values = std::move(values);
    tagSPCHEADER& h = s.header;
    h = tagSPCHEADER{};
    h.channels = count;
    h.xStep = run.xStep;
    h.xStart = run.xStart;
    // The x of the last channel, not one step past it: 101 channels from 400 in steps of 0.5 end
    // at 450, with a span of 50. count is at least 1, so count - 1 cannot wrap.
    h.xEnd = (count - 1) * h.xStep + h.xStart;
    h.xSpan = h.xEnd - h.xStart;
    h.creatorVersion = vurGetModuleVersion();
    vurCopyText(h.title, run.title.c_str());
    vurCopyText(h.xUnit, run.xUnit.c_str());
    vurCopyText(h.yUnit, run.yUnit.c_str());
    vurCopyText(h.further1, run.xLabel.c_str());
    vurCopyText(h.further2, run.yLabel.c_str());
    // The new spectrum comes from a table, so it has no file path and no comment yet.
    s.path[0] = 0;
    s.comment[0] = 0;
    const WORD index = vurActiveIndex();
    // Called once values and header are complete; the view, overlay box and titles updated below
    // refer to the new contents.
    vurNewSpectrumInSlot(s, index);
    vurEnableViewCommands(true);
    vurCheckViewCommands(&s);
    vurFillOverlayCombo(true);
    vurInvalidateGraph(16);
    vurSetDocumentTitle(vurFormatFrameTitle(h.title, number), nullptr);
    vurSetDocumentPath(h.title, FALSE);
    vurStampDate(number);
    vurStampTime(number);
    vurSetFilledItem(number, s, 1);
    return 1;
}

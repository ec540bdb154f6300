// Result sheets of the measuring tools.
#include "result_sheets.h"

#include <afx/frame.h>
#include <afx/mdi.h>
#include <afx/winapp.h>

#include <strings.h>

#include <algorithm>

#include "helpers.h"
#include "module.h"
#include "zylmain/documents.h"
#include "zylsheet/zylsheet.h"

// Finds or creates the sheet window a measurement goes into and fills its cells.
// vurOpenResultSheet returns the window together with the row, the first column and the new-block
// flag, and the writing and scrolling functions take that row and column. Headers are addressed by
// a negative row, units lie in row 0 and values start at row 1. A refused call returns null, so
// the outputs count only with a window in hand.
HWND vurOpenResultSheet(LONG* row, LONG* column, DWORD* newBlock, const char* unit1, const char* unit2,
                        const char* unit3, const char* unit4, const char* unit5, const char* unit6) {
    if (!row || !column || !newBlock || !unit1) return nullptr;
    const char* units[6] = {unit1, unit2, unit3, unit4, unit5, unit6};
    HWND w = shGetWinWithSelection();
    DWORD c = 0;
    if (w && shGetSelection(w, &c) == 2) {
        // The last filled row decides: with 7 the new measurement goes to row 8, with 0 a new
        // block starts at row 1.
        const int m = shGetMaxRowOfCol(w, static_cast<int>(c));
        if (m > 0) {
            for (int i = 0; i < 6 && units[i]; ++i) {
                char text[40] = "";
                // Units compare without regard to case, and one mismatch refuses the call before
                // the outputs are written.
                if (!shGetStr(w, 0, static_cast<int>(c) + i, text, sizeof text) || strcasecmp(text, units[i]) != 0) {
                    vurWarning(nullptr, 3023, MB_OK | MB_ICONSTOP);
                    return nullptr;
                }
            }
            *row = m + 1;
            *newBlock = 0;
        } else {
            *row = 1;
            *newBlock = 1;
        }
        shSetSelection(w, 0, 0);
        docSetActive(w, 0);
        shUpdateWindow(w, TRUE);
        *column = static_cast<LONG>(c);
        return w;
    }
    w = shCreateWindow(nullptr, 0, 0);
    // Copes with a null window, so the check for a failed creation can come after it.
    vurPlaceResultSheet(w);
    if (!w) return nullptr;
    shSetRowLabelStart(w, 1);
    *row = 1;
    *column = 0;
    *newBlock = 1;
    return w;
}

void vurPlaceResultSheet(HWND sheet) {
    CFrameWnd* spectrum = spectra::module().frame;
    if (!sheet || ::IsIconic(sheet) || !spectrum || !::IsWindow(spectrum->m_hWnd) || ::IsZoomed(spectrum->m_hWnd))
        return;
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!main || !main->m_hWndMDIClient) return;
    docSetActive(spectrum->m_hWnd, 0);
    RECT area{};
    ::GetWindowRect(main->m_hWndMDIClient, &area);
    // The sheet starts 40 % down the client area: for an area from 100 to 1100 its top is at 500.
    area.top += (area.bottom - area.top) * 4 / 10;
    // GetWindowRect gives screen coordinates, but a child window is positioned in its parent's
    // client coordinates.
    POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
    ::ScreenToClient(main->m_hWndMDIClient, &corners[0]);
    ::ScreenToClient(main->m_hWndMDIClient, &corners[1]);
    ::SetWindowPos(sheet, spectrum->m_hWnd, corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                   corners[1].y - corners[0].y, SWP_NOACTIVATE);
}

void vurSheetWriteTexts(HWND sheet, LONG row, DWORD column, const char* const texts[6]) {
    shUpdateWindow(sheet, FALSE);
    shSetCellAttr(sheet, 4, 1);
    shSetCellAttr(sheet, 3, 3);
    for (int i = 0; i < 6; ++i) {
        const char* t = texts[i];
        if (!t) continue;
        const int c = static_cast<int>(column) + i;
        // An empty text blanks a cell but leaves a header as it is.
        if (t[0])
            row < 0 ? shSetHeader(sheet, c, t) : shSetStr(sheet, row, c, t);
        else if (row >= 0)
            shSetBlank(sheet, row, c);
    }
    shSetCellAttr(sheet, 4, 0);
    shSetCellAttr(sheet, 3, 0);
    shUpdateWindow(sheet, TRUE);
}

void vurSheetWriteUnits(HWND sheet, LONG row, DWORD column, const char* const texts[6]) {
    shSetCellAttr(sheet, 4, 1);
    shSetCellAttr(sheet, 3, 3);
    shUpdateWindow(sheet, FALSE);
    for (int i = 0; i < 6; ++i) {
        const char* t = texts[i];
        if (!t) continue;
        const int c = static_cast<int>(column) + i;
        char present[128] = "";
        if (shGetStr(sheet, row, c, present, sizeof present) && present[0] && !t[0]) continue;
        shSetStr(sheet, row, c, t);
    }
    shUpdateWindow(sheet, TRUE);
}

void vurSheetShowCell(HWND sheet, LONG row, DWORD column) {
    if (shCellVisible(sheet, row, static_cast<int>(column), TRUE)) return;
    DWORD rows = 0, columns = 0;
    shGetVisibleCells(sheet, &rows, &columns);
    // About a sixth of the visible rows stays above the target: 24 rows give 4, 5 rows give 1.
    LONG margin = rows <= 2 ? 0 : std::max<LONG>(1, static_cast<LONG>(rows / 6));
    // With margin 4, row 10 gives top row 6, while row 3 becomes the top row itself.
    const LONG top = margin < row ? row - margin : row;
    int topRow = 0, left = 0;
    shGetTopLeftCell(sheet, &topRow, &left);
    const LONG c = static_cast<LONG>(column);
    const LONG newLeft = c >= left && c < left + static_cast<LONG>(columns) ? left : c - static_cast<LONG>(columns / 8);
    shSetTopLeftCell(sheet, top, newLeft);
}

/*
 * Builds a table window from the archive's records and prints it, copies it to the clipboard or
 * leaves it open. arcSheetPrintOrCopy settles the selection and the printer first, creates the
 * table with its headers, lets writeRecords walk the recordset row by row, and then acts by the
 * kind of request. The walk moves the archive's own recordset, so its position is put back
 * afterwards. A failed read discards the whole table.
 */
#include "sheet_table.h"

#include <cstring>

#include "busy_scope.h"
#include "document.h"
#include "util.h"
#include "zylbase/printing.h"
#include "zylbase/status.h"
#include "zylsheet/zylsheet.h"
#include "zylutil/texts.h"

namespace arc_sheet_table {

// Raised by one for every table made, so that titles differ.
int g_counter = 1;

constexpr UINT kTitleFormat = 4117;
constexpr int kCharacterFieldId = 24;

using arc::StatusProgress;
using arc::WaitCursor;

// Writes the fields of the recordset's current record into a table row;
// false after a database error.
bool writeRow(CArcDoc& archive, HWND table, int row, const std::vector<int>& fields) {
    for (size_t column = 0; column < fields.size(); ++column) {
        const ARC_FIELD& field = archive.FieldTable()[static_cast<size_t>(fields[column])];
        VARIANT value;
        VariantInit(&value);
        const int result = dbGetFieldVariant(archive.Images(), field.name, &value);
        if (result == 0) {
            const std::string text = arcSheetCellText(archive, fields[column], value, 0);
            shSetStr(table, row, static_cast<int>(column), text.c_str());
        }
        // Runs before the result is looked at, so a failed read does not leave the variant's
        // contents behind.
        VariantClear(&value);
        if (result) return false;
    }
    return true;
}

// Fills the table's rows; false after a database error (reported).
bool writeRecords(CArcDoc& archive, HWND table, bool selectionOnly) {
    const std::vector<int>& fields = archive.ViewMap(2);
    const int count = archive.RecordCount();
    WaitCursor wait;
    StatusProgress progress;
    bool ok = true;
    int row = 0;
    if (selectionOnly) {
        const std::vector<int> selected = archive.Selection().Selected();
        for (int position : selected) {
            statusSetProgress(static_cast<DWORD>(row), static_cast<DWORD>(selected.size()));
            if (dbMoveTo(archive.Images(), position) || !writeRow(archive, table, row++, fields)) {
                ok = false;
                break;
            }
        }
    } else {
        int eof = 0;
        // An empty archive makes no move and skips the loop, which counts as success with no rows.
        int result = count > 0 ? dbMoveTo(archive.Images(), 0) : 0;
        // Stops at the record count or the end of the recordset, whichever comes first; an error
        // from dbGetEOF stays in result and fails the walk.
        while (!result && row < count && !(result = dbGetEOF(archive.Images(), &eof)) && !eof) {
            statusSetProgress(static_cast<DWORD>(row), static_cast<DWORD>(count));
            if (!writeRow(archive, table, row++, fields)) {
                result = -1;
                break;
            }
            result = dbMoveNext(archive.Images());
        }
        ok = result == 0;
    }
    if (!ok) arcUtil().ReportDbError();
    // The cache and the record commands expect the current record there.
    if (count > 0) dbMoveTo(archive.Images(), archive.CurrentPosition());
    return ok;
}

// Prints the table on the printer of dc (deleted here).
bool printTable(HWND table, HDC dc) {
    RECT margins{};
    SIZE paper{};
    prnGetMargins(dc, &margins, &paper);
    RECT page = arcSheetPrintableMm(margins, paper);
    // The conversion changes page in place from millimetres to device units. Printing is skipped
    // when it fails, but the DC is deleted either way.
    const bool printed = prnCvtDevicePoints(dc, &page, PRNCVT_TO_DEVICE) && PrintSheetStyle(table, dc, &page);
    ::DeleteDC(dc);
    return printed;
}

}  // namespace arc_sheet_table

int arcSheetTableCounter() { return arc_sheet_table::g_counter; }

// Paper of 210 by 297 with margins of 20 left, 15 top, 10 right and 25 bottom gives the rectangle
// 20, 15, 200, 272.
RECT arcSheetPrintableMm(const RECT& margins, SIZE paper) {
    // The right and bottom edges lie one margin inside the paper's edges.
    return RECT{margins.left, margins.top, paper.cx - margins.right, paper.cy - margins.bottom};
}

std::string arcSheetCellText(const CArcDoc& archive, int fieldIndex, const VARIANT& value, int flags) {
    const ARC_FIELD& field = archive.FieldTable()[static_cast<size_t>(fieldIndex)];
    std::string text;
    arcUtil().FormatFieldValue(field.type, value, &text, flags);
    if (field.id != arc_sheet_table::kCharacterFieldId || flags) return text;
    // The buffer starts zeroed and takes at most 255 bytes, so it stays terminated, and longer
    // text of this field is cut there.
    char buffer[256] = {};
    std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
    strHandleCharExtension(buffer, 1, sizeof buffer);
    return buffer;
}

bool arcSheetPrintOrCopy(CArcDoc& archive, const SheetTableRequest& request) {
    using namespace arc_sheet_table;
    bool selectionOnly = request.selectionOnly;
    PRINTDLG dialog{};
    if (request.kind == SheetTableKind::PrintDialog) {
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = request.owner;
        // The dialog offers its selection choice with two or more records selected, and its answer
        // replaces request.selectionOnly.
        dialog.Flags = PD_RETURNDC | (archive.Selection().Selected().size() > 1 ? 0 : PD_NOSELECTION);
        dialog.nCopies = 1;
        if (!dlgPrint(&dialog, 4)) return false;
        selectionOnly = (dialog.Flags & PD_SELECTION) != 0;
    }
    // The dialog's memory handles belong to the caller, so the ways out below free them; for the
    // other kinds they are null and nothing happens.
    const auto freeDialog = [&dialog] {
        if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
        dialog.hDevMode = dialog.hDevNames = nullptr;
    };
    // Meant for the ways out before printing, since printTable deletes the DC it is given.
    const auto dropDialogDc = [&dialog] {
        if (dialog.hDC) ::DeleteDC(dialog.hDC);
        dialog.hDC = nullptr;
    };
    if (selectionOnly && archive.Selection().Selected().empty()) {
        dropDialogDc();
        freeDialog();
        return false;
    }
    // Takes the window text up to its first dot, or all of it when there is none. The counter goes
    // up before the window exists, so a failed creation uses up a number too.
    std::string title = request.windowText.substr(0, request.windowText.find('.'));
    title += arcUtil().Format(kTitleFormat, g_counter++);
    const bool window = request.kind == SheetTableKind::Window;
    HWND table = window ? shCreateWindow(title.c_str(), 0, 0) : shCreateWindow(title.c_str(), 0x10000000, 2);
    if (!table) {
        dropDialogDc();
        freeDialog();
        return false;
    }
    const std::vector<int>& fields = archive.ViewMap(2);
    for (size_t i = 0; i < fields.size(); ++i) {
        const int column = static_cast<int>(i);
        shSetHeader(table, column, archive.FieldTable()[static_cast<size_t>(fields[i])].name);
        // Pixels become character units: 120 pixels at an average width of 7 give 120 / 6 = 20. An
        // average width of 1 would make the divisor 0.
        if (i < request.columnPixels.size() && request.averageCharWidth > 1)
            shSetColWidth(table, column, request.columnPixels[i] / (request.averageCharWidth - 1));
    }
    shUpdateWindow(table, FALSE);
    if (!writeRecords(archive, table, selectionOnly)) {
        // No partial table: what was read so far is not printed, copied or shown.
        shDestroyWindow(table);
        dropDialogDc();
        freeDialog();
        return false;
    }
    // Comes after the rows, because without given widths the columns are sized to the texts in
    // them.
    if (request.columnPixels.empty()) shSetColWidth(table, -1, 0);
    shUpdateWindow(table, TRUE);
    bool done = true;
    switch (request.kind) {
        case SheetTableKind::Window: break;
        case SheetTableKind::Clipboard: done = shCopyClipboard(table, SHCOPY_ALL, 0) != FALSE; break;
        case SheetTableKind::DefaultPrinter:
        case SheetTableKind::PrintDialog: {
            HDC dc = request.kind == SheetTableKind::PrintDialog ? dialog.hDC : prnGetDC(PRN_DEFAULT_PRINTER);
            // printTable takes the DC over, so the field is cleared to leave it one owner. A null
            // DC counts as not printed.
            dialog.hDC = nullptr;
            done = dc && printTable(table, dc);
            break;
        }
    }
    freeDialog();
    if (!window) shDestroyWindow(table);
    return done;
}

// Where a table's cells come from: an open spreadsheet window the user
// chooses, a spreadsheet file, or the spreadsheet attached to a record.
#include "table_component.h"

#include "record_document_file.h"
#include "report_shell.h"
#include "sheet_document.h"
#include "sheet_select_dialog.h"

#include <afx/module_state.h>
#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>

#include <climits>
#include <filesystem>

namespace {

// The first open spreadsheet window in the core's order.
BOOL takeFirst(HWND window, DWORD, LPARAM found) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

void CZylReportTableComponent::ChooseSheet(BOOL alwaysAsk) {
    const int open = docGetCount(DOCTYPE_SHEET, FALSE);
    if (open <= 0) return;
    if (open == 1 && !alwaysAsk) {
        HWND only = nullptr;
        docEnum(&takeFirst, reinterpret_cast<LPARAM>(&only), DOCTYPE_SHEET, 0);
        if (only) SetSheet(only);
        return;
    }
    HWND chosen = nullptr;
    {
        CAfxResourceScope resources(repGetResourceHandle());
        CSheetSelectDlg dialog;
        if (dialog.DoModal() != IDOK) return;
        chosen = dialog.GetChosenSheet();
    }
    if (chosen) SetSheet(chosen);
}

void CZylReportTableComponent::LoadSheetFile(LPCSTR path) {
    if (!path || !repIsSheetFile(path)) return;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        ClearContents();
        return;
    }
    const CRepLoadedSheet loaded(path);
    HWND sheet = loaded.GetSheet();
    if (!sheet) {
        ClearContents();
        return;
    }
    if (m_rowCount <= 0 || m_columnCount <= 0) {
        SetSheet(sheet);
        return;
    }
    // The range counts from 1 after the sheet's row labels; a range beyond
    // the sheet's numbers holds no cells.
    const int64_t topRow = int64_t(m_firstRow) + shGetRowLabelStart(sheet) - 1;
    const int64_t leftColumn = int64_t(m_firstColumn) - 1;
    if (topRow < INT_MIN || topRow > INT_MAX || leftColumn < INT_MIN) return;
    BuildCells(sheet, int(m_rowCount), int(m_columnCount), int(topRow), int(leftColumn));
}

void CZylReportTableComponent::FillFromRecord(const std::vector<uint32_t>& recordIds) {
    const std::string sheetFile =
        repFindRecordDocument(repRecordDocumentFolder(recordIds), m_filePattern.GetString(), DOCTYPE_SHEET);
    if (sheetFile.empty()) {
        ClearContents();
        return;
    }
    LoadSheetFile(sheetFile.c_str());
}

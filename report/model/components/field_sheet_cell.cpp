// A field of type 100 shows one cell of a spreadsheet attached to its
// record: the first spreadsheet in the record's documents folder whose
// name matches the field's pattern, loaded quietly when it is not open.
#include "field_component.h"

#include "archive_record_reader.h"
#include "record_document_file.h"

#include <win/user.h>
#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>

#include <string>

namespace {

constexpr int kCellSize = 260;
constexpr WORD kSpreadsheetType = 2;
constexpr DWORD kQuietLoad = 0x1;

// Loads the document with the loader's quiet bit set for the load only.
BOOL loadQuietly(const std::string& path) {
    tagDOCLOADCONTEXT* context = docLoadGetContext();
    const DWORD before = context ? context->dwFlags : 0;
    if (context) context->dwFlags |= kQuietLoad;
    const BOOL loaded = docLoad(path.c_str(), 0);
    if (context) context->dwFlags = before;
    return loaded;
}

}  // namespace

CString CZylReportField::readSheetCell(CZylArchiveRecordReader& reader) const {
    const std::string sheetFile =
        repFindRecordDocument(repRecordDocumentFolder(reader), m_filePattern.GetString(), kSpreadsheetType);
    if (sheetFile.empty()) return CString();
    // The window is found by the file's path, not by a title that another
    // document may share; only a window loaded here is closed again.
    HWND window = docIsOpen(sheetFile.c_str(), nullptr, DOCTYPE_ANY);
    const bool loadedHere = !window;
    if (loadedHere && loadQuietly(sheetFile)) window = docIsOpen(sheetFile.c_str(), nullptr, DOCTYPE_ANY);
    if (!window) return CString();
    char cell[kCellSize] = "";
    if (docGetType(window) == kSpreadsheetType) {
        const int start = shGetRowLabelStart(window);
        if (m_row <= -start)
            shGetHeader(window, m_column - 1, cell, sizeof cell);
        else
            shGetStr(window, start + m_row - 1, m_column - 1, cell, sizeof cell);
    }
    if (loadedHere && !IsWindowVisible(window)) docDestroy(window);
    return CString(cell);
}

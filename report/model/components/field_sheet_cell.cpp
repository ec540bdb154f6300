// A field of type 100 shows one cell of a spreadsheet attached to its
// record: the first spreadsheet in the record's documents folder whose
// name matches the field's pattern, loaded quietly when it is not open.
#include "field_component.h"

#include "archive_record_reader.h"
#include "record_document_file.h"
#include "sheet_document.h"

#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>

#include <cstdint>
#include <string>

namespace {

constexpr int kCellSize = 260;

}  // namespace

CString CZylReportField::readSheetCell(CZylArchiveRecordReader& reader) const {
    const std::string sheetFile = repFindRecordDocument(repRecordDocumentFolder(reader.GetRecordIds()),
                                                        m_filePattern.GetString(), DOCTYPE_SHEET);
    if (sheetFile.empty()) return CString();
    // The file is read as it is stored; the window made for it goes again.
    const CRepLoadedSheet loaded(sheetFile);
    HWND window = loaded.GetSheet();
    if (!window) return CString();
    // Stored rows and columns are outside input: a cell beyond the sheet's
    // numbers is empty.
    const int64_t start = shGetRowLabelStart(window);
    const int64_t row = start + m_row - 1, column = int64_t(m_column) - 1;
    if (column < 0 || row > INT32_MAX) return CString();
    char cell[kCellSize] = "";
    if (m_row <= -start)
        shGetHeader(window, int(column), cell, sizeof cell);
    else
        shGetStr(window, int(row), int(column), cell, sizeof cell);
    return CString(cell);
}

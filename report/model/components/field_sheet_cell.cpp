// A field of type 100 shows one cell of a spreadsheet attached to its
// record: the first spreadsheet in the record's documents folder whose
// name matches the field's pattern, loaded quietly when it is not open.
#include "field_component.h"

#include "archive_record_reader.h"
#include "linked_image_file.h"
#include "rep_util.h"

#include <win/user.h>
#include <zylbase/file_types.h>
#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>

#include <filesystem>
#include <fnmatch.h>
#include <string>

namespace {

constexpr int kPathSize = 260;
constexpr int kCellSize = 260;
constexpr WORD kSpreadsheetType = 2;
constexpr DWORD kQuietLoad = 0x1;

// The first spreadsheet of the folder below `folder` that the pattern
// names; empty when there is none. A pattern that leaves the folder names
// nothing.
std::string findSheet(const std::string& folder, const std::string& pattern) {
    std::string where;
    try {
        where = repLinkedImageFile(folder, pattern);
    } catch (CException* e) {
        e->Delete();
        return std::string();
    }
    const std::filesystem::path wanted(where);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), error)) {
        if (entry.is_directory(error)) continue;
        const std::string name = entry.path().filename().string();
        if (fnmatch(wanted.filename().string().c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        if (sysFileToMDIType(0, entry.path().string().c_str(), 0) == kSpreadsheetType) return entry.path().string();
    }
    return std::string();
}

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
    if (reader.GetRecordIds().empty()) return CString();
    char folder[kPathSize] = "";
    int size = sizeof folder;
    if (CRepUtil::DbGetDocumentPath(folder, &size, int(reader.GetRecordIds().front())) != 0) return CString();
    folder[sizeof folder - 1] = '\0';
    const std::string sheetFile = findSheet(folder, m_filePattern.GetString());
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

// Finding and quietly loading the spreadsheet documents of components.
#include "sheet_document.h"

#include "linked_image_file.h"

#include <afx/exception.h>
#include <zylbase/file_types.h>
#include <zylmain/documents.h>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <fnmatch.h>

namespace {

constexpr DWORD kSilentLoad = 0x1;

}  // namespace

CRepLoadedSheet::CRepLoadedSheet(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return;
    tagDOCLOADCONTEXT* context = docLoadGetContext();
    const tagDOCLOADCONTEXT saved = *context;
    context->dwFlags |= kSilentLoad;
    context->result = 0;
    const BOOL loaded = docLoad(path.c_str(), 0);
    // The loader names the window it made; a window that became active
    // meanwhile is none of this load's.
    auto* made = reinterpret_cast<HWND>(context->result);
    *context = saved;
    if (loaded && made && IsWindow(made)) m_window = made;
}

CRepLoadedSheet::~CRepLoadedSheet() {
    if (m_window && IsWindow(m_window) && !IsWindowVisible(m_window)) docDestroy(m_window);
}

HWND CRepLoadedSheet::GetSheet() const {
    return m_window && IsWindow(m_window) && docGetType(m_window) == DOCTYPE_SHEET ? m_window : nullptr;
}

bool repIsSheetFile(const std::string& path) {
    // The group of the file's type is the document type it opens as.
    const WORD type = sysGetFileType(path.c_str());
    const tagSYSFILETYPEINFO* info = type ? sysGetFileTypeInfo(type, 0) : nullptr;
    return info && info->wKind == DOCTYPE_SHEET;
}

std::string repFindSheetFile(const std::string& folder, const std::string& pattern) {
    std::string where;
    try {
        where = repLinkedImageFile(folder, pattern);
    } catch (CException* e) {
        e->Delete();
        return std::string();
    }
    const std::filesystem::path wanted(where);
    const std::string namePattern = wanted.filename().string();
    std::error_code error;
    std::vector<std::string> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), error)) {
        if (entry.is_directory(error)) continue;
        const std::string name = entry.path().filename().string();
        if (fnmatch(namePattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        if (repIsSheetFile(entry.path().string())) sheets.push_back(entry.path().string());
    }
    // The folder lists its files in no particular order: the first by name.
    return sheets.empty() ? std::string() : *std::min_element(sheets.begin(), sheets.end());
}

// Finding and quietly loading the spreadsheet documents of components.
#include "sheet_document.h"

#include <zylbase/file_types.h>
#include <zylmain/documents.h>

#include <filesystem>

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
    return sysFileToMDIType(0, path.c_str(), 0) == DOCTYPE_SHEET;
}

// The open dialogs' preview of document files: the record of host event
// MH_FILEPREVIEW is kept with the preview template's window from the load
// (action 2) to the release (action 4); in between the module paints the
// document (action 1) into a picture as large as the picture control, and
// its description lines are shown below it.
#include "document_preview.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "hosa/file_events.h"
#include "hosa/hooks.h"
#include "zylbase/file_preview_ids.h"
#include "zylbase/file_types.h"
#include "zylbase/preview_description.h"

namespace document_preview {
namespace {

constexpr const char* kRecordProperty = "ZylDocumentPreview";
constexpr WORD kImageDocument = 0, kNoDocument = 11;

// The lines as the description shows them: "name value", a separator as an
// empty line.
std::string shownText(HPREVIEWDESC list) {
    const DWORD length = PreviewGetDescriptionText(list, nullptr, 0);
    std::string lines(length + 1, '\0');
    PreviewGetDescriptionText(list, lines.data(), length + 1);
    lines.resize(length);
    std::string shown;
    for (size_t at = 0; at < lines.size();) {
        const size_t end = std::min(lines.find('\n', at), lines.size());
        std::string line = lines.substr(at, end - at);
        if (line == "-") line.clear();
        std::replace(line.begin(), line.end(), '\t', ' ');
        shown += line + "\n";
        at = end + 1;
    }
    return shown;
}

// The module draws the loaded document on the dialog's face, into a
// picture of the preview window's client size.
HBITMAP paintedPicture(tagMHFILEPREVIEW& record) {
    RECT client{};
    ::GetClientRect(record.hWnd, &client);
    if (client.right <= 0 || client.bottom <= 0) return nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, picture);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    record.nAction = FILEPREVIEW_PAINT;
    record.hDC = dc;
    menuCallFirstHook(MH_FILEPREVIEW, reinterpret_cast<LPARAM>(&record));
    record.hDC = nullptr;
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return picture;
}

}  // namespace

HBITMAP load(HWND child, const char* path) {
    const WORD type = sysFileToMDIType(0, path, 0);
    if (type == kImageDocument || type == kNoDocument) return nullptr;
    auto* record = new tagMHFILEPREVIEW{};
    // A path too long for the record is not cut: it would name another file.
    if (std::strlen(path) >= sizeof record->szPath) {
        delete record;
        return nullptr;
    }
    std::strcpy(record->szPath, path);
    record->nAction = FILEPREVIEW_LOAD;
    record->hWnd = ::GetDlgItem(child, IDC_FILE_PREVIEW_PICTURE);
    record->nDocType = type;
    if (menuCallFirstHook(MH_FILEPREVIEW, reinterpret_cast<LPARAM>(record)) != 1 || !record->nAvailable) {
        PreviewDeleteDescription(&record->pDescription);
        delete record;
        return nullptr;
    }
    ::SetProp(child, kRecordProperty, record);
    ::SetDlgItemText(child, IDC_FILE_PREVIEW_DESCRIPTION, shownText(record->pDescription).c_str());
    return record->hWnd ? paintedPicture(*record) : nullptr;
}

void release(HWND child) {
    auto* record = static_cast<tagMHFILEPREVIEW*>(::RemoveProp(child, kRecordProperty));
    if (!record) return;
    record->nAction = FILEPREVIEW_RELEASE;
    menuCallFirstHook(MH_FILEPREVIEW, reinterpret_cast<LPARAM>(record));
    PreviewDeleteDescription(&record->pDescription);
    delete record;
    ::SetDlgItemText(child, IDC_FILE_PREVIEW_DESCRIPTION, "");
}

}  // namespace document_preview

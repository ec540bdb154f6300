// The save-sequence dialog run for a handle: the offered file types and
// their filter list, the initial folder and type, the file dialog with the
// panel, and the handle's file name, type and saved options on OK.
#include "save_sequence_dialog.h"

#include <afx/commdlg.h>
#include <pixutil/frame.h>
#include <pixutil/multi_file.h>
#include <wem_paths.h>
#include <zylbase/application.h>
#include <zylbase/file_types.h>
#include <zylutil/file_name_dialogs.h>
#include <zylutil/system.h>
#include <zylutil/windows.h>

#include <cstdio>
#include <string>

#include "library.h"
#include "resource.h"

namespace save_sequence {

namespace {

constexpr DWORD kPathSize = 260;
constexpr DWORD kDialogFlags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP |
                               OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;

OfferedTypes g_offered;

// Name and pattern of each offered type, each ended by '\0', the list by a
// second '\0' (the string holds that last one).
std::string filterList(const OfferedTypes& offered) {
    std::string list;
    for (int i = 0; i < offered.count; ++i) {
        list += bmpxLoadString(offered.rows[i].nameId);
        list += '\0';
        list += bmpxLoadString(offered.rows[i].patternId);
        list += '\0';
    }
    return list;
}

// Copies `text` into a buffer of kPathSize bytes, cut to fit.
void copyPath(LPSTR buffer, LPCSTR text) { std::snprintf(buffer, kPathSize, "%s", text ? text : ""); }

}  // namespace

OfferedTypes& offeredTypes() { return g_offered; }

const tagMFH_FILETYPE* OfferedTypes::atFilterIndex(DWORD index) const {
    return index >= 1 && index <= DWORD(count) ? &rows[index - 1] : nullptr;
}

DWORD OfferedTypes::filterIndexOf(DWORD type) const {
    for (int i = 0; i < count; ++i)
        if (rows[i].type == type) return DWORD(i + 1);
    return 0;
}

}  // namespace save_sequence

extern "C" DWORD mfhGetSaveFileName(HMFH handle, LPSTR path, DWORD typeMask, DWORD colorModes, LPCSTR title) {
    using namespace save_sequence;
    // One dialog at a time: the panel reaches its handle through the one
    // module-wide pointer.
    if (!handle || CBmpxMultiFileHandler::GetCurrent()) return 0;
    typeMask &= MFH_TYPE_ALL;
    if (typeMask == 0) typeMask = MFH_TYPE_ALL;
    if (colorModes & MFH_COLOR_MODES) handle->SetColorModes(colorModes);

    OfferedTypes& offered = offeredTypes();
    offered.count = 0;
    for (const tagMFH_FILETYPE& row : kMfhFileTypes)
        if (row.type & typeMask) offered.rows[offered.count++] = row;
    const std::string filter = filterList(offered);

    char file[kPathSize], folder[kPathSize];
    copyPath(file, path ? path : handle->GetFileName());
    copyPath(folder, file);
    WEM_ClipFileName(folder, nullptr);
    sysMakeCommdlgDir(folder);
    if (const DWORD named = mfhTypeOfFileName(file, typeMask)) handle->SetType(named);
    // A handle of a type not offered takes the first offered one, which the
    // dialog shows chosen, so that the panel offers what the chosen type offers.
    DWORD filterIndex = offered.filterIndexOf(handle->GetType());
    if (filterIndex == 0) {
        filterIndex = 1;
        handle->SetType(offered.rows[0].type);
    }
    // The panel's zoom edits the writer of the chosen type.
    if (!handle->GetWriter()) handle->SetType(handle->GetType());

    OPENFILENAME request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = utlGetActiveFrameChild();
    request.hInstance = pixutil::moduleInstance();
    request.Flags = kDialogFlags;
    request.lpfnHook = &panelHook;
    request.lpTemplateName = MAKEINTRESOURCE(bmpxGetLangResId(IDD_PIX_SAVE_SEQUENCE));
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = filterIndex;
    request.lpstrFile = file;
    request.nMaxFile = kPathSize;
    request.lpstrInitialDir = folder;
    request.lpstrTitle = title ? title : "";
    // Empty, not null: a name typed without extension takes the chosen type's.
    request.lpstrDefExt = "";

    CBmpxMultiFileHandler::SetCurrent(handle);
    const BOOL confirmed = GetSaveFileNameNew(&request);
    CBmpxMultiFileHandler::SetCurrent(nullptr);
    if (confirmed) {
        char longPath[kPathSize];
        if (sysCvtToLongFileName(file, longPath, kPathSize) == 0) copyPath(longPath, file);
        handle->SetFileName(longPath);
        if (path) copyPath(path, longPath);
        if (const tagMFH_FILETYPE* chosen = offered.atFilterIndex(request.nFilterIndex);
            chosen && chosen->type != handle->GetType())
            handle->SetType(chosen->type);
        handle->SaveOptions();
    }
    appRedrawIfNecessary();
    return confirmed ? 1 : 0;
}

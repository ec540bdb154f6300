// Loading palette files, and asking for their names.
#include <afx/commdlg.h>
#include <pixutil/frame.h>
#include <pixutil/palette_files.h>
#include <wem.h>
#include <wem_storage.h>
#include <zylbase/application.h>
#include <zylbase/file_types.h>
#include <zylbase/image_files.h>
#include <zylutil/file_name_dialogs.h>
#include <zylutil/palette_grid.h>
#include <zylutil/paths.h>
#include <zylutil/system.h>
#include <zylutil/windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "library.h"
#include "palette_file_dialog.h"
#include "resource.h"

namespace palette_files_local {

// Asks for palette file names and loads palette files into RGBQUAD tables. bmpxGetPaletteFileName
// runs the open or save dialog and returns a path, bmpxLoadPalette picks a reader by extension,
// and dlgLoadPalette runs one after the other. While the open dialog is up, its hook also calls
// bmpxLoadPalette to fill the preview.
constexpr DWORD kPathSize = 260;
// Only opening enables the template and the hook, so the save dialog has no preview.
constexpr DWORD kOpenFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_SHOWHELP |
                             OFN_HIDEREADONLY;                                                    // 0x81074
constexpr DWORD kSaveFlags = OFN_EXPLORER | OFN_NOREADONLYRETURN | OFN_PATHMUSTEXIST | OFN_SHOWHELP |
                             OFN_HIDEREADONLY;                                                    // 0x88814

// The filter last confirmed, for loading and saving alike; "Palette Files (*.lut, *.pal)" at first.
DWORD g_filterIndex = 3;

// The extension of the path's name without its dot; empty when it has none.
std::string extensionOf(LPCSTR path) {
    char extension[MAX_PATH] = "";
    if (!WEM_SplitPath(path, nullptr, nullptr, extension) || extension[0] != '.') return {};
    return extension + 1;
}

// The six filter texts, each ended by '\0', the list by a second '\0'.
std::string filterList() {
    // Descriptions and patterns alternate, so the six texts make three filters, numbered from 1;
    // the initial g_filterIndex of 3 picks the last pair.
    std::string list;
    for (UINT id : {IDS_PIX_PALETTE_LUT, IDS_PIX_PALETTE_LUT_PATTERN, IDS_PIX_PALETTE_PAL, IDS_PIX_PALETTE_PAL_PATTERN,
                    IDS_PIX_PALETTE_BOTH, IDS_PIX_PALETTE_BOTH_PATTERN})
        list += std::string(bmpxLoadString(id)) + '\0';
    return list + '\0';
}

void tellUnreadable(LPCSTR path) {
    char text[kPathSize + 100];
    // The resource string is the format and must take exactly one string, the path. A text longer
    // than the buffer is cut off.
    std::snprintf(text, sizeof text, bmpxLoadString(IDS_PIX_PALETTE_LOAD_ERROR), path);
    bmpxMessageBox(utlGetActiveFrameChild(), text, appGetName(), MB_ICONINFORMATION);
}

}  // namespace palette_files_local

extern "C" BOOL bmpxLoadPalette(LPCSTR path, RGBQUAD* table) {
    using namespace palette_files_local;
    if (!path || !table) return FALSE;
    // "LUT" files in either case go to imgLoadRGBQuad, whose result is returned without a message
    // from here; other extensions, or none, go to palDecodeFile.
    if (strcasecmp(extensionOf(path).c_str(), "LUT") == 0) return imgLoadRGBQuad(path, table);
    WEM_STORAGE block{};
    if (WEM_LoadFileToBuffer(path, 1, &block) != WEM_OK) {
        tellUnreadable(path);
        return FALSE;
    }
    // The decoder takes an int, so a size above 0x7FFFFFFF, such as 0x80000000, is passed as -1
    // instead of wrapping.
    const int size = block.used > 0x7FFFFFFFu ? -1 : int(block.used);
    const int decoded = palDecodeFile(block.data, size, table);
    // The block is released whether or not decoding worked; a failed decode shows no message here,
    // unlike a failed read.
    WEM_FreeStorage(&block);
    return decoded;
}

// On entry `name` holds the suggested path, or an empty string. It must have room for kPathSize
// bytes, because a confirmed path is written back with that limit.
extern "C" BOOL bmpxGetPaletteFileName(LPSTR name, BOOL save) {
    using namespace palette_files_local;
    if (!name) return FALSE;
    char path[kPathSize] = "", folder[kPathSize] = "";
    std::snprintf(path, sizeof path, "%s", name);
    std::snprintf(folder, sizeof folder, "%s", path);
    // Splits the suggestion: `folder` keeps the directory and `path` receives the bare file name.
    // An empty folder selects the default one below.
    WEM_ClipFileName(folder, path);
    if (folder[0] == '\0') {
        // Beside the library's own file, in its "lut" folder.
        utlGetModuleFileName(pixutil::moduleInstance(), folder, kPathSize);
        WEM_ClipFileName(folder, nullptr);
        sysAppendBackslash(folder, kPathSize);
        // The limit is the room left in `folder` less one byte for the terminator that strncat
        // adds.
        std::strncat(folder, "lut/", kPathSize - std::strlen(folder) - 1);
    }
    sysMakeCommdlgDir(folder);
    // The request keeps only pointers to these strings, so they must live until the dialog
    // returns.
    const std::string filters = filterList();
    const std::string defaultExtension;
    OPENFILENAME request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = utlGetActiveFrameChild();
    request.hInstance = pixutil::moduleInstance();
    request.lpstrFilter = filters.c_str();
    request.nFilterIndex = g_filterIndex;
    request.lpstrFile = path;
    request.nMaxFile = kPathSize;
    request.lpstrInitialDir = folder;
    request.lpstrTitle = bmpxLoadString(save ? IDS_PIX_PALETTE_SAVE_TITLE : IDS_PIX_PALETTE_LOAD_TITLE);
    request.lpstrDefExt = defaultExtension.c_str();
    // Set for both dialogs, but it takes effect only with OFN_ENABLETEMPLATE, which kSaveFlags
    // lacks.
    request.lpTemplateName = MAKEINTRESOURCE(bmpxGetLangResId(IDD_PIX_PALETTE_FILE));
    BOOL confirmed;
    if (save) {
        request.Flags = kSaveFlags;
        confirmed = GetSaveFileNameNew(&request);
    } else {
        // The grid's window class must exist before the dialog creates the template's controls.
        utlRegisterPaletteGrid();  // the template's preview
        request.Flags = kOpenFlags;
        request.lpfnHook = &palFileDialogHook;
        confirmed = GetOpenFileNameNew(&request);
    }
    // On cancel or failure, the caller's name and the remembered filter stay as they were.
    if (!confirmed) return FALSE;
    g_filterIndex = request.nFilterIndex;
    sysCvtToLongFileName(path, path, kPathSize);
    std::snprintf(name, kPathSize, "%s", path);
    return confirmed;
}

extern "C" BOOL dlgLoadPalette(LPSTR name, RGBQUAD* table) {
    using namespace palette_files_local;
    // `name` is updated as soon as the dialog is confirmed, so it holds the new path even when
    // loading then fails.
    const BOOL named = bmpxGetPaletteFileName(name, FALSE);
    if (!named) return named;
    return bmpxLoadPalette(name, table);
}

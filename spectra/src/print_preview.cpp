// Small pictures of a spectrum for other windows: a dialog item's preview
// and the file-open dialog's preview of spectrum files.
#include <afx/file.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "document.h"
#include "helpers.h"
#include "hosa/hooks.h"
#include "print.h"
#include "slots.h"
#include "zylbase/status.h"
#include "zylutil/messages.h"

namespace spectra_print_preview {

constexpr DWORD kSpectrumDocument = 4;

// Kept for callers only.
WORD g_destination = 0;
std::string g_okButtonText;

HHOSAHOOK g_hook = nullptr;

// Copies a bitmap made for the slot to a point of a device context, or
// centred in the box of the given size where the renderer made it smaller or
// larger than asked.
void copyPicture(HDC dc, HWND window, WORD number, int x, int y, int width, int height, bool centred = false) {
    if (width <= 0 || height <= 0) return;
    const int boxWidth = width, boxHeight = height;
    HBITMAP picture = vurGetBitmap(window, number, &width, &height);
    if (!picture) return;
    if (centred) {
        x += (boxWidth - width) / 2;
        y += (boxHeight - height) / 2;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
}

DWORD channelsOf(WORD number) {
    DWORD channels = 0;
    vurGetProp(number, SPCPROP_CHANNELS, &channels);
    return channels;
}

// Loads the file into the spare slot through the module's readers, without
// messages, the file menu off and the base library in preview mode. A file
// that does not load leaves the spare slot as it was.
bool loadSpare(const char* path, WORD spareIndex) {
    tagSPCSLOT* spare = vurSlot(spareIndex);
    if (!spare) return false;
    tagSPCSLOT before;
    std::swap(before, *spare);
    const BOOL fileMenu = menuEnableFileMenu(FALSE);
    const BOOL preview = appSetPreviewMode(TRUE);
    const BOOL warnings = utlEnableWarnings(FALSE);
    bool loaded = false;
    CFile file;
    if (file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        try {
            loaded = vurReadSpectrumFile(file, spareIndex) != FALSE;
        } catch (CException* e) {
            e->Delete();
        }
    }
    utlEnableWarnings(warnings);
    appSetPreviewMode(preview);
    menuEnableFileMenu(fileMenu);
    if (!loaded) std::swap(before, *spare);
    vurClearSlot(before);
    return loaded;
}

DWORD load(tagMHFILEPREVIEW& r) {
    const WORD spareIndex = vurSlotCount();
    const WORD spare = static_cast<WORD>(spareIndex + 1);
    char path[sizeof r.szPath + 1] = "";
    std::memcpy(path, r.szPath, sizeof r.szPath);
    if (!path[0] || !loadSpare(path, spareIndex)) return 2;
    r.nAvailable = 1;
    r.wSlot = spare;
    PreviewDeleteDescription(&r.pDescription);
    const char* slash = std::strrchr(path, '/');
    PreviewAddDescriptionValue(&r.pDescription, vurString(7100).c_str(), slash ? slash + 1 : path);
    char moment[80] = "";
    vurGetDateTimeText(spare, moment, 79, 4);
    PreviewAddDescriptionValue(&r.pDescription, vurString(7101).c_str(), moment);
    PreviewAddDescriptionLine(&r.pDescription);
    PreviewAddDescriptionValue(&r.pDescription, vurString(7102).c_str(), std::to_string(channelsOf(spare)).c_str());
    return 1;
}

void paint(const tagMHFILEPREVIEW& r) {
    DWORD inUse = 0;
    if (!r.hDC || !r.hWnd || !vurGetProp(r.wSlot, SPCPROP_INUSE, &inUse) || !inUse) return;
    // The picture is made as large as the window's client area.
    RECT client{};
    GetClientRect(r.hWnd, &client);
    copyPicture(r.hDC, r.hWnd, r.wSlot, 0, 0, client.right, client.bottom, true);
}

LRESULT CALLBACK onFilePreview(LPARAM argument) {
    const DWORD answer = vurOnFilePreview(reinterpret_cast<tagMHFILEPREVIEW*>(argument));
    return answer ? answer : menuCallNextHook(g_hook, argument);
}

}  // namespace spectra_print_preview

DWORD vurOnFilePreview(tagMHFILEPREVIEW* record) {
    namespace pp = spectra_print_preview;
    if (!record || record->nDocType != pp::kSpectrumDocument || !vurTableExists()) return 0;
    switch (record->nAction) {
    case FILEPREVIEW_LOAD: return pp::load(*record);
    case FILEPREVIEW_PAINT: pp::paint(*record); return 1;
    case FILEPREVIEW_RELEASE: vurDelete(static_cast<WORD>(vurSlotCount() + 1)); return 1;
    default: return 1;
    }
}

BOOL vurSetFilePreviewHook() {
    namespace pp = spectra_print_preview;
    if (!pp::g_hook) pp::g_hook = menuSetHook(MH_FILEPREVIEW, &pp::onFilePreview);
    return pp::g_hook != nullptr;
}

void vurRemoveFilePreviewHook() {
    namespace pp = spectra_print_preview;
    if (pp::g_hook) menuRemoveHook(pp::g_hook);
    pp::g_hook = nullptr;
}

INT vurPaintDlgItem(WORD number, HWND dialog, DWORD itemId, DWORD erase, DWORD flags, RECT* rect) {
    namespace pp = spectra_print_preview;
    RECT target{};
    if (LOWORD(itemId) != 0) {
        HWND item = GetDlgItem(dialog, LOWORD(itemId));
        if (!item) return 0;
        GetWindowRect(item, &target);
    } else if (rect) {
        target = *rect;
    } else {
        return 0;
    }
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&target), 2);
    HDC dc = GetDC(dialog);
    if (!dc) return 0;
    if (erase) FillRect(dc, &target, GetSysColorBrush(COLOR_BTNFACE));
    const int width = target.right - target.left - 12, height = target.bottom - target.top - 10;
    const bool shadow = (flags & 0x2) != 0;
    const int left = target.left + (target.right - target.left - width) / 2 - (shadow ? 2 : 0);
    const int top = target.top + (target.bottom - target.top - height) / 2 - (shadow ? 2 : 0);
    const WORD shown = number == 0 ? static_cast<WORD>(vurActiveIndex() + 1) : number;
    if (number != 0xFFFF && width > 0 && height > 0 && pp::channelsOf(shown) != 0) {
        pp::copyPicture(dc, dialog, shown, left, top, width, height);
        const int right = left + width, bottom = top + height;
        if (flags & 0x1) {
            const RECT frame{left - 1, top - 1, right + 1, bottom + 1};
            FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        if (shadow) {
            HBRUSH grey = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
            const RECT side{right + 1, top + 3, right + 6, bottom + 5}, below{left + 3, bottom + 1, right + 6, bottom + 5};
            FillRect(dc, &side, grey);
            FillRect(dc, &below, grey);
        }
    }
    return ReleaseDC(dialog, dc);
}

void vurSetPreviewDestLB(WORD number) { spectra_print_preview::g_destination = number; }

void vurSetPreviewOKButtonText(char* text) { spectra_print_preview::g_okButtonText = text ? text : ""; }

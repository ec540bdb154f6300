// The open dialogs' preview: the selected file is loaded by the imaging
// engine in preview mode (first page only) and drawn, fitted and centred,
// into a small bitmap that the template's picture control shows; a document
// file of a module's type is previewed by its module (document_preview).
#include "zylbase/file_preview.h"

#include <algorithm>
#include <string>

#include "afx/commdlg.h"
#include "base_module.h"
#include "document_preview.h"
#include "kpx/buffers.h"
#include "kpx/dib.h"
#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/status.h"

namespace file_preview {

constexpr int kPictureSize = 96;  // pixels, square

std::string& okButtonText() {
    static std::string text;
    return text;
}

WORD& destinationBuffer() {
    static WORD buffer = 0;
    return buffer;
}

// The packed DIB of the file's first image; null when it is no image file
// or does not load.
HGLOBAL loadFileAsDib(const char* path) {
    if (!*path || !docIsImageFile(path, 0, 0)) return nullptr;
    const WORD destination = destinationBuffer();
    WORD buffer = destination ? destination : imgAlloc(1, 1, 1);
    if (!buffer || buffer == 0xFFFF) return nullptr;
    BOOL wasPreview = appSetPreviewMode(TRUE);
    HGLOBAL dib = imgLoad(buffer, path) ? bmpToDIB(buffer) : nullptr;
    appSetPreviewMode(wasPreview);
    if (!destination) imgFree(buffer);
    return dib;
}

// The mini picture: the dialog's face with the image fitted into it; null
// when there is no image.
HBITMAP makeMiniPicture(HGLOBAL dib) {
    auto* info = static_cast<BITMAPINFO*>(::GlobalLock(dib));
    if (!info) return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const DWORD colours = header.biClrUsed ? header.biClrUsed : header.biBitCount <= 8 ? (1u << header.biBitCount) : 0;
    const BYTE* bits = reinterpret_cast<const BYTE*>(info) + header.biSize + colours * sizeof(RGBQUAD);
    const int width = header.biWidth, height = std::abs(header.biHeight);
    HDC screen = ::GetDC(nullptr);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, kPictureSize, kPictureSize);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, picture);
    RECT all{0, 0, kPictureSize, kPictureSize};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    const double scale = std::min(1.0 * kPictureSize / width, 1.0 * kPictureSize / height);
    const int w = std::max(1, int(width * scale)), h = std::max(1, int(height * scale));
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchDIBits(dc, (kPictureSize - w) / 2, (kPictureSize - h) / 2, w, h, 0, 0, width, height, bits, info,
                    DIB_RGB_COLORS, SRCCOPY);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    ::GlobalUnlock(dib);
    return picture;
}

// Shows the picture (or none) and frees the one shown before.
void showPicture(HWND child, HBITMAP picture) {
    HANDLE previous = reinterpret_cast<HANDLE>(::SendDlgItemMessage(child, IDC_FILE_PREVIEW_PICTURE, STM_SETIMAGE,
                                                                    IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
    if (previous) ::DeleteObject(previous);
    ::InvalidateRect(::GetDlgItem(child, IDC_FILE_PREVIEW_PICTURE), nullptr, TRUE);
}

void previewSelection(HWND child) {
    char path[MAX_PATH] = "";
    ::SendMessage(::GetParent(child), CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
    document_preview::release(child);
    HGLOBAL dib = loadFileAsDib(path);
    HBITMAP picture = dib ? makeMiniPicture(dib) : nullptr;
    if (dib) ::GlobalFree(dib);
    if (!picture && *path) picture = document_preview::load(child, path);
    showPicture(child, picture);
}

}  // namespace file_preview

extern "C" UINT_PTR CALLBACK dlgPreviewHookProc(HWND child, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            if (!file_preview::okButtonText().empty())
                ::SendMessage(::GetParent(child), CDM_SETCONTROLTEXT, IDOK,
                              reinterpret_cast<LPARAM>(file_preview::okButtonText().c_str()));
            return TRUE;
        case WM_NOTIFY:
            if (reinterpret_cast<const OFNOTIFY*>(lParam)->hdr.code == CDN_SELCHANGE) file_preview::previewSelection(child);
            return FALSE;
        case WM_DESTROY:
            file_preview::showPicture(child, nullptr);
            document_preview::release(child);
            return FALSE;
        default:
            return FALSE;
    }
}

extern "C" void prvSetOKButtonText(LPCSTR text) { file_preview::okButtonText() = text ? text : ""; }

extern "C" WORD prvSetDestFB(WORD buffer) {
    const WORD previous = file_preview::destinationBuffer();
    file_preview::destinationBuffer() = buffer;
    return previous;
}

extern "C" HINSTANCE dlgGetPreviewInstance(void) { return baseInstance(); }

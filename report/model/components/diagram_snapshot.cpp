/*
 * Has the diagram library copy a window's picture to the clipboard, then rebuilds that metafile
 * from its raw records with each map-mode record rewritten. The capture borrows the library's
 * selected window and the clipboard, so the copy is finished before either is handed back.
 */
#include "diagram_snapshot.h"

#include "clipboard_keeper.h"

#include <afx/winapp.h>
#include <zyldiagr/zyldiagr.h>

#include <vector>

namespace {

constexpr DWORD kSetMapModeRecord = 17;  // EMR_SETMAPMODE: type, size, mode
constexpr DWORD kAnisotropic = 8;        // MM_ANISOTROPIC
constexpr size_t kRecordHead = 8;

DWORD wordAt(const std::vector<BYTE>& bytes, size_t at) {
    return DWORD(bytes[at]) | DWORD(bytes[at + 1]) << 8 | DWORD(bytes[at + 2]) << 16 | DWORD(bytes[at + 3]) << 24;
}

void putWord(std::vector<BYTE>& bytes, size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = BYTE(value >> (8 * i));
}

}  // namespace

HENHMETAFILE repAnisotropicCopy(HENHMETAFILE metafile) {
    const UINT size = metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
    if (!size) return nullptr;
    std::vector<BYTE> bytes(size);
    if (GetEnhMetaFileBits(metafile, size, bytes.data()) != size) return nullptr;
    for (size_t at = 0; at + kRecordHead <= bytes.size();) {
        const DWORD type = wordAt(bytes, at);
        const DWORD length = wordAt(bytes, at + 4);
        // Lengths come from the data: a length of 0 would keep the walk on one record for ever,
        // and one past the end would lead to reads outside the buffer.
        if (length < kRecordHead || length % 4 != 0 || length > bytes.size() - at) return nullptr;
        if (type == kSetMapModeRecord && length >= kRecordHead + 4) putWord(bytes, at + kRecordHead, kAnisotropic);
        at += length;
    }
    return SetEnhMetaFileBits(size, bytes.data());
}

HENHMETAFILE repTakeDiagramPicture(HWND window) {
    const HWND previous = dgmGetSelWindow();
    if (!dgmSelectWindow(window)) return nullptr;
    CWnd* main = AfxGetMainWnd();
    const HWND owner = main ? main->m_hWnd : nullptr;
    HENHMETAFILE picture = nullptr;
    {
        const CRepClipboardKeeper keeper(owner);
        dgmClipCpy();
        if (OpenClipboard(owner)) {
            // The clipboard owns this handle, so the picture is copied while the clipboard is
            // still open.
            picture = repAnisotropicCopy(static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE)));
            CloseClipboard();
        }
    }
    if (previous) dgmSelectWindow(previous);
    return picture;
}

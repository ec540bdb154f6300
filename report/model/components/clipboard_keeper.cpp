/*
 * Copies the clipboard's formats into handles of its own and later hands them back. The
 * constructor opens the clipboard, copies what it can through copyFormat and closes it again; the
 * destructor opens it anew, empties it and sets the copies in the kept order. A kept handle
 * belongs to the keeper until SetClipboardData accepts it, and release frees those that are not
 * accepted.
 */
#include "clipboard_keeper.h"

#include <win/metafile.h>

#include <algorithm>
#include <cstring>

namespace {

HGLOBAL copyGlobal(HGLOBAL block) {
    const SIZE_T size = block ? GlobalSize(block) : 0;
    const void* bytes = size ? GlobalLock(block) : nullptr;
    if (!bytes) return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* target = copy ? GlobalLock(copy) : nullptr) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(copy);
    }
    GlobalUnlock(block);
    return copy;
}

// The record holds a handle to a metafile, so a byte copy would still share that metafile with the
// clipboard; the metafile is duplicated as well.
HGLOBAL copyMetafilePicture(HGLOBAL block) {
    const auto* record = static_cast<const METAFILEPICT*>(GlobalLock(block));
    if (!record) return nullptr;
    METAFILEPICT picture = *record;
    GlobalUnlock(block);
    picture.hMF = CopyMetaFile(picture.hMF, nullptr);
    if (!picture.hMF) return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, sizeof picture);
    if (auto* target = copy ? static_cast<METAFILEPICT*>(GlobalLock(copy)) : nullptr) {
        *target = picture;
        GlobalUnlock(copy);
        return copy;
    }
    DeleteMetaFile(picture.hMF);
    if (copy) GlobalFree(copy);
    return nullptr;
}

// A copy that the clipboard can take again; drawing objects (bitmaps,
// palettes) travel as their device-independent form instead.
std::pair<UINT, HANDLE> copyFormat(UINT format) {
    if (format == CF_BITMAP || format == CF_PALETTE) format = CF_DIB;
    HANDLE data = GetClipboardData(format);
    if (!data) return {format, nullptr};
    if (format == CF_ENHMETAFILE) return {format, CopyEnhMetaFile(static_cast<HENHMETAFILE>(data), nullptr)};
    if (format == CF_METAFILEPICT) return {format, copyMetafilePicture(static_cast<HGLOBAL>(data))};
    return {format, copyGlobal(static_cast<HGLOBAL>(data))};
}

// Frees by format: a metafile record must give up its inner metafile before its own block goes.
void release(UINT format, HANDLE data) {
    if (format == CF_ENHMETAFILE) {
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data));
        return;
    }
    if (format == CF_METAFILEPICT) {
        if (const auto* record = static_cast<const METAFILEPICT*>(GlobalLock(data))) {
            DeleteMetaFile(record->hMF);
            GlobalUnlock(data);
        }
    }
    GlobalFree(data);
}

}  // namespace

CRepClipboardKeeper::CRepClipboardKeeper(HWND owner) : m_owner(owner) {
    if (!OpenClipboard(owner)) return;
    m_kept = true;
    std::vector<UINT> formats;
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
        formats.push_back(format);
    for (UINT format : formats) {
        const auto copy = copyFormat(format);
        // Several formats can end as CF_DIB: with CF_BITMAP and CF_DIB both listed, the second
        // copy finds the first and is released.
        const bool known =
            std::any_of(m_formats.begin(), m_formats.end(), [&](const auto& kept) { return kept.first == copy.first; });
        if (!copy.second) continue;
        if (known) {
            release(copy.first, copy.second);
            continue;
        }
        m_formats.push_back(copy);
    }
    CloseClipboard();
}

CRepClipboardKeeper::~CRepClipboardKeeper() {
    if (!m_kept) return;
    if (!OpenClipboard(m_owner)) {
        for (const auto& [format, data] : m_formats) release(format, data);
        return;
    }
    EmptyClipboard();
    // A handle that SetClipboardData took belongs to the system from then on, so only a refused
    // one is freed here.
    for (const auto& [format, data] : m_formats)
        if (!SetClipboardData(format, data)) release(format, data);
    CloseClipboard();
}

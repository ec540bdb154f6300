/*
 * Holds one set of bitmaps and icons for the whole library and paints bitmaps from it with one
 * colour left out. The accessors reach the set through loadedSet(), which fills it at the first
 * request, so releaseDrawResources() may empty it and the next request loads again. The handles
 * given out stay the property of the set: a caller must neither delete them nor keep them across a
 * release.
 */
#include "draw_resources.h"

#include "kpx/buffers.h"
#include "local_strings.h"

namespace zylgal {

namespace {

// Bitmap resources of the indices 0 to 10, then 18 and 19.
constexpr int kFirstBitmapId = 196;
// These ids do not continue the run that starts at kFirstBitmapId, so loadedSet() loads them one
// by one.
constexpr int kStackMarkId = 207, kStackMark2Id = 471, kCheckerId = 387;
constexpr int kFirstIconId = 250, kTypeIconCount = 7;
// The icon images of the neutral language.
constexpr WORD kIconLanguage = 1024;
// Image types of icons 250 to 256.
constexpr int kIconTypes[kTypeIconCount] = {512, 1280, 2048, 1024, 1536, 256, 0};

// A null entry is a resource that could not be loaded. `loaded` is set all the same, so a missing
// resource is not tried again until the set has been released.
struct DrawResourceSet {
    bool loaded = false;
    HGDIOBJ objects[kDrawResourceCount] = {};
    HBITMAP checker = nullptr;
};

DrawResourceSet& resourceSet() {
    static DrawResourceSet set;
    return set;
}

HBITMAP loadBitmapResource(int id) { return ::LoadBitmap(libraryInstance(), MAKEINTRESOURCE(id)); }

// The image of the group that best fits the display, or the plain icon
// resource when there is none.
HICON loadGroupIcon(int id) {
    HINSTANCE module = libraryInstance();
    HICON icon = nullptr;
    if (HRSRC group = ::FindResourceEx(module, RT_GROUP_ICON, MAKEINTRESOURCE(id), kIconLanguage)) {
        const auto* directory = static_cast<const BYTE*>(::LockResource(::LoadResource(module, group)));
        // A group resource is only a directory: the lookup gives the id of a separate RT_ICON
        // resource. An id of 0 leaves `icon` null and leads to the plain LoadIcon below.
        const int best = directory ? ::LookupIconIdFromDirectory(directory, TRUE) : 0;
        HRSRC image = best ? ::FindResourceEx(module, RT_ICON, MAKEINTRESOURCE(best), kIconLanguage) : nullptr;
        if (image)
            icon = ::CreateIconFromResourceEx(static_cast<const BYTE*>(::LockResource(::LoadResource(module, image))),
                                              ::SizeofResource(module, image), TRUE, 0x00030000, 0, 0,
                                              LR_DEFAULTCOLOR);
    }
    return icon ? icon : ::LoadIcon(module, MAKEINTRESOURCE(id));
}

// The checkerboard as a one-bit bitmap, whatever depth loading gave it.
HBITMAP monochromeCopy(HBITMAP source) {
    // The source stays with the caller, who deletes it after the copy.
    if (!source) return nullptr;
    BITMAP info{};
    ::GetObject(source, sizeof(info), &info);
    HBITMAP mono = ::CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
    HDC from = ::CreateCompatibleDC(nullptr), to = ::CreateCompatibleDC(nullptr);
    // In a blit from colour to one bit, pixels equal to the source context's background colour
    // become 1 and the others 0. White is therefore set as background below, so that the white
    // squares become the ones.
    HGDIOBJ oldFrom = ::SelectObject(from, source), oldTo = ::SelectObject(to, mono);
    ::SetBkColor(from, RGB(255, 255, 255));
    ::BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    ::SelectObject(from, oldFrom);
    ::SelectObject(to, oldTo);
    ::DeleteDC(from);
    ::DeleteDC(to);
    return mono;
}

DrawResourceSet& loadedSet() {
    DrawResourceSet& set = resourceSet();
    if (set.loaded) return set;
    // The index is the offset from the first id: index 0 loads bitmap 196, index 10 loads 206.
    for (int i = kBadgeTarget; i < kFirstTypeIcon; ++i) set.objects[i] = loadBitmapResource(kFirstBitmapId + i);
    for (int i = 0; i < kTypeIconCount; ++i) set.objects[kFirstTypeIcon + i] = loadGroupIcon(kFirstIconId + i);
    set.objects[kStackMark] = loadBitmapResource(kStackMarkId);
    set.objects[kStackMark2] = loadBitmapResource(kStackMark2Id);
    HBITMAP checker = loadBitmapResource(kCheckerId);
    set.checker = monochromeCopy(checker);
    // The loaded bitmap was only the source of the copy and is no longer selected in a context, so
    // it can go.
    if (checker) ::DeleteObject(checker);
    set.loaded = true;
    return set;
}

}  // namespace

HGDIOBJ drawResource(int index) {
    if (index < 0 || index >= kDrawResourceCount) return nullptr;
    return loadedSet().objects[index];
}

// The image type decides before the channel count, but only for 1, 2 or 4 channels. Type 1280 with
// 4 channels gives kTypeBinary, the same type with 3 channels gives kTypeThreeChannels, and 2
// channels of a type not named here give kTypeTwoChannels.
int typeBitmapIndex(WORD buffer) {
    const int type = bmpGetType(buffer);
    if (type == 0) return kTypeEmpty;
    WORD width = 0, height = 0;
    const int channels = LOWORD(bmpGetDimension(buffer, &width, &height));
    if (channels == 1 || channels == 2 || channels == 4) {
        if (type == 2048) return kTypeFft;
        if (type == 1280) return kTypeBinary;
        if (type == 1536) return kTypePalette;
        return channels == 2 ? kTypeTwoChannels : kTypeDefault;
    }
    return channels == 3 ? kTypeThreeChannels : kTypeDefault;
}

HICON imageTypeIcon(int type) {
    // The position in kIconTypes is the offset of the icon: type 2048 stands at position 2, so it
    // takes index 13, loaded from resource 252.
    for (int i = 0; i < kTypeIconCount; ++i)
        if (kIconTypes[i] == type) return static_cast<HICON>(drawResource(kFirstTypeIcon + i));
    return ::LoadIcon(nullptr, IDI_QUESTION);
}

HBITMAP checkerBitmap() { return loadedSet().checker; }

void releaseDrawResources() {
    // Asks resourceSet() and not loadedSet(), which would load everything just to delete it.
    DrawResourceSet& set = resourceSet();
    if (!set.loaded) return;
    for (int i = 0; i < kDrawResourceCount; ++i) {
        if (!set.objects[i]) continue;
        // Icons and bitmaps need different calls to free them, and the index range tells them
        // apart.
        if (i >= kFirstTypeIcon && i < kFirstTypeIcon + kTypeIconCount)
            ::DestroyIcon(static_cast<HICON>(set.objects[i]));
        else
            ::DeleteObject(set.objects[i]);
    }
    if (set.checker) ::DeleteObject(set.checker);
    // The fresh set clears the handles together with `loaded`, so no deleted handle can be given
    // out.
    set = DrawResourceSet{};
}

void drawTransparentBitmap(HDC dc, int x, int y, HBITMAP bitmap, COLORREF transparent) {
    if (!dc || !bitmap) return;
    BITMAP info{};
    // The size comes from the bitmap itself; a handle that is no bitmap ends here.
    if (!::GetObject(bitmap, sizeof(info), &info)) return;
    const int w = info.bmWidth, h = info.bmHeight;
    HDC source = ::CreateCompatibleDC(dc), copy = ::CreateCompatibleDC(dc), maskDc = ::CreateCompatibleDC(dc);
    HBITMAP copyBitmap = ::CreateCompatibleBitmap(dc, w, h);
    HBITMAP mask = ::CreateBitmap(w, h, 1, 1, nullptr);
    // A bitmap can be selected into only one memory context at a time, so the caller must not have
    // it selected elsewhere.
    HGDIOBJ oldSource = ::SelectObject(source, bitmap), oldCopy = ::SelectObject(copy, copyBitmap),
            oldMask = ::SelectObject(maskDc, mask);
    // Mask: white where the bitmap has the transparent colour.
    const COLORREF oldBack = ::SetBkColor(source, transparent);
    ::BitBlt(maskDc, 0, 0, w, h, source, 0, 0, SRCCOPY);
    ::SetBkColor(source, oldBack);
    // The copy with its transparent pixels black.
    ::BitBlt(copy, 0, 0, w, h, source, 0, 0, SRCCOPY);
    // A one-bit source paints its ones in the target's background colour and its zeros in the text
    // colour. White and black make the mask arrive unchanged, whatever colours the context had.
    const COLORREF oldCopyBack = ::SetBkColor(copy, RGB(255, 255, 255));
    const COLORREF oldCopyText = ::SetTextColor(copy, RGB(0, 0, 0));
    ::BitBlt(copy, 0, 0, w, h, maskDc, 0, 0, 0x00220326);  // DSna: clear where the mask is white
    ::SetBkColor(copy, oldCopyBack);
    ::SetTextColor(copy, oldCopyText);
    // The target keeps its pixels under the mask's white.
    const COLORREF oldBackDc = ::SetBkColor(dc, RGB(255, 255, 255));
    // ANDed with white a target pixel stays, ANDed with black it becomes 0, so the SRCPAINT below
    // puts the copy's colour there unmixed. The caller's colours are put back afterwards.
    const COLORREF oldTextDc = ::SetTextColor(dc, RGB(0, 0, 0));
    ::BitBlt(dc, x, y, w, h, maskDc, 0, 0, SRCAND);
    ::SetBkColor(dc, oldBackDc);
    ::SetTextColor(dc, oldTextDc);
    ::BitBlt(dc, x, y, w, h, copy, 0, 0, SRCPAINT);
    ::SelectObject(source, oldSource);
    ::SelectObject(copy, oldCopy);
    ::SelectObject(maskDc, oldMask);
    ::DeleteObject(copyBitmap);
    ::DeleteObject(mask);
    ::DeleteDC(source);
    ::DeleteDC(copy);
    ::DeleteDC(maskDc);
}

void drawResourceBitmap(HDC dc, int x, int y, int index) {
    if (index >= kFirstTypeIcon && index < kFirstTypeIcon + kTypeIconCount) return;  // icons are not bitmaps
    // An index out of range gives a null bitmap here, which draws nothing.
    drawTransparentBitmap(dc, x, y, static_cast<HBITMAP>(drawResource(index)),
                          index == kStackMark2 ? kStackMark2Transparent : kTransparentColour);
}

}  // namespace zylgal

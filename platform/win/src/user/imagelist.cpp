// Image lists: equally sized images with optional transparency, drawn
// with a mask (SRCAND) and the colour image (SRCPAINT).
#include "user/user_internal.h"

#include <algorithm>
#include <cstring>

// Holds the images as pixel arrays of cx * cy entries, indexed y * cx + x. The functions that add
// images cut or scale their input to that size, and the drawing code copies whole arrays into
// bitmaps of the same size.
struct HIMAGELIST__ {
    int cx = 16;
    int cy = 16;
    UINT flags = 0;
    // Read by ImageList_DrawEx when the caller passes CLR_DEFAULT. In a list with ILC_MASK,
    // CLR_NONE lets the destination show through.
    COLORREF background = CLR_NONE;
    struct Image {
        std::vector<uint32_t> color;  // 0x00RRGGBB, top-down; transparent pixels are 0
        std::vector<uint32_t> mask;   // 0xFFFFFF where transparent, 0 where drawn
    };
    std::vector<Image> images;
};

namespace {

// The pixels of a bitmap as 32-bit 0x00RRGGBB values, top-down.
bool readBitmap(HBITMAP bitmap, int& width, int& height, std::vector<uint32_t>& pixels) {
    BITMAP bm{};
    if (!bitmap || !GetObject(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
    width = bm.bmWidth;
    height = bm.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for top-down rows, so row 0 of the result is the top of the picture.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding, so GetDIBits fills exactly width * height entries.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    // The high byte of a BI_RGB pixel is not colour. Clearing it lets callers compare with a plain
    // 0x00RRGGBB key and test mask pixels against 0.
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return lines > 0;
}

// A COLORREF has red in its low byte, while the pixels here have blue there: RGB(255, 128, 0) is
// 0x000080FF and becomes 0x00FF8000.
uint32_t fromColorRef(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Cuts a strip into images; `transparent(x, y)` decides the mask.
template <class Transparent>
int addStrip(HIMAGELIST list, int width, int height, const std::vector<uint32_t>& pixels, Transparent transparent) {
    // Images are appended, so the old count is the index of the first new one, which the add
    // functions return.
    int first = static_cast<int>(list->images.size());
    // A partial cell at the right is dropped: 50 pixels with cx 16 give 3 images and leave 2
    // columns unused. A strip narrower than cx still gives one image, padded below.
    int count = std::max(1, width / std::max(1, list->cx));
    for (int i = 0; i < count; ++i) {
        HIMAGELIST__::Image img;
        img.color.assign(static_cast<size_t>(list->cx * list->cy), 0);
        img.mask.assign(static_cast<size_t>(list->cx * list->cy), 0);
        for (int y = 0; y < list->cy; ++y)
            for (int x = 0; x < list->cx; ++x) {
                // Column in the whole strip: x 5 of image 2 with cx 16 reads column 37.
                int sx = i * list->cx + x;
                size_t d = static_cast<size_t>(y * list->cx + x);
                // Cell pixels outside the bitmap become transparent, even in a list without
                // ILC_MASK, and keep colour 0.
                if (sx >= width || y >= height) {
                    img.mask[d] = 0xFFFFFF;
                    continue;
                }
                uint32_t p = pixels[static_cast<size_t>(y * width + sx)];
                // Without ILC_MASK the predicate is not asked and the pixel is copied as it is. A
                // transparent pixel keeps colour 0, because SRCPAINT would otherwise mix its
                // colour into the destination.
                if ((list->flags & ILC_MASK) && transparent(sx, y, p)) {
                    img.mask[d] = 0xFFFFFF;
                } else {
                    img.color[d] = p;
                }
            }
        list->images.push_back(std::move(img));
    }
    return first;
}

HBITMAP pixelsToBitmap(HDC dc, int cx, int cy, const std::vector<uint32_t>& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The caller must delete the returned bitmap, which is null on failure. The copy below takes
    // the vector's full size, so it must hold exactly cx * cy pixels.
    HBITMAP b = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (b && bits) std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
    return b;
}

}  // namespace

// The last two arguments are ignored, since the vector grows as needed. The caller owns the list
// until ImageList_Destroy.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0) return nullptr;
    auto* list = new HIMAGELIST__;
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    delete list;
    return list != nullptr;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    if (!list) return -1;
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!readBitmap(image, w, h, pixels)) return -1;
    std::vector<uint32_t> maskPixels;
    int mw = 0, mh = 0;
    // A mask that cannot be read counts as no mask, so the pixels of the image are then all drawn.
    bool haveMask = mask && readBitmap(mask, mw, mh, maskPixels);
    return addStrip(list, w, h, pixels, [&](int x, int y, uint32_t) {
        // The mask is read at strip coordinates, so its cells must line up with those of the
        // image. Where the mask is smaller than the image, the pixels beyond it stay opaque.
        return haveMask && x < mw && y < mh && maskPixels[static_cast<size_t>(y * mw + x)] != 0;
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
    if (!list) return -1;
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!readBitmap(image, w, h, pixels)) return -1;
    uint32_t key = fromColorRef(maskColor);
    // Only an exact match is transparent: with key 0xFF00FF, a pixel 0xFE00FF is still drawn.
    return addStrip(list, w, h, pixels, [&](int, int, uint32_t p) { return p == key; });
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    if (!list || !icon) return -1;
    ICONINFO ii{};
    if (!GetIconInfo(icon, &ii)) return -1;
    // A temporary list lets addStrip build the icon at its own size. ILC_MASK is forced on there
    // so that the icon's mask is kept even if the target list has no such flag.
    HIMAGELIST__ scratch = *list;
    scratch.images.clear();
    scratch.flags |= ILC_MASK;
    int w = 0, h = 0, mw = 0, mh = 0;
    std::vector<uint32_t> pixels, maskPixels;
    bool ok = readBitmap(ii.hbmColor, w, h, pixels);
    bool haveMask = readBitmap(ii.hbmMask, mw, mh, maskPixels);
    // GetIconInfo gives the caller ownership of both bitmaps, so they are deleted before the early
    // return as well.
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    if (!ok) return -1;
    scratch.cx = w;  // one icon is one image, whatever its size
    scratch.cy = h;
    addStrip(&scratch, w, h, pixels, [&](int x, int y, uint32_t) {
        return haveMask && x < mw && y < mh && maskPixels[static_cast<size_t>(y * mw + x)] != 0;
    });
    // Scale into the list's size by nearest pixel.
    HIMAGELIST__::Image src = scratch.images.front();
    HIMAGELIST__::Image img;
    img.color.assign(static_cast<size_t>(list->cx * list->cy), 0);
    img.mask.assign(static_cast<size_t>(list->cx * list->cy), 0xFFFFFF);
    for (int y = 0; y < list->cy; ++y)
        for (int x = 0; x < list->cx; ++x) {
            // Integer scaling keeps the source inside the icon because x < cx and y < cy. From 32
            // to 16 pixels, column 5 reads column 10; from 16 to 32, it reads column 2.
            size_t s = static_cast<size_t>((y * h / list->cy) * w + x * w / list->cx);
            size_t d = static_cast<size_t>(y * list->cx + x);
            img.color[d] = src.color[s];
            img.mask[d] = src.mask[s];
        }
    // An index outside the list, such as -1, appends the image instead.
    if (index >= 0 && static_cast<size_t>(index) < list->images.size()) {
        list->images[static_cast<size_t>(index)] = std::move(img);
        return index;
    }
    list->images.push_back(std::move(img));
    return static_cast<int>(list->images.size()) - 1;
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
    if (!list || index < 0 || static_cast<size_t>(index) >= list->images.size()) return FALSE;
    size_t before = list->images.size();
    // The new cells go to the end first, so a failed add leaves the list as it was. With 5 images
    // and a two-cell bitmap, they land at 5 and 6; number 5 moves into place and the resize drops
    // the rest.
    if (ImageList_Add(list, image, mask) < 0) return FALSE;
    list->images[static_cast<size_t>(index)] = std::move(list->images[before]);
    list->images.resize(before);
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    if (!list) return FALSE;
    if (index == -1) {
        list->images.clear();
        return TRUE;
    }
    if (index < 0 || static_cast<size_t>(index) >= list->images.size()) return FALSE;
    // Later images move down by one, so indices above this one change.
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

BOOL ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags) {
    // Both handles must name the same list; copying between lists is refused.
    if (!dst || dst != src || iDst < 0 || iSrc < 0) return FALSE;
    auto& images = dst->images;
    if (static_cast<size_t>(iDst) >= images.size() || static_cast<size_t>(iSrc) >= images.size()) return FALSE;
    if (flags & ILCF_SWAP)
        std::swap(images[static_cast<size_t>(iDst)], images[static_cast<size_t>(iSrc)]);
    else
        images[static_cast<size_t>(iDst)] = images[static_cast<size_t>(iSrc)];
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return list ? static_cast<int>(list->images.size()) : 0; }

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count) {
    if (!list) return FALSE;
    HIMAGELIST__::Image blank;
    blank.color.assign(static_cast<size_t>(list->cx * list->cy), 0);
    blank.mask.assign(static_cast<size_t>(list->cx * list->cy), 0xFFFFFF);
    // Growing adds fully transparent images, and shrinking drops images from the end.
    list->images.resize(count, blank);
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    if (!list) return FALSE;
    if (cx) *cx = list->cx;
    if (cy) *cy = list->cy;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy) {
    if (!list || cx <= 0 || cy <= 0) return FALSE;
    list->cx = cx;
    list->cy = cy;
    // The stored arrays have the old dimensions, and drawing copies them whole into bitmaps of cx
    // by cy, so they cannot be kept.
    list->images.clear();
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
    if (!list) return CLR_NONE;
    COLORREF old = list->background;
    list->background = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) { return list ? list->background : CLR_NONE; }

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int, int, COLORREF background, COLORREF,
                      UINT style) {
    if (!list || !dc || index < 0 || static_cast<size_t>(index) >= list->images.size()) return FALSE;
    const auto& img = list->images[static_cast<size_t>(index)];
    HDC mem = CreateCompatibleDC(dc);
    if (!mem) return FALSE;
    // This must come before the transparency test, so that a list background of CLR_NONE also
    // selects masked drawing.
    if (background == CLR_DEFAULT) background = list->background;
    bool transparent = (style & ILD_TRANSPARENT) || background == CLR_NONE || !(list->flags & ILC_MASK);
    if (!(list->flags & ILC_MASK)) transparent = false;
    // Draws the mask itself: white where transparent, black where the image has pixels.
    if (style & ILD_MASK) {
        HBITMAP m = pixelsToBitmap(dc, list->cx, list->cy, img.mask);
        HGDIOBJ old = SelectObject(mem, m);
        BitBlt(dc, x, y, list->cx, list->cy, mem, 0, 0, SRCCOPY);
        // GDI cannot delete a bitmap while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(mem, old);
        DeleteObject(m);
        DeleteDC(mem);
        return TRUE;
    }
    HBITMAP color = pixelsToBitmap(dc, list->cx, list->cy, img.color);
    if (transparent) {
        HBITMAP m = pixelsToBitmap(dc, list->cx, list->cy, img.mask);
        HGDIOBJ old = SelectObject(mem, m);
        // SRCAND keeps the destination under white mask pixels and blackens the rest; SRCPAINT
        // then ORs in the colours. A transparent pixel over 0x123456 stays 0x123456, since its
        // colour is 0.
        BitBlt(dc, x, y, list->cx, list->cy, mem, 0, 0, SRCAND);
        SelectObject(mem, color);
        BitBlt(dc, x, y, list->cx, list->cy, mem, 0, 0, SRCPAINT);
        SelectObject(mem, old);
        DeleteObject(m);
    } else {
        // The fill works on a copy, because the stored image needs its zeros for later masked
        // drawing.
        std::vector<uint32_t> filled = img.color;
        // CLR_NONE gets here only for a list without ILC_MASK. The window colour then fills masked
        // pixels such as the padding from addStrip.
        uint32_t bk = fromColorRef(background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : background);
        for (size_t i = 0; i < filled.size(); ++i)
            if (img.mask[i]) filled[i] = bk;
        HBITMAP opaque = pixelsToBitmap(dc, list->cx, list->cy, filled);
        HGDIOBJ old = SelectObject(mem, opaque);
        BitBlt(dc, x, y, list->cx, list->cy, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(opaque);
    }
    DeleteObject(color);
    DeleteDC(mem);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
    if (!list || index < 0 || static_cast<size_t>(index) >= list->images.size()) return nullptr;
    const auto& img = list->images[static_cast<size_t>(index)];
    HDC dc = CreateCompatibleDC(nullptr);
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmColor = pixelsToBitmap(dc, list->cx, list->cy, img.color);
    ii.hbmMask = pixelsToBitmap(dc, list->cx, list->cy, img.mask);
    HICON icon = CreateIconIndirect(&ii);
    // CreateIconIndirect makes its own copies of the bitmaps, so these are deleted here. The
    // caller must destroy the icon.
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    DeleteDC(dc);
    return icon;
}

// The vectors are copied too, so the two lists change independently and each needs its own
// ImageList_Destroy.
HIMAGELIST ImageList_Duplicate(HIMAGELIST list) { return list ? new HIMAGELIST__(*list) : nullptr; }

HIMAGELIST ImageList_LoadBitmap(HINSTANCE instance, LPCSTR name, int cx, int, COLORREF maskColor) {
    HBITMAP bitmap = LoadBitmap(instance, name);
    if (!bitmap) return nullptr;
    BITMAP bm{};
    GetObject(bitmap, sizeof(bm), &bm);
    // The bitmap's height becomes the image height, so the strip is one row cut every cx pixels.
    // If cx is not positive the list is null; the add functions accept that, and the bitmap is
    // still deleted below.
    HIMAGELIST list = ImageList_Create(cx, bm.bmHeight, maskColor == CLR_NONE ? ILC_COLOR32 : (ILC_COLOR32 | ILC_MASK), 0, 0);
    if (maskColor == CLR_NONE)
        ImageList_Add(list, bitmap, nullptr);
    else
        ImageList_AddMasked(list, bitmap, maskColor);
    DeleteObject(bitmap);
    return list;
}

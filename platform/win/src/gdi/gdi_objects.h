#pragma once
// GDI objects as this library keeps them. A handle is the object's address;
// every live object is registered so that a stale or foreign handle is
// refused instead of dereferenced.
#include "deferred_fill.h"
#include "win/gdi.h"

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

struct Object {
    explicit Object(DWORD objectType) : type(objectType) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    DWORD type;
    bool stock = false;  // stock objects are never deleted
    int selections = 0;  // how many device contexts hold it selected
};

struct Pen : Object {
    Pen() : Object(OBJ_PEN) {}
    UINT style = PS_SOLID;  // full style word (type, style, caps, joins)
    int width = 0;          // logical units; 0 and 1 cosmetic
    COLORREF color = 0;
    bool extended = false;  // made by ExtCreatePen
    UINT lineStyle() const { return style & PS_STYLE_MASK; }
};

struct Brush : Object {
    Brush() : Object(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern;            // BS_PATTERN: the tile (32-bit)
    bool monoPattern = false;  // 1-bit pattern: 0 text colour, 1 background
    HBITMAP patternBitmap = nullptr;
};

struct Font : Object {
    Font() : Object(OBJ_FONT) {}
    LOGFONT log{};
};

struct Palette : Object {
    Palette() : Object(OBJ_PAL) {}
    std::vector<PALETTEENTRY> entries;
};

struct Region : Object {
    Region() : Object(OBJ_REGION) {}
    QRegion region;  // device units
};

struct DC;

struct Bitmap : Object {
    Bitmap() : Object(OBJ_BITMAP) {}
    ~Bitmap() override;

    // Pixels as a 32-bit image (Format_RGB32). For a DIB section the image
    // is first refreshed from the caller's memory.
    QImage& pixels();
    // The same where only `needed` (device pixels) is read: of a bitmap
    // made on demand only that part is made.
    QImage& pixels(const QRect& needed);
    // After drawing: keeps monochrome bitmaps black and white and writes
    // changed pixels back into a DIB section's memory.
    void commit();

    int width() const { return image.width(); }
    int height() const { return image.height(); }
    bool mono() const { return bitsPixel == 1; }
    // Whether its pixels may be lent to an owner that writes them directly
    // (win/bitmap_memory.h) or made on demand (win/bitmap_deferred.h).
    bool lendsMemory() const { return !mono() && !dibSection && image.format() == QImage::Format_RGB32; }

    QImage image;
    std::unique_ptr<DeferredFill> deferred;  // pixels still to be made (win/bitmap_deferred.h)
    int bitsPixel = 32;  // 1 for monochrome, else the colour depth reported
    DC* selectedInto = nullptr;

    // DIB section: the memory the caller writes, in the layout of `info`.
    bool dibSection = false;
    std::vector<uint8_t> infoBytes;  // BITMAPINFOHEADER + masks + colour table
    uint8_t* bits = nullptr;
    size_t bitsSize = 0;
    QImage snapshot;                // the pixels as last read from or written to `bits`
    std::vector<uint8_t> bitsSeen;  // `bits` as they were then

    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(infoBytes.data()); }
};

struct Icon {
    QImage color;  // ARGB32: the visible image (alpha from the mask or the image)
    QImage mask;   // RGB32 black/white AND mask; null for alpha icons
    QImage xorImage;  // RGB32 XOR image of a masked icon
    int hotX = 0;
    int hotY = 0;
    bool isIcon = true;
    bool system = false;  // system icons are shared and never destroyed
};

// Registration of live objects.
void registerObject(Object* object);
void unregisterObject(Object* object);
Object* lookup(HGDIOBJ handle);
template <class T>
T* lookupAs(HGDIOBJ handle, DWORD type) {
    Object* o = lookup(handle);
    return (o && o->type == type) ? static_cast<T*>(o) : nullptr;
}
inline Pen* penOf(HGDIOBJ h) { return lookupAs<Pen>(h, OBJ_PEN); }
inline Brush* brushOf(HGDIOBJ h) { return lookupAs<Brush>(h, OBJ_BRUSH); }
inline Font* fontOf(HGDIOBJ h) { return lookupAs<Font>(h, OBJ_FONT); }
inline Bitmap* bitmapOf(HGDIOBJ h) { return lookupAs<Bitmap>(h, OBJ_BITMAP); }
inline Palette* paletteOf(HGDIOBJ h) { return lookupAs<Palette>(h, OBJ_PAL); }
inline Region* regionOf(HGDIOBJ h) { return lookupAs<Region>(h, OBJ_REGION); }
template <class T>
T* handleOf(Object* o) {
    return reinterpret_cast<T*>(o);
}

// Makes a new object registered under a handle.
template <class T>
T* make() {
    T* t = new T;
    registerObject(t);
    return t;
}

// The stock objects (stock brushes also for system colours).
Object* stockObject(int index);
Bitmap* stockBitmap();  // the 1x1 monochrome bitmap of new memory DCs
Palette* defaultPalette();
// The display's fixed 256-colour palette (also the colour table of 8-bit
// DIBs made from device bitmaps).
const std::vector<PALETTEENTRY>& systemPalette();
Brush* sysColorBrush(int index);

Icon* iconOf(HICON icon);
HICON registerIcon(Icon* icon);

}  // namespace gdi

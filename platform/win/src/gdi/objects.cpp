// Object registry, stock objects and the object calls common to all kinds.
#include "dc.h"
#include "user/display_scale.h"

#include <cstring>
#include <mutex>
#include <unordered_set>

namespace gdi {
namespace {

// Keeps track of the live GDI objects and implements the calls that create, describe and delete
// them. A handle is the object's address, and it counts as valid only while the registry's set
// contains it, so calls pass handles through lookup() before using the object behind them. Stock
// objects are built on first use and carry a flag that makes DeleteObject leave them alone. The
// set is shared by all threads and is touched only under its lock.
struct Registry {
    std::mutex lock;
    std::unordered_set<Object*> live;
};

Registry& registry() {
    // The registry is allocated once and never freed, so it can still be used while static objects
    // are being destroyed at exit.
    static Registry* r = new Registry;
    return *r;
}

Pen* stockPen(COLORREF color, UINT style) {
    Pen* p = make<Pen>();
    p->stock = true;
    p->color = color;
    p->style = style;
    return p;
}

Brush* stockBrush(COLORREF color, UINT style = BS_SOLID) {
    Brush* b = make<Brush>();
    b->stock = true;
    b->color = color;
    b->style = style;
    return b;
}

// Heights at 96 dpi, grown with the screen's.
Font* stockFont(LONG height, LONG weight, BYTE pitchAndFamily, const char* face) {
    Font* f = make<Font>();
    f->stock = true;
    // The scaling is applied to the magnitude and the sign put back afterwards, because in a
    // LOGFONT a negative height means the character height and a positive one the cell height.
    f->log.lfHeight = height < 0 ? -orv_user::scaledMetric(-height) : orv_user::scaledMetric(height);
    f->log.lfWeight = weight;
    f->log.lfCharSet = ANSI_CHARSET;
    f->log.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
    return f;
}

struct Stock {
    // The array is indexed by the stock constants. An index that the constructor does not assign
    // stays null, and GetStockObject returns that null.
    Object* objects[DEFAULT_GUI_FONT + 1] = {};
    Stock() {
        objects[WHITE_BRUSH] = stockBrush(RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = stockBrush(RGB(192, 192, 192));
        objects[GRAY_BRUSH] = stockBrush(RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = stockBrush(RGB(64, 64, 64));
        objects[BLACK_BRUSH] = stockBrush(RGB(0, 0, 0));
        objects[NULL_BRUSH] = stockBrush(0, BS_NULL);
        objects[WHITE_PEN] = stockPen(RGB(255, 255, 255), PS_SOLID);
        objects[BLACK_PEN] = stockPen(RGB(0, 0, 0), PS_SOLID);
        objects[NULL_PEN] = stockPen(0, PS_NULL);
        objects[OEM_FIXED_FONT] = stockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
        objects[ANSI_FIXED_FONT] = stockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
        objects[ANSI_VAR_FONT] = stockFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        objects[SYSTEM_FONT] = stockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        objects[DEVICE_DEFAULT_FONT] = stockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        objects[SYSTEM_FIXED_FONT] = stockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
        objects[DEFAULT_GUI_FONT] = stockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
        objects[DEFAULT_PALETTE] = defaultPalette();
    }
};

Stock& stock() {
    // The font heights are scaled when this first runs and stay at those values afterwards.
    static Stock* s = new Stock;
    return *s;
}

}  // namespace

void registerObject(Object* object) {
    std::lock_guard<std::mutex> g(registry().lock);
    registry().live.insert(object);
}

void unregisterObject(Object* object) {
    std::lock_guard<std::mutex> g(registry().lock);
    registry().live.erase(object);
}

Object* lookup(HGDIOBJ handle) {
    if (!handle) return nullptr;
    Object* o = static_cast<Object*>(handle);
    std::lock_guard<std::mutex> g(registry().lock);
    // The set is searched by address alone, so a handle that is not in it is never dereferenced.
    return registry().live.count(o) ? o : nullptr;
}

Object* stockObject(int index) {
    // The range test guards the array, which ends at DEFAULT_GUI_FONT.
    if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
    return stock().objects[index];
}

Bitmap* stockBitmap() {
    static Bitmap* b = [] {
        Bitmap* s = make<Bitmap>();
        s->stock = true;
        // The bitmap counts as monochrome with its one bit per pixel, although the image behind it
        // is kept as RGB32.
        s->bitsPixel = 1;
        s->image = QImage(1, 1, QImage::Format_RGB32);
        s->image.fill(0xFF000000u);
        return s;
    }();
    return b;
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) { return stockObject(index); }

DWORD GetObjectType(HGDIOBJ handle) {
    // DCs are tested first because their type depends on their kind. For other handles the stored
    // type is returned, or 0 when the handle is unknown.
    if (DC* dc = dcOf(static_cast<HDC>(handle))) {
        if (dc->kind == DC::Kind::Metafile) return gdiMetafileDCType(*dc);
        return dc->kind == DC::Kind::Memory ? static_cast<DWORD>(OBJ_MEMDC) : static_cast<DWORD>(OBJ_DC);
    }
    Object* o = lookup(handle);
    return o ? o->type : 0;
}

BOOL DeleteObject(HGDIOBJ handle) {
    Object* o = lookup(handle);
    if (!o) return FALSE;
    // Deleting a stock object reports success and does nothing, so callers may treat stock and
    // created objects alike, as the metafile player does with its table.
    if (o->stock) return TRUE;
    // An object still selected into a DC is refused rather than left
    // dangling in that DC.
    if (o->selections > 0) return FALSE;
    // The address leaves the set before the memory is freed. The other way round, lookup() could
    // return an object that is already gone.
    unregisterObject(o);
    delete o;
    return TRUE;
}

// Nothing is reset here; the result only tells whether the handle is live.
BOOL UnrealizeObject(HGDIOBJ handle) { return lookup(handle) ? TRUE : FALSE; }

namespace {

template <class T>
int copyOut(const T& value, int size, LPVOID buffer) {
    // A null buffer is a question for the size needed, answered before size is looked at.
    if (!buffer) return sizeof(T);
    // A buffer that is too small receives the leading bytes: a LOGPEN asked for with size 4 yields
    // its style alone and returns 4. The copy is bytewise, so T must be a plain structure.
    int n = size < static_cast<int>(sizeof(T)) ? size : static_cast<int>(sizeof(T));
    if (n <= 0) return 0;
    std::memcpy(buffer, &value, static_cast<size_t>(n));
    return n;
}

BITMAP describe(Bitmap& b) {
    BITMAP bm{};
    bm.bmWidth = b.width();
    bm.bmHeight = b.height();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(b.bitsPixel);
    if (b.dibSection) {
        // Rows of a DIB section are padded to 4 bytes, those of other bitmaps to 2. Ten pixels of
        // 24 bits are 240 bits, which makes 32 bytes here and 30 below.
        bm.bmWidthBytes = ((b.width() * b.bitsPixel + 31) / 32) * 4;
        bm.bmBits = b.bits;
    } else {
        bm.bmWidthBytes = ((b.width() * b.bitsPixel + 15) / 16) * 2;
    }
    return bm;
}

}  // namespace

int GetObject(HGDIOBJ handle, int size, LPVOID buffer) {
    Object* o = lookup(handle);
    if (!o) return 0;
    switch (o->type) {
    case OBJ_PEN: {
        auto* p = static_cast<Pen*>(o);
        // Pens from ExtCreatePen are described by the larger EXTLOGPEN, so a caller should ask for
        // the size first.
        if (p->extended) {
            EXTLOGPEN e{};
            e.elpPenStyle = p->style;
            e.elpWidth = static_cast<DWORD>(p->width);
            e.elpBrushStyle = BS_SOLID;
            e.elpColor = p->color;
            return copyOut(e, size, buffer);
        }
        LOGPEN lp{};
        lp.lopnStyle = p->style;
        lp.lopnWidth.x = p->width;
        lp.lopnColor = p->color;
        return copyOut(lp, size, buffer);
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<Brush*>(o);
        LOGBRUSH lb{};
        lb.lbStyle = b->style;
        lb.lbColor = b->color;
        // The field has two meanings: the bitmap's handle for a pattern brush, the hatch index for
        // the others.
        lb.lbHatch = b->style == BS_PATTERN ? reinterpret_cast<ULONG_PTR>(b->patternBitmap)
                                            : static_cast<ULONG_PTR>(b->hatch);
        return copyOut(lb, size, buffer);
    }
    case OBJ_FONT:
        return copyOut(static_cast<Font*>(o)->log, size, buffer);
    case OBJ_PAL: {
        // For a palette only the number of entries is returned, as a WORD.
        WORD count = static_cast<WORD>(static_cast<Palette*>(o)->entries.size());
        return copyOut(count, size, buffer);
    }
    case OBJ_BITMAP: {
        auto* b = static_cast<Bitmap*>(o);
        // A DIB section answers with the full DIBSECTION if it fits or if only the size is asked
        // for. A smaller buffer gets the plain BITMAP below.
        if (b->dibSection && (size >= static_cast<int>(sizeof(DIBSECTION)) || !buffer)) {
            DIBSECTION ds{};
            ds.dsBm = describe(*b);
            // The stored info must hold at least a whole BITMAPINFOHEADER.
            std::memcpy(&ds.dsBmih, b->infoBytes.data(), sizeof(BITMAPINFOHEADER));
            ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            // The three colour masks follow the 40-byte header, so 40 + 12 = 52 bytes must be
            // there before they are read.
            if (ds.dsBmih.biCompression == BI_BITFIELDS && b->infoBytes.size() >= 52)
                std::memcpy(ds.dsBitfields, b->infoBytes.data() + 40, 12);
            return copyOut(ds, size, buffer);
        }
        return copyOut(describe(*b), size, buffer);
    }
    default:
        return 0;
    }
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*) {
    if (!brush) return nullptr;
    Pen* p = make<Pen>();
    p->extended = true;
    p->style = style;
    p->width = static_cast<int>(width);
    p->color = brush->lbColor;
    // Cosmetic pens are one unit wide whatever width was passed.
    if ((style & PS_TYPE_MASK) == PS_COSMETIC) p->width = 1;
    return handleOf<HPEN__>(p);
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // The range test relies on the style constants being consecutive from PS_SOLID to
    // PS_INSIDEFRAME.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    Pen* p = make<Pen>();
    // Styled lines exist only one unit wide; wider pens draw them solid.
    if (width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) style = PS_SOLID;
    p->style = static_cast<UINT>(style);
    p->width = width < 0 ? 0 : width;
    p->color = color;
    return handleOf<HPEN__>(p);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    Brush* b = make<Brush>();
    b->color = color;
    return handleOf<HBRUSH__>(b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    Brush* b = make<Brush>();
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = color;
    return handleOf<HBRUSH__>(b);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    Bitmap* bm = bitmapOf(bitmap);
    if (!bm) return nullptr;
    Brush* b = make<Brush>();
    b->style = BS_PATTERN;
    b->pattern = bm->pixels().copy();  // the brush keeps its own copy
    b->monoPattern = bm->mono();
    // GetObject hands this handle back in lbHatch.
    b->patternBitmap = bitmap;
    return handleOf<HBRUSH__>(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    // The style decides how lbHatch is read: as a hatch index, as a bitmap handle, or not at all.
    // Styles not listed give a null handle.
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
        Brush* b = make<Brush>();
        b->style = BS_NULL;
        return handleOf<HBRUSH__>(b);
    }
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
        return nullptr;
    }
}

// Device contexts: creation, selected objects, attributes, capabilities.
#include "dc.h"

#include "gdi_surface.h"
#include "metafile_target.h"
#include "palette_display.h"
#include "printer.h"
#include "qt_application.h"
#include "user/display_scale.h"

#include <mutex>
#include <unordered_set>

namespace gdi {
namespace {

// The display: a true-colour screen.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// Serves the millimetre sizes below; the LOGPIXELS values follow displayDpi() instead.
constexpr int kScreenDpi = 96;

// An HDC is the DC's address, and this set says which addresses are valid. The lock guards the set
// alone, not the DCs found through it.
struct DCRegistry {
    std::mutex lock;
    std::unordered_set<DC*> live;
};

DCRegistry& dcs() {
    // Allocated once and not destroyed, so handles can still be looked up while static objects are
    // torn down at exit.
    static DCRegistry* r = new DCRegistry;
    return *r;
}

// Counts one selection for each DC state, current or saved, that refers to the object. A bitmap
// also remembers its DC, which SelectObject uses to keep it out of a second one.
void holdObject(Object* o, DC* dc) {
    if (!o) return;
    o->selections++;
    if (o->type == OBJ_BITMAP) static_cast<Bitmap*>(o)->selectedInto = dc;
}

void releaseObject(Object* o) {
    if (!o) return;
    o->selections--;
    // The owner is cleared at the last release only. After SaveDC a bitmap counts 2, so selecting
    // another one leaves 1 and the bitmap still belongs to this DC.
    if (o->type == OBJ_BITMAP && o->selections == 0) static_cast<Bitmap*>(o)->selectedInto = nullptr;
}

// Each hold of a state must be matched by one release of a state with the same objects, or the
// selection counts drift.
void hold(DCState& s, DC* dc) {
    holdObject(s.pen, dc);
    holdObject(s.brush, dc);
    holdObject(s.font, dc);
    holdObject(s.palette, dc);
    holdObject(s.bitmap, dc);
}

void release(DCState& s) {
    releaseObject(s.pen);
    releaseObject(s.brush);
    releaseObject(s.font);
    releaseObject(s.palette);
    releaseObject(s.bitmap);
}

int displayCaps(int index) {
    // An active palette display answers first. Indexes it has no value for fall through to the
    // true-colour answers.
    if (paletteDisplayOn())
        if (std::optional<int> value = paletteDisplayCaps(index)) return *value;
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Converts pixels to millimetres in whole numbers, 25.4 to the inch: 1280 * 254 / 960 = 338,
    // rounded down.
    case HORZSIZE: return kScreenWidth * 254 / (kScreenDpi * 10);
    case VERTSIZE: return kScreenHeight * 254 / (kScreenDpi * 10);
    case HORZRES: return kScreenWidth;
    case VERTRES: return kScreenHeight;
    case BITSPIXEL: return 32;
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    // The diagonal of the two aspects above: the square root of 36 * 36 + 36 * 36 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return orv_user::displayDpi();
    case LOGPIXELSY: return orv_user::displayDpi();
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 20;
    default: return rasterDeviceCaps(index);
    }
}

}  // namespace

// Answers that do not depend on the display's size or resolution. Unknown indexes give 0.
int rasterDeviceCaps(int index) {
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    // By GDI convention -1 means more colours than the value can usefully count.
    case NUMCOLORS: return -1;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
               RC_STRETCHDIB;
    case COLORRES: return 24;
    default: return 0;
    }
}

DC::~DC() = default;

// The handle's address is only compared with the live set before it is trusted as a pointer, so a
// null, deleted or foreign handle gives null without being dereferenced.
DC* dcOf(HDC handle) {
    if (!handle) return nullptr;
    DC* dc = reinterpret_cast<DC*>(handle);
    std::lock_guard<std::mutex> g(dcs().lock);
    return dcs().live.count(dc) ? dc : nullptr;
}

// Builds a DC with default objects and registers it. The caller fills in what its kind needs, such
// as the surface.
DC* newDC(DC::Kind kind) {
    // Qt needs its application object before fonts and painting can be used.
    winEnsureQtApplication();
    DC* dc = new DC;
    dc->kind = kind;
    dc->state.pen = static_cast<Pen*>(stockObject(BLACK_PEN));
    dc->state.brush = static_cast<Brush*>(stockObject(WHITE_BRUSH));
    dc->state.font = static_cast<Font*>(stockObject(SYSTEM_FONT));
    dc->state.palette = defaultPalette();
    if (kind == DC::Kind::Memory) dc->state.bitmap = stockBitmap();
    hold(dc->state, dc);
    // Registered last, so dcOf cannot return a DC whose state is still being set up.
    std::lock_guard<std::mutex> g(dcs().lock);
    dcs().live.insert(dc);
    return dc;
}

// Gives the pixels ready for drawing or reading; for a memory DC this makes deferred pixels and
// picks up changes to section memory. Kinds that draw through a painter give null.
QImage* DC::image() {
    if (kind == Kind::Surface) return surface;
    if (kind == Kind::Memory && state.bitmap) return &state.bitmap->pixels();
    return nullptr;
}

// The rectangle only matters for a memory DC, where pixels outside it may still be pending. Other
// kinds return what image() does.
QImage* DC::image(const QRect& needed) {
    if (kind == Kind::Memory && state.bitmap) return &state.bitmap->pixels(needed);
    return image();
}

// Must follow direct drawing on image(), or a section's memory would miss the change. A surface is
// drawn on in place and needs nothing.
void DC::commit() {
    if (kind == Kind::Memory && state.bitmap) state.bitmap->commit();
}

QRect DC::bounds() {
    // The size alone: a DIB section's pixels are not refreshed for it.
    if (kind == Kind::Printer) return QRect(0, 0, print->paper.width, print->paper.height);
    if (kind == Kind::Metafile) return QRect(0, 0, meta->recorder.width(), meta->recorder.height());
    if (kind == Kind::Surface) return surface->rect();
    if (kind == Kind::Memory && state.bitmap) return state.bitmap->image.rect();
    return QRect();
}

int DC::dpiX() const {
    if (kind == Kind::Metafile) return meta->recorder.logicalDpiX();
    return kind == Kind::Printer ? print->paper.dpiX : orv_user::displayDpi();
}
int DC::dpiY() const {
    if (kind == Kind::Metafile) return meta->recorder.logicalDpiY();
    return kind == Kind::Printer ? print->paper.dpiY : orv_user::displayDpi();
}

// Resolves a COLORREF against this DC's palette. A top byte of 1 marks a palette index: 0x01000005
// reads entry 5, and an index past the end gives black. Any other top byte is ignored and the low
// three bytes are the colour.
QRgb DC::rgb(COLORREF color) const {
    if ((color >> 24) == 0x01) {
        const auto& e = state.palette->entries;
        WORD i = LOWORD(color);
        if (i >= e.size()) return qRgb(0, 0, 0);
        return qRgb(e[i].peRed, e[i].peGreen, e[i].peBlue);
    }
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The clip is held in device units and limited to the bounds, so a point inside the result is also
// a valid pixel position.
QRegion DC::clipRegion() {
    QRegion all(bounds());
    return state.clip ? all.intersected(*state.clip) : all;
}

// Opens a painter for one drawing step, and the destructor completes the step. Printers and
// metafiles lend a painter that outlives the scope, so its state is saved; images get a painter
// owned by the scope. The rop2 mode is applied to images only.
PaintScope::PaintScope(DC& dc, bool useRop2) : dc_(dc) {
    if (useRop2 && dc.state.rop2 == R2_NOP) nothing_ = true;
    if (dc.painterTarget()) {
        // Without an open page painter_ stays null, which makes the destructor do nothing.
        if (dc.kind == DC::Kind::Printer && !dc.print->inPage) return;
        painter_ = dc.kind == DC::Kind::Printer ? &dc.print->painter : &dc.meta->recorder.painter();
        // Balanced by restore() in the destructor, so this DC's clip does not leak into later
        // drawing.
        painter_->save();
        if (dc.state.clip) painter_->setClipRegion(*dc.state.clip);
        return;
    }
    QRegion clip = dc.clipRegion();
    QImage* img = dc.image();
    if (!img || img->isNull()) return;
    own_.begin(img);
    painter_ = &own_;
    painter_->setClipRegion(clip);
    if (!useRop2) return;
    static const QPainter::CompositionMode modes[17] = {
        QPainter::CompositionMode_SourceOver,            // (unused 0)
        QPainter::RasterOp_ClearDestination,             // R2_BLACK
        QPainter::RasterOp_NotSourceAndNotDestination,   // R2_NOTMERGEPEN
        QPainter::RasterOp_NotSourceAndDestination,      // R2_MASKNOTPEN
        QPainter::RasterOp_NotSource,                    // R2_NOTCOPYPEN
        QPainter::RasterOp_SourceAndNotDestination,      // R2_MASKPENNOT
        QPainter::RasterOp_NotDestination,               // R2_NOT
        QPainter::RasterOp_SourceXorDestination,         // R2_XORPEN
        QPainter::RasterOp_NotSourceOrNotDestination,    // R2_NOTMASKPEN
        QPainter::RasterOp_SourceAndDestination,         // R2_MASKPEN
        QPainter::RasterOp_NotSourceXorDestination,      // R2_NOTXORPEN
        QPainter::CompositionMode_SourceOver,            // R2_NOP (not drawn)
        QPainter::RasterOp_NotSourceOrDestination,       // R2_MERGENOTPEN
        QPainter::CompositionMode_SourceOver,            // R2_COPYPEN
        QPainter::RasterOp_SourceOrNotDestination,       // R2_MERGEPENNOT
        QPainter::RasterOp_SourceOrDestination,          // R2_MERGEPEN
        QPainter::RasterOp_SetDestination,               // R2_WHITE
    };
    int rop = dc.state.rop2;
    // The R2 codes run from 1 to 16 and index the table directly, hence its filler at 0.
    // R2_XORPEN, for example, is 7 and picks RasterOp_SourceXorDestination.
    if (rop >= R2_BLACK && rop <= R2_WHITE) painter_->setCompositionMode(modes[rop]);
}

PaintScope::~PaintScope() {
    if (!painter_) return;
    if (dc_.painterTarget()) {
        painter_->restore();
        return;
    }
    // The painter must let go of the image before its scan lines are edited and committed.
    own_.end();
    // Raster operations may have touched the unused top byte of 32-bit
    // pixels; keep every pixel opaque.
    if (dc_.state.rop2 != R2_COPYPEN) {
        // For a section whose memory has not changed meanwhile, image() does not decode again, so
        // the drawing is still there to be fixed up and committed.
        QImage* img = dc_.image();
        for (int y = 0; y < img->height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(img->scanLine(y));
            for (int x = 0; x < img->width(); ++x) row[x] |= 0xFF000000u;
        }
    }
    dc_.commit();
}

namespace {

// Tells whether a pixel of the 8x8 cell lies on a hatch line. Coordinates run from 0 to 7 with y
// downwards, so HS_FDIAGONAL falls to the right. An unknown hatch has no lines.
bool hatchBit(int hatch, int x, int y) {
    switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

// Builds the smallest image that repeats to give the brush. ARGB32 is used so that hatch gaps can
// be transparent. Styles not handled here give a null image.
QImage tile(DC& dc, const Brush& brush, bool transparentGaps) {
    QImage t;
    if (brush.style == BS_SOLID) {
        t = QImage(1, 1, QImage::Format_ARGB32);
        t.fill(dc.rgb(brush.color));
    } else if (brush.style == BS_HATCHED) {
        t = QImage(8, 8, QImage::Format_ARGB32);
        QRgb fg = dc.rgb(brush.color);
        QRgb bg = transparentGaps ? 0u : dc.rgb(dc.state.bkColor);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) t.setPixel(x, y, hatchBit(brush.hatch, x, y) ? fg : bg);
    } else if (brush.style == BS_PATTERN) {
        t = brush.pattern.convertToFormat(QImage::Format_ARGB32);
        if (brush.monoPattern) {
            // A monochrome pattern takes its colours from the DC at drawing time: black pixels
            // become the text colour and all others the background colour.
            QRgb fg = dc.rgb(dc.state.textColor), bg = dc.rgb(dc.state.bkColor);
            for (int y = 0; y < t.height(); ++y)
                for (int x = 0; x < t.width(); ++x) t.setPixel(x, y, (t.pixel(x, y) & 0xFFFFFF) ? bg : fg);
        }
    }
    return t;
}

}  // namespace

// Hatch gaps are filled with the background colour here whatever the background mode, unlike in
// qtBrush.
QImage brushTile(DC& dc, const Brush& brush) { return tile(dc, brush, false); }

QBrush qtBrush(DC& dc, const Brush& brush) {
    if (brush.style == BS_NULL) return Qt::NoBrush;
    if (brush.style == BS_SOLID) return QBrush(QColor(dc.rgb(brush.color)));
    QImage t = tile(dc, brush, dc.state.bkMode == TRANSPARENT);
    // A style for which tile() has no image draws nothing.
    if (t.isNull()) return Qt::NoBrush;
    return QBrush(t);
}

QPen qtPen(DC& dc, const Pen& pen) {
    UINT style = pen.lineStyle();
    if (style == PS_NULL) return Qt::NoPen;
    // Only a cosmetic pen of width 1 or less becomes a hairline; the rest are scaled with the DC's
    // mapping.
    bool cosmetic = pen.width <= 1 && (pen.style & PS_TYPE_MASK) == PS_COSMETIC;
    QPen p(QColor(dc.rgb(pen.color)));
    if (cosmetic) {
        // Width 0 is Qt's cosmetic pen, one pixel wide under any transformation.
        p.setWidth(0);
        // Lines leave out their last pixel.
        p.setCapStyle(Qt::FlatCap);
        p.setJoinStyle(Qt::MiterJoin);
    } else {
        // Qt takes whole widths only below 32768; wider pens as real numbers.
        p.setWidthF(std::max(1, dc.toDeviceWidth(pen.width)));
        // Round ends and joins are the default when neither of the other style bits is set.
        UINT cap = pen.style & PS_ENDCAP_MASK, join = pen.style & PS_JOIN_MASK;
        p.setCapStyle(cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
        p.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
    }
    switch (style) {
    // Qt measures dashes in pen widths, so a pen 2 wide draws 36 and skips 12. Styles not listed
    // stay solid.
    case PS_DASH: p.setDashPattern({18, 6}); break;
    case PS_DOT: p.setDashPattern({3, 3}); break;
    case PS_DASHDOT: p.setDashPattern({9, 6, 3, 6}); break;
    case PS_DASHDOTDOT: p.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    case PS_ALTERNATE: p.setDashPattern({1, 1}); break;
    default: break;
    }
    return p;
}

}  // namespace gdi

using namespace gdi;

// The DC borrows the image, so the caller must keep it alive until the DC is deleted.
HDC gdiCreateSurfaceDC(QImage* surface, HWND window) {
    if (!surface) return nullptr;
    // The drawing code treats rows as 32-bit QRgb values. The conversion replaces the caller's
    // image, so row pointers taken earlier must not be used afterwards.
    if (surface->format() != QImage::Format_RGB32) *surface = surface->convertToFormat(QImage::Format_RGB32);
    DC* dc = newDC(DC::Kind::Surface);
    dc->surface = surface;
    dc->window = window;
    return handleOf(dc);
}

void gdiDeleteSurfaceDC(HDC dc) { DeleteDC(dc); }

HWND gdiSurfaceWindow(HDC hdc) {
    DC* dc = dcOf(hdc);
    return dc ? dc->window : nullptr;
}

HDC CreateCompatibleDC(HDC hdc) {
    // A null handle is accepted. The given DC is only checked; the new one starts with the default
    // state and copies nothing from it.
    if (hdc && !dcOf(hdc)) return nullptr;
    return handleOf(newDC(DC::Kind::Memory));
}

BOOL DeleteDC(HDC hdc) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    // Must come first, while the handle is still registered and AbortDoc can resolve it.
    if (dc->kind == DC::Kind::Printer && dc->print->inDocument) AbortDoc(hdc);
    {
        std::lock_guard<std::mutex> g(dcs().lock);
        // Unregistered before anything is released, so no new lookup can find a DC that is being
        // taken apart.
        dcs().live.erase(dc);
    }
    // Every saved level has its own holds besides those of the current state. Releasing lowers the
    // counts but does not delete the objects.
    for (DCState& s : dc->saved) release(s);
    release(dc->state);
    delete dc;
    return TRUE;
}

int SaveDC(HDC hdc) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    // The saved copy needs its own hold, so its objects still count as selected after others
    // replace them in the current state.
    hold(dc->saved.back(), dc);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDC) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    int n = static_cast<int>(dc->saved.size());
    // Negative values count back from the newest level: with 3 levels, -1 means 3 and -3 means 1.
    // Zero gives target 0 and is refused below.
    int target = savedDC < 0 ? n + savedDC + 1 : savedDC;
    if (target < 1 || target > n) return FALSE;
    release(dc->state);
    dc->state = dc->saved[static_cast<size_t>(target - 1)];
    // Releases the levels above the target. Restoring level 2 of 3 releases level 3, takes over
    // the hold of level 2 and leaves only level 1 saved.
    for (int i = target; i < n; ++i) release(dc->saved[static_cast<size_t>(i)]);
    dc->saved.resize(static_cast<size_t>(target - 1));
    // The restored state's objects stay held (the hold of the saved copy).
    if (dc->state.bitmap) dc->state.bitmap->selectedInto = dc;
    return TRUE;
}

// Returns the object replaced, so that the caller can select it again later. A region is the
// exception: it is handed to SelectClipRgn, and the result is the kind of region cast to a handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    DC* dc = dcOf(hdc);
    Object* o = lookup(handle);
    if (!dc || !o) return nullptr;
    Object* old = nullptr;
    switch (o->type) {
    case OBJ_PEN: old = dc->state.pen; dc->state.pen = static_cast<Pen*>(o); break;
    case OBJ_BRUSH: old = dc->state.brush; dc->state.brush = static_cast<Brush*>(o); break;
    case OBJ_FONT: old = dc->state.font; dc->state.font = static_cast<Font*>(o); break;
    case OBJ_BITMAP: {
        auto* b = static_cast<Bitmap*>(o);
        // Only memory DCs draw on a selected bitmap.
        if (dc->kind != DC::Kind::Memory) return nullptr;
        if (b->selectedInto && b->selectedInto != dc) return nullptr;  // one DC at a time
        old = dc->state.bitmap;
        dc->state.bitmap = b;
        break;
    }
    case OBJ_REGION: {
        int kind = SelectClipRgn(hdc, handleOf<HRGN__>(o));
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
    default:
        return nullptr;
    }
    // Selecting the current object again must not change its count.
    if (old == o) return handle;
    holdObject(o, dc);
    releaseObject(old);
    return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DC* dc = dcOf(hdc);
    if (!dc) return nullptr;
    switch (type) {
    // The cast gives the address of the Object base, the same form in which SelectObject returns
    // the old object.
    case OBJ_PEN: return static_cast<Object*>(dc->state.pen);
    case OBJ_BRUSH: return static_cast<Object*>(dc->state.brush);
    case OBJ_FONT: return static_cast<Object*>(dc->state.font);
    case OBJ_PAL: return static_cast<Object*>(dc->state.palette);
    case OBJ_BITMAP: return static_cast<Object*>(dc->state.bitmap);
    default: return nullptr;
    }
}

namespace {

// Setter/getter pairs of one DC attribute.
template <class T>
T swapAttribute(HDC hdc, T DCState::*field, T value, T failure) {
    // The field is chosen by a member pointer, and the value is stored unchecked. Setters with a
    // limited range must test it before they call this.
    DC* dc = dcOf(hdc);
    if (!dc) return failure;
    T old = dc->state.*field;
    dc->state.*field = value;
    return old;
}

template <class T>
T readAttribute(HDC hdc, T DCState::*field, T failure) {
    DC* dc = dcOf(hdc);
    return dc ? dc->state.*field : failure;
}

}  // namespace

// Colours are stored as given. A palette index is resolved by DC::rgb when used, so a later
// palette change affects it.
COLORREF SetTextColor(HDC dc, COLORREF c) { return swapAttribute(dc, &DCState::textColor, c, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return readAttribute(dc, &DCState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF c) { return swapAttribute(dc, &DCState::bkColor, c, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return readAttribute(dc, &DCState::bkColor, CLR_INVALID); }
int GetBkMode(HDC dc) { return readAttribute(dc, &DCState::bkMode, 0); }
int GetROP2(HDC dc) { return readAttribute(dc, &DCState::rop2, 0); }
int GetPolyFillMode(HDC dc) { return readAttribute(dc, &DCState::polyFillMode, 0); }
int GetStretchBltMode(HDC dc) { return readAttribute(dc, &DCState::stretchMode, 0); }
// Zero is a valid alignment, left and top, so failure needs a different value.
UINT GetTextAlign(HDC dc) { return readAttribute(dc, &DCState::textAlign, static_cast<UINT>(GDI_ERROR)); }

int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return swapAttribute(dc, &DCState::bkMode, mode, 0);
}
int SetROP2(HDC dc, int mode) {
    // This range also keeps rop2 a valid index into the mode table of PaintScope.
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return swapAttribute(dc, &DCState::rop2, mode, 0);
}
int SetPolyFillMode(HDC dc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return swapAttribute(dc, &DCState::polyFillMode, mode, 0);
}
int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return swapAttribute(dc, &DCState::stretchMode, mode, 0);
}
UINT SetTextAlign(HDC dc, UINT align) {
    return swapAttribute(dc, &DCState::textAlign, align, static_cast<UINT>(GDI_ERROR));
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.brushOrg;
    dc->state.brushOrg = {x, y};
    return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin) {
    DC* dc = dcOf(hdc);
    if (!dc || !origin) return FALSE;
    *origin = dc->state.brushOrg;
    return TRUE;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    DC* dc = dcOf(hdc);
    if (!dc) return CLR_INVALID;
    QRgb c = dc->rgb(color);
    // Follows the black and white threshold of SetPixel, so both report the same colour for a
    // monochrome target.
    if (dc->monoTarget()) return qGray(c) >= 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

BOOL GdiFlush() { return TRUE; }

int GetDeviceCaps(HDC hdc, int index) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    if (dc->kind == DC::Kind::Printer) return printerCaps(dc->print->paper, index);
    // Surface, memory and metafile DCs all report the display's values.
    return displayCaps(index);
}

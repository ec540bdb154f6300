#pragma once
// The device context: its target, its selected objects and its state.
#include "gdi_objects.h"

#include <QPainter>
#include <QPoint>
#include <QRect>

#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace gdi {

struct PrintJob;
struct MetaTarget;

// Everything SaveDC keeps.
struct DCState {
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    Palette* palette = nullptr;
    bool paletteBackground = false;  // selected to be realised in the background
    Bitmap* bitmap = nullptr;  // memory DCs only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT brushOrg{0, 0};
    POINT position{0, 0};
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    std::optional<QRegion> clip;  // device units; none: the whole target
};

struct DC {
    enum class Kind { Memory, Surface, Printer, Display, Metafile };

    Kind kind = Kind::Memory;
    HWND window = nullptr;
    QImage* surface = nullptr;  // Surface DCs
    std::unique_ptr<PrintJob> print;  // Printer DCs
    std::unique_ptr<MetaTarget> meta;  // Metafile DCs
    DCState state;
    std::vector<DCState> saved;

    ~DC();

    // ---- target ----
    // The image drawn on (the window surface or the selected bitmap), null
    // for printers. Call commit() after changing its pixels.
    QImage* image();
    // The image read by a blit of `needed` (device pixels): of a bitmap
    // made on demand only that part is made.
    QImage* image(const QRect& needed);
    void commit();
    // Printers and metafiles: drawn through a painter, no pixels to read.
    bool painterTarget() const { return kind == Kind::Printer || kind == Kind::Metafile; }
    bool monoTarget() const { return kind == Kind::Memory && state.bitmap && state.bitmap->mono(); }
    int bitsPixel() const { return monoTarget() ? 1 : 32; }
    QRect bounds();  // the target's device rectangle
    int dpiX() const;
    int dpiY() const;

    // ---- colours ----
    // A COLORREF (RGB, PALETTEINDEX or PALETTERGB) as an opaque 32-bit pixel.
    QRgb rgb(COLORREF color) const;

    // ---- mapping: logical to device units ----
    QPoint toDevice(int x, int y) const;
    QPoint toDevice(POINT p) const { return toDevice(p.x, p.y); }
    QPointF toLogicalF(double x, double y) const;
    // Both corners mapped, result normalised, right/bottom exclusive.
    QRect toDeviceRect(int left, int top, int right, int bottom) const;
    QRect toDeviceRect(const RECT& r) const { return toDeviceRect(r.left, r.top, r.right, r.bottom); }
    double scaleX() const;  // device units per logical unit (signed)
    double scaleY() const;
    int toDeviceWidth(int logical) const;   // magnitudes
    int toDeviceHeight(int logical) const;
    int toLogicalWidth(double device) const;
    int toLogicalHeight(double device) const;

    // The effective clip: the clip region within the target bounds.
    QRegion clipRegion();
};

DC* dcOf(HDC handle);
inline HDC handleOf(DC* dc) { return reinterpret_cast<HDC>(dc); }
DC* newDC(DC::Kind kind);  // registered, default objects selected

// A painter set up for drawing on a DC in device units: clip applied,
// ROP2 mode set. On printers it is the page's painter, state saved and
// restored around the drawing.
class PaintScope {
public:
    explicit PaintScope(DC& dc, bool useRop2 = true);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    QPainter* painter() { return painter_; }  // null: nothing to draw on
    bool skip() const { return painter_ == nullptr || nothing_; }

private:
    DC& dc_;
    QPainter own_;
    QPainter* painter_ = nullptr;
    bool nothing_ = false;
};

// Qt equivalents of the selected pen and brush, in device units.
QPen qtPen(DC& dc, const Pen& pen);
QBrush qtBrush(DC& dc, const Brush& brush);
// The brush as a tile of pixels (1x1 for solid brushes) for raster
// operations; null image for hollow brushes.
QImage brushTile(DC& dc, const Brush& brush);

// OBJ_ENHMETADC or OBJ_METADC for a metafile DC.
DWORD gdiMetafileDCType(const DC& dc);

// GetDeviceCaps values that every raster device of ours shares (drawing
// and raster capabilities, true colour); 0 for the others.
int rasterDeviceCaps(int index);

}  // namespace gdi

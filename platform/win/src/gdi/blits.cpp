// Block transfers: PatBlt, BitBlt, StretchBlt, the DIB transfers to a
// device, and single pixels.
#include "dib_codec.h"
#include "raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

using namespace gdi;

namespace {

// A logical rectangle given by origin and signed size, in device units:
// normalised, with the axes its size turned round. A turned axis starts at
// its origin pixel: (x 3, width -4) covers pixels 3, 2, 1, 0.
struct DeviceSpan {
    QRect rect;
    bool flipX = false;
    bool flipY = false;
};

// Maps both corners rather than the size, so an axis can be turned either by a negative size or by
// the DC's own mapping.
DeviceSpan span(const DC& dc, int x, int y, int width, int height) {
    QPoint a = dc.toDevice(x, y), b = dc.toDevice(x + width, y + height);
    DeviceSpan s;
    s.flipX = b.x() < a.x();
    s.flipY = b.y() < a.y();
    // The far corner is exclusive, so a turned axis shifts by one. With an unscaled mapping, x 3
    // and width -4 give corners 3 and -1, so left is 0 and the width 4.
    int left = s.flipX ? b.x() + 1 : a.x(), top = s.flipY ? b.y() + 1 : a.y();
    s.rect = QRect(left, top, std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    return s;
}

// A decoded DIB image, pre-scaled smoothly when HALFTONE asks for it.
BOOL blitImage(DC& dc, const DeviceSpan& dest, QImage image, QRect srcRect, bool flipX, bool flipY, DWORD rop) {
    if (dc.state.stretchMode == HALFTONE && srcRect.size() != dest.rect.size() && !dest.rect.isEmpty()) {
        // After this the source has the destination's size, so rasterBlit copies pixel for pixel.
        // Any mirroring is still left to it.
        image = image.copy(srcRect).scaled(dest.rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        srcRect = image.rect();
    }
    BlitSource s;
    s.image = &image;
    s.rect = srcRect;
    s.matchBackground = false;
    // Axes turned in both source and destination cancel out; only a difference mirrors the
    // picture.
    return rasterBlit(dc, dest.rect, dest.flipX != flipX, dest.flipY != flipY, &s, rop) ? TRUE : FALSE;
}

// The part of the source that a blit from `s` onto `d` reads for the
// destination pixels inside the clip: each destination pixel reads the
// source pixels `spanOf` gives it, in order along each axis.
QRect sourceRead(DC& dest, const DeviceSpan& d, const DeviceSpan& s) {
    // Limiting the read to the visible part lets a bitmap with deferred pixels make just the tiles
    // this blit needs.
    const QRect shown = dest.clipRegion().boundingRect().intersected(d.rect);
    if (shown.isEmpty()) return QRect();
    auto range = [](int first, int last, int n, int start, int m, bool mirror) {
        if (mirror) {
            // Counts the offsets from the other end: of 10 pixels, offsets 2 to 4 become 5 to 7.
            // Both ends are swapped so that first stays the smaller.
            const int turned = n - 1 - last;
            last = n - 1 - first;
            first = turned;
        }
        return std::pair<int, int>(spanOf(first, n, start, m, INT_MAX).lo, spanOf(last, n, start, m, INT_MAX).hi);
    };
    const auto [left, right] = range(shown.left() - d.rect.left(), shown.right() - d.rect.left(), d.rect.width(),
                                     s.rect.left(), s.rect.width(), d.flipX != s.flipX);
    const auto [top, bottom] = range(shown.top() - d.rect.top(), shown.bottom() - d.rect.top(), d.rect.height(),
                                     s.rect.top(), s.rect.height(), d.flipY != s.flipY);
    // The upper ends are exclusive, while QRect takes its corner points as inclusive.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DC* dc = dcOf(hdc);
    // There is no source DC here, so an operation that reads a source is refused.
    if (!dc || ropUsesSource(rop)) return FALSE;
    return patternFill(*dc, span(*dc, x, y, width, height).rect, nullptr, rop) ? TRUE : FALSE;
}

// Both rectangles are mapped by their own DC, and the source image is then fetched only as far as
// the destination's clip needs it. Operations without a source become a pattern fill.
BOOL StretchBlt(HDC hdest, int x, int y, int width, int height, HDC hsrc, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    DC* dest = dcOf(hdest);
    if (!dest) return FALSE;
    DeviceSpan d = span(*dest, x, y, width, height);
    // Decided before hsrc is looked up, so a null source DC is accepted for these operations.
    if (!ropUsesSource(rop)) return patternFill(*dest, d.rect, nullptr, rop) ? TRUE : FALSE;
    DC* src = dcOf(hsrc);
    if (!src) return FALSE;
    DeviceSpan s = span(*src, srcX, srcY, srcWidth, srcHeight);
    // A smooth reduction reads the whole source; printers have no clip to
    // read back.
    const bool halftone = dest->state.stretchMode == HALFTONE && s.rect.size() != d.rect.size() && !src->monoTarget();
    const bool wholeSource = halftone || dest->painterTarget() || s.rect.isEmpty() || d.rect.isEmpty();
    QImage* image = src->image(wholeSource ? s.rect : sourceRead(*dest, d, s));
    // Printer and metafile DCs have no pixels to read, so they cannot be a source.
    if (!image) return FALSE;
    if (s.rect.isEmpty()) return TRUE;
    if (halftone) return blitImage(*dest, d, *image, s.rect, s.flipX, s.flipY, rop);
    BlitSource bs;
    bs.image = image;
    bs.rect = s.rect;
    bs.mono = src->monoTarget();
    // GDI converts colour to monochrome by comparing pixels with the source DC's background
    // colour, so it comes from src and not from dest.
    bs.background = src->rgb(src->state.bkColor);
    // Combining the merged pixels with AND keeps black ones when shrinking, and OR keeps white
    // ones.
    if (dest->state.stretchMode == BLACKONWHITE) bs.shrink = BlitSource::Shrink::And;
    if (dest->state.stretchMode == WHITEONBLACK) bs.shrink = BlitSource::Shrink::Or;
    return rasterBlit(*dest, d.rect, d.flipX != s.flipX, d.flipY != s.flipY, &bs, rop) ? TRUE : FALSE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    // The sizes are equal in logical units only. Two DCs with different mappings can still cause
    // stretching.
    return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DC* dc = dcOf(hdc);
    if (!dc || !bits) return 0;
    auto f = readDibFormat(info, usage, dc->state.palette);
    if (!f) return 0;
    QImage image(f->width, f->height, QImage::Format_RGB32);
    decodeScans(*f, static_cast<const uint8_t*>(bits), 0, f->height, image);
    // Source coordinates count from the lower-left corner of a bottom-up DIB.
    bool flipX = srcWidth < 0, flipY = srcHeight < 0;
    // Turns a negative size into a normal rectangle plus a flip: srcX 10 and width -4 give sx 6
    // and sw 4.
    int sx = flipX ? srcX + srcWidth : srcX, sw = std::abs(srcWidth);
    int sy = flipY ? srcY + srcHeight : srcY, sh = std::abs(srcHeight);
    // The decoded image is top-down, so a bottom-up position is counted from the other end: in 100
    // rows, sy 10 and sh 20 give top 70, covering rows 70 to 89.
    int top = f->topDown ? sy : f->height - sy - sh;
    QRect srcRect(sx, top, sw, sh);
    if (srcRect.isEmpty()) return 0;
    if (!blitImage(*dc, span(*dc, x, y, width, height), image, srcRect, flipX, flipY, rop)) return 0;
    return sh;
}

// Draws one band of a DIB that may arrive over several calls. The source rectangle refers to the
// whole DIB, and each call draws only the rows it shares with its own band.
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
    DC* dc = dcOf(hdc);
    if (!dc || !bits) return 0;
    auto f = readDibFormat(info, usage, dc->state.palette);
    if (!f || startScan >= static_cast<UINT>(f->height)) return 0;
    int scans = static_cast<int>(std::min<UINT>(scanLines, static_cast<UINT>(f->height) - startScan));
    QImage image(f->width, f->height, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    decodeScans(*f, static_cast<const uint8_t*>(bits), static_cast<int>(startScan), scans, image);
    // Rows of the band that the call carries, top-down.
    int bandTop = f->topDown ? static_cast<int>(startScan) : f->height - static_cast<int>(startScan) - scans;
    int w = static_cast<int>(width), h = static_cast<int>(height);
    int top = f->topDown ? srcY : f->height - srcY - h;
    QRect srcRect = QRect(srcX, top, w, h).intersected(QRect(0, bandTop, f->width, scans));
    // A band outside the requested rectangle is not an error: nothing is drawn and its scans are
    // still reported.
    if (srcRect.isEmpty()) return scans;
    // The destination is not stretched: one device pixel per DIB pixel.
    QPoint origin = dc->toDevice(x, y);
    DeviceSpan d;
    // Shifts the destination by whatever the intersection cut from the left and top. If the band
    // begins 30 rows below the requested top, it is drawn 30 pixels lower.
    d.rect = QRect(origin + QPoint(srcRect.left() - srcX, srcRect.top() - top), srcRect.size());
    // Source and destination have the same size, so HALFTONE scaling does not apply.
    if (!blitImage(*dc, d, image, srcRect, false, false, SRCCOPY)) return 0;
    return scans;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DC* dc = dcOf(hdc);
    if (!dc) return CLR_INVALID;
    QPoint p = dc->toDevice(x, y);
    QRgb c = dc->rgb(color);
    // Uses the same threshold as Bitmap::commit(), so the returned colour is the one that gets
    // stored.
    if (dc->monoTarget()) c = qGray(c) >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
    if (dc->painterTarget()) {
        PaintScope scope(*dc, false);
        if (!scope.skip()) scope.painter()->fillRect(QRect(p, QSize(1, 1)), QColor(c));
    } else {
        // The clip region lies within the bounds, so this also keeps setPixel inside the image. A
        // memory DC without a bitmap has an empty region and leaves here before its null image is
        // used.
        if (!dc->clipRegion().contains(p)) return CLR_INVALID;
        dc->image()->setPixel(p, c);
        dc->commit();
    }
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DC* dc = dcOf(hdc);
    // Printers and metafiles have no image to read back.
    if (!dc || !dc->image()) return CLR_INVALID;
    QPoint p = dc->toDevice(x, y);
    if (!dc->clipRegion().contains(p)) return CLR_INVALID;
    QRgb c = dc->image()->pixel(p);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

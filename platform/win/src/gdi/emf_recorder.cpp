// Painting recorded as enhanced metafile records.
#include "emf_recorder.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gdi {

namespace {

// GDI's PS_ pen styles, as a metafile's pen record stores them.
constexpr uint32_t kPsSolid = 0, kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4, kPsNull = 5;

// Packs a colour as a COLORREF, 0x00BBGGRR: red 255, green 128, blue 0 gives 0x000080FF. Alpha is
// dropped, since the format has no place for it.
uint32_t colorRef(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

// Custom dash patterns list dash and gap lengths in turn and are matched by their number of
// entries: two make a dot if the first is at most 3, else a dash; four make dash-dot; other counts
// dash-dot-dot. So {3, 3} becomes a dot and {6, 3} a dash.
uint32_t penStyle(const QPen& pen) {
    switch (pen.style()) {
    case Qt::NoPen: return kPsNull;
    case Qt::DashLine: return kPsDash;
    case Qt::DotLine: return kPsDot;
    case Qt::DashDotLine: return kPsDashDot;
    case Qt::DashDotDotLine: return kPsDashDotDot;
    case Qt::CustomDashLine: {
        const auto pattern = pen.dashPattern();
        if (pattern.size() == 2) return pattern[0] <= 3 ? kPsDot : kPsDash;
        return pattern.size() == 4 ? kPsDashDot : kPsDashDotDot;
    }
    default: return kPsSolid;
    }
}

}  // namespace

EmfPaintEngine::EmfPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

// These settings hold for the whole recording, as no other method here changes them. The baseline
// alignment fits drawTextItem(), to which Qt gives the baseline position as the reference point.
bool EmfPaintEngine::begin(QPaintDevice*) {
    writer.setValue(EMR_SETBKMODE, 1);         // TRANSPARENT: text backgrounds are drawn as rectangles
    writer.setValue(EMR_SETTEXTALIGN, 24);     // TA_BASELINE | TA_LEFT
    writer.setValue(EMR_SETPOLYFILLMODE, 1);   // ALTERNATE
    return true;
}

// The last run of lines is still pending when painting stops; without this flush it would be
// missing from the records.
bool EmfPaintEngine::end() {
    flushLines();
    return true;
}

// Writes the pending points under the pen that is selected at this moment. The other drawing
// methods call it before adding their own record, so that the records keep the painting order.
void EmfPaintEngine::flushLines() {
    if (pendingLines_.size() >= 2) writer.polyline(pendingLines_);
    pendingLines_.clear();
}

// Stores state without writing records: usePen() and useBrush() turn it into objects when
// something is drawn, so a pen that is set but not drawn with leaves nothing in the metafile.
void EmfPaintEngine::updateState(const QPaintEngineState& state) {
    const auto flags = state.state();
    if (flags & DirtyPen) pen_ = state.pen();
    if (flags & DirtyBrush) brush_ = state.brush();
    if (flags & DirtyTransform) transform_ = state.transform();
    if (flags & DirtyFont) font_ = state.font();
}

// Coordinates are recorded in device pixels with the painter's transform already applied, rounded
// to the nearest pixel with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
QPoint EmfPaintEngine::map(const QPointF& p) const {
    const QPointF m = transform_.map(p);
    return QPoint(static_cast<int>(std::lround(m.x())), static_cast<int>(std::lround(m.y())));
}

std::vector<QPoint> EmfPaintEngine::map(const QPointF* points, int count) const {
    std::vector<QPoint> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(map(points[i]));
    return out;
}

// Makes the current pen the selected one and writes records only when its style, width or colour
// differs from the last pen used.
void EmfPaintEngine::usePen() {
    const uint32_t key[3] = {penStyle(pen_), static_cast<uint32_t>(pen_.width()), colorRef(pen_.color())};
    if (penKnown_ && std::equal(key, key + 3, penKey_)) return;
    // Pending lines belong to the old pen, so they must be written before the new one is selected.
    flushLines();
    const uint32_t old = penObject_;
    penObject_ = key[0] == kPsNull ? emfStock(8) : writer.createPen(key[0], static_cast<int32_t>(key[1]), key[2]);
    writer.select(penObject_);
    // The old pen is deleted only after the new one is selected, so the selected object is never a
    // deleted one. For a stock pen remove() does nothing.
    writer.remove(old);
    std::copy(key, key + 3, penKey_);
    penKnown_ = true;
}

// Works like usePen(), but leaves pending lines alone: its callers have flushed them by then. The
// key holds only hollow or not and the colour, so two brushes that differ just in pattern share
// one object.
void EmfPaintEngine::useBrush() {
    const bool hollow = brush_.style() == Qt::NoBrush;
    const uint32_t key[2] = {hollow ? 1u : 0u, colorRef(brush_.color())};
    if (brushKnown_ && std::equal(key, key + 2, brushKey_)) return;
    const uint32_t old = brushObject_;
    brushObject_ = hollow ? emfStock(5) : writer.createBrush(0, key[1], 0);
    writer.select(brushObject_);
    writer.remove(old);
    std::copy(key, key + 2, brushKey_);
    brushKnown_ = true;
}

void EmfPaintEngine::drawLines(const QLineF* lines, int count) {
    usePen();
    for (int i = 0; i < count; ++i) {
        const QPoint from = map(lines[i].p1()), to = map(lines[i].p2());
        // A segment that starts where the last one ended adds only its end point. (0,0)-(10,0)
        // followed by (10,0)-(10,5) is kept as three points; a segment starting elsewhere writes
        // out the run and begins a new one.
        if (pendingLines_.empty() || pendingLines_.back() != from) {
            flushLines();
            pendingLines_.push_back(from);
        }
        pendingLines_.push_back(to);
    }
}

void EmfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    flushLines();
    usePen();
    // A polyline is open and has no fill, so the brush need not be selected.
    if (mode == PolylineMode) {
        writer.polyline(map(points, count));
        return;
    }
    useBrush();
    writer.polygon(map(points, count));
}

void EmfPaintEngine::drawRects(const QRectF* rects, int count) {
    flushLines();
    const bool patterned = brush_.style() != Qt::NoBrush && brush_.style() != Qt::SolidPattern;
    for (int i = 0; i < count; ++i) {
        const QRect box = transform_.mapRect(rects[i]).toAlignedRect();
        if (patterned && pen_.style() == Qt::NoPen) {
            // A patterned fill goes in as its picture.
            QImage picture(box.size(), QImage::Format_RGB32);
            // A new QImage has undefined pixels, and a pattern may leave gaps, so the background
            // is painted first.
            picture.fill(Qt::white);
            QPainter p(&picture);
            // Shifts the pattern's origin back to the device's origin, so that neighbouring
            // rectangles continue one pattern instead of each restarting it at its own corner.
            p.setBrushOrigin(-box.topLeft());
            p.fillRect(picture.rect(), brush_);
            p.end();
            writer.image(box, picture);
            continue;
        }
        usePen();
        useBrush();
        writer.rectangle(box);
    }
}

void EmfPaintEngine::drawEllipse(const QRectF& rect) {
    flushLines();
    usePen();
    useBrush();
    writer.ellipse(transform_.mapRect(rect).toAlignedRect());
}

void EmfPaintEngine::drawPath(const QPainterPath& path) {
    // Flushes pending lines only if the pen has changed; with the same pen they stay pending, so
    // that the path below can join them.
    usePen();
    const QPainterPath mapped = transform_.map(path);
    if (brush_.style() == Qt::NoBrush) {
        // A line drawn segment by segment (each moved by at most a pixel to
        // leave out its last one) goes in as one polyline.
        for (const QPolygonF& polygon : mapped.toSubpathPolygons()) {
            if (polygon.isEmpty()) continue;
            const QPoint start = polygon.first().toPoint();
            // With pending lines ending at (10,0), a path starting at (11,0) joins them: its start
            // is dropped and its remaining points follow (10,0).
            const bool joins = !pendingLines_.empty() && std::abs(pendingLines_.back().x() - start.x()) <= 1 &&
                               std::abs(pendingLines_.back().y() - start.y()) <= 1;
            if (!joins) {
                flushLines();
                pendingLines_.push_back(start);
            }
            for (qsizetype i = 1; i < polygon.size(); ++i) pendingLines_.push_back(polygon[i].toPoint());
        }
        return;
    }
    flushLines();
    useBrush();
    // The outlines go into one record so that a hole inside another outline stays open under the
    // ALTERNATE fill mode set in begin().
    std::vector<std::vector<QPoint>> polygons;
    for (const QPolygonF& polygon : mapped.toFillPolygons()) {
        std::vector<QPoint> points;
        for (const QPointF& p : polygon) points.push_back(p.toPoint());
        polygons.push_back(points);
    }
    writer.polyPolygon(polygons);
}

void EmfPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) {
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

void EmfPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags) {
    flushLines();
    // The source part is cut out first, so the record holds only the pixels it shows; scaling to
    // the target box is left to the player.
    writer.image(transform_.mapRect(target).toAlignedRect(), image.copy(source.toAlignedRect()));
}

void EmfPaintEngine::drawTextItem(const QPointF& at, const QTextItem& item) {
    flushLines();
    const QString text = item.text();
    if (text.isEmpty()) return;
    const QFont font = item.font();
    // The text angle in tenths of a degree. GDI counts counterclockwise and Qt clockwise, hence
    // the minus sign: a painter rotated by 90 degrees gives -900.
    const int escapement =
        static_cast<int>(std::lround(-std::atan2(transform_.m12(), transform_.m11()) * 1800.0 / M_PI));
    if (!fontObject_ || font != font_ || escapement != fontEscapement_) {
        // A font sized in points has no pixel size and is converted at 96 dpi: 12 points give 16
        // pixels. The height is passed on negative, which in GDI means character height without
        // internal leading.
        const int pixels = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(std::lround(font.pointSizeF() * 96 / 72));
        const uint32_t old = fontObject_;
        fontObject_ = writer.createFont(-pixels, escapement, font.weight(), font.italic(), font.family().toStdU16String());
        writer.select(fontObject_);
        if (old) writer.remove(old);
        font_ = font;
        fontEscapement_ = escapement;
    }
    const uint32_t color = colorRef(pen_.color());
    if (color != textColor_) {
        writer.setValue(EMR_SETTEXTCOLOR, color);
        textColor_ = color;
    }
    const QFontMetricsF metrics(font);
    std::vector<int32_t> advances;
    // Each UTF-16 unit gets its own advance, measured alone, so the player can place the text
    // without measuring its own font.
    for (QChar c : text) advances.push_back(static_cast<int32_t>(std::lround(metrics.horizontalAdvance(c))));
    // Qt gives the baseline, so the box starts one ascent above it.
    const QRectF box(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height());
    writer.textOut(map(at), text.toStdU16String(), advances, transform_.mapRect(box).toAlignedRect());
}

// The sizes are fixed for the device's life and reach the painter through metric().
EmfDevice::EmfDevice(int width, int height, int widthMm, int heightMm, int dpi)
    : engine_(std::make_unique<EmfPaintEngine>()), width_(width), height_(height), widthMm_(widthMm),
      heightMm_(heightMm), dpi_(dpi) {}

EmfDevice::~EmfDevice() = default;

// Logical and physical resolution are the same in both directions, and metrics not listed answer
// 0.
int EmfDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth: return width_;
    case PdmHeight: return height_;
    case PdmWidthMM: return widthMm_;
    case PdmHeightMM: return heightMm_;
    case PdmNumColors: return 0x7FFFFFFF;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
    }
}

}  // namespace gdi

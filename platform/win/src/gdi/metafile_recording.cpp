// The paint engine of metafile DCs: every painter call becomes an
// operation of the recording, in device units, with texts kept as texts.
#include "metafile_recording.h"

#include "win/gdi.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace gdi::meta {
namespace {

// Captures what a QPainter draws as a list of operations in device units. Recorder is the paint
// device: it owns the painter, the engine and the Recording that the engine appends to. Qt reports
// changed state through updateState, and the drawing methods combine that stored state with the
// geometry they receive, applying the transform before rounding to whole units. Shapes are reduced
// to polylines or polygon sets, while texts and images have operations of their own. finish() ends
// the painting and hands the Recording out, after which bounds() gives its extent.
QPoint rounded(const QPointF& p) { return QPoint(int(std::lround(p.x())), int(std::lround(p.y()))); }

// The GDI draws its styled pens with the dash patterns of dc.cpp.
int penStyleOf(const QPen& pen) {
    switch (pen.style()) {
        case Qt::DashLine: return PS_DASH;
        case Qt::DotLine: return PS_DOT;
        case Qt::DashDotLine: return PS_DASHDOT;
        case Qt::DashDotDotLine: return PS_DASHDOTDOT;
        case Qt::CustomDashLine: break;
        default: return PS_SOLID;
    }
    // Custom patterns are recognised by exact comparison with the lists below, so those must stay
    // equal to the ones the pens are made with. A pattern that matches none of them counts as
    // dotted.
    const QList<qreal> dashes = pen.dashPattern();
    if (dashes == QList<qreal>{18, 6}) return PS_DASH;
    if (dashes == QList<qreal>{9, 6, 3, 6}) return PS_DASHDOT;
    if (dashes == QList<qreal>{9, 3, 3, 3, 3, 3}) return PS_DASHDOTDOT;
    return PS_DOT;
}

class RecordingEngine : public QPaintEngine {
public:
    // AllFeatures makes QPainter pass its calls on without emulating anything, so coordinates
    // arrive untransformed and the engine has to apply transform_ itself.
    explicit RecordingEngine(Recording& recording) : QPaintEngine(AllFeatures), rec_(recording) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override {
        // Only the parts flagged as dirty are taken over, so the members keep earlier values for
        // the rest.
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen) pen_ = state.pen();
        if (flags & DirtyBrush) brush_ = state.brush();
        if (flags & DirtyTransform) transform_ = state.transform();
        if (flags & DirtyFont) font_ = state.font();
    }

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    void drawPath(const QPainterPath& path) override {
        // The transform is applied here already, which is why the calls below pass false for map.
        // Passing true would transform the points twice.
        const QList<QPolygonF> parts = path.toSubpathPolygons(transform_);
        if (brush_.style() == Qt::NoBrush) {
            for (const QPolygonF& part : parts) addPolyline(part, false);
            return;
        }
        // The subpaths go into a single operation because the fill rule works across them: a ring
        // recorded as two separate polygons would lose its hole.
        Op op = shapeOp(Op::Kind::Polygons);
        op.winding = path.fillRule() == Qt::WindingFill;
        for (const QPolygonF& part : parts) op.polys.push_back(devicePoints(part, false));
        if (!op.polys.empty()) rec_.ops.push_back(std::move(op));
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) polygon << points[i];
        // A polyline stays open and unfilled. The other modes give a closed polygon, even without
        // a brush.
        if (mode == PolylineMode) {
            addPolyline(polygon, true);
            return;
        }
        Op op = shapeOp(Op::Kind::Polygons);
        op.winding = mode == WindingMode;
        op.polys.push_back(devicePoints(polygon, true));
        rec_.ops.push_back(std::move(op));
    }

    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) addPolyline(QPolygonF() << lines[i].p1() << lines[i].p2(), true);
    }

    void drawRects(const QRectF* rects, int count) override {
        // QPolygonF makes five points of a rectangle, the last repeating the first. Four are
        // enough, as a polygon closes itself.
        for (int i = 0; i < count; ++i) drawPolygon(QPolygonF(rects[i]).constData(), 4, OddEvenMode);
    }

    void drawEllipse(const QRectF& rect) override {
        QPainterPath path;
        path.addEllipse(rect);
        // drawPath flattens the curve, so an ellipse is recorded as a polygon with many corners,
        // or as a polyline when there is no brush.
        drawPath(path);
    }

    void drawPoints(const QPointF* points, int count) override {
        // addPolyline drops anything with fewer than two points, so a point becomes a line one
        // logical unit long.
        for (int i = 0; i < count; ++i) addPolyline(QPolygonF() << points[i] << points[i] + QPointF(1, 0), true);
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
        drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override {
        Op op;
        op.kind = Op::Kind::Image;
        // mapRect returns the upright rectangle round the mapped corners, and toAlignedRect widens
        // it to whole units.
        op.dest = transform_.mapRect(rect).toAlignedRect();
        op.image = image.copy(source.toAlignedRect()).convertToFormat(QImage::Format_RGB32);
        if (!op.dest.isEmpty() && !op.image.isNull()) rec_.ops.push_back(std::move(op));
    }

    void drawTextItem(const QPointF& point, const QTextItem& item) override {
        const QString text = item.text();
        if (text.isEmpty()) return;
        // The square root of the determinant is the mean scale of the transform: factors of 2
        // across and 8 down give 4.
        const double scale = std::sqrt(std::abs(transform_.determinant()));
        const QFont font = item.font();
        // A font sized in points has no pixel size and is converted with the recording's
        // resolution: 12 points at 96 dpi are 16 pixels.
        const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * rec_.dpiY / 72.0;
        Op op;
        op.kind = Op::Kind::Text;
        op.at = rounded(transform_.map(point));
        op.text = text;
        op.textColor = pen_.color().rgb();
        op.font.height = std::max(1, int(std::lround(pixels * scale)));
        op.font.weight = font.weight() >= QFont::Bold ? 700 : 400;
        op.font.italic = font.italic();
        op.font.family = font.family();
        // Mapping a unit step along the baseline and subtracting the mapped origin leaves its
        // direction without the translation.
        const QPointF direction = transform_.map(QLineF(0, 0, 1, 0)).p2() - transform_.map(QPointF(0, 0));
        // The angle is negated because y grows downwards in device units while escapement counts
        // counter-clockwise. Text running straight up has the direction (0, -1), so atan2 gives
        // -90 degrees and the result is 900.
        op.font.escapement = int(std::lround(-std::atan2(direction.y(), direction.x()) * 1800.0 / M_PI));
        const QFontMetricsF metrics(font);
        double at = 0;
        int placed = 0;
        for (int i = 0; i < text.size(); ++i) {
            at += metrics.horizontalAdvance(text[i]) * scale;
            // The running total is rounded, not the single advance, so errors do not add up. Three
            // advances of 6.4 become 6, 7 and 6, together 19, where rounding each would give 18.
            const int next = int(std::lround(at));
            op.advances.push_back(next - placed);
            placed = next;
        }
        rec_.ops.push_back(std::move(op));
    }

private:
    Op shapeOp(Op::Kind kind) const {
        Op op;
        op.kind = kind;
        op.pen = penSpec();
        // A brush of any style but NoBrush is recorded by its colour alone.
        if (brush_.style() != Qt::NoBrush) {
            op.brush.none = false;
            op.brush.color = brush_.color().rgb();
        }
        return op;
    }

    PenSpec penSpec() const {
        PenSpec spec;
        if (pen_.style() == Qt::NoPen) {
            spec.none = true;
            return spec;
        }
        spec.style = penStyleOf(pen_);
        // A cosmetic pen keeps its width under any transform. Others grow with it, so a width of 2
        // at scale 1.5 becomes 3.
        const double scale = pen_.isCosmetic() ? 1.0 : std::sqrt(std::abs(transform_.determinant()));
        // Qt's hairline pens have width 0, and the lower limit records them as one unit wide.
        spec.width = std::max(1, int(std::lround(pen_.widthF() * scale)));
        spec.color = pen_.color().rgb();
        return spec;
    }

    // Pass map as false for points that are in device units already, as those from drawPath are.
    std::vector<QPoint> devicePoints(const QPolygonF& polygon, bool map) const {
        std::vector<QPoint> points;
        points.reserve(size_t(polygon.size()));
        for (const QPointF& p : polygon) points.push_back(rounded(map ? transform_.map(p) : p));
        return points;
    }

    void addPolyline(const QPolygonF& polygon, bool map) {
        // Without a pen an open line leaves no mark, so nothing is recorded.
        if (pen_.style() == Qt::NoPen || polygon.size() < 2) return;
        Op op;
        op.kind = Op::Kind::Polyline;
        op.pen = penSpec();
        op.polys.push_back(devicePoints(polygon, map));
        rec_.ops.push_back(std::move(op));
    }

    Recording& rec_;
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    QFont font_;
};

}  // namespace

QRect Recording::bounds() const {
    // A given frame wins over the drawing, even where operations reach beyond it.
    if (!size.isEmpty()) return QRect(QPoint(0, 0), size);
    QRect all;
    for (const Op& op : ops) {
        switch (op.kind) {
            case Op::Kind::Polyline:
            case Op::Kind::Polygons:
                for (const auto& poly : op.polys)
                    for (const QPoint& p : poly) all |= QRect(p, QSize(1, 1));
                break;
            case Op::Kind::Text: {
                int width = 0;
                for (int a : op.advances) width += a;
                // The text's position is its baseline, so the box begins one height above it and
                // reaches a quarter below: height 12 at y = 100 covers rows 88 to 102.
                all |= QRect(op.at.x(), op.at.y() - op.font.height, std::max(width, 1), op.font.height * 5 / 4);
                break;
            }
            case Op::Kind::Image: all |= op.dest; break;
        }
    }
    // The result is never empty, so writers can use its width and height as extents.
    return all.isEmpty() ? QRect(0, 0, 1, 1) : all;
}

Recorder::Recorder(QSize size, int dpiX, int dpiY) : recording_(std::make_shared<Recording>()) {
    recording_->size = size;
    recording_->dpiX = dpiX;
    recording_->dpiY = dpiY;
    engine_ = std::make_unique<RecordingEngine>(*recording_);
    // begin() asks this device for its engine and metrics, so the engine, size and resolution must
    // be set by now.
    painter_.begin(this);
}

Recorder::~Recorder() {
    // The painter has to stop before the device and engine it uses are destroyed.
    if (painter_.isActive()) painter_.end();
}

QPaintEngine* Recorder::paintEngine() const { return engine_.get(); }

std::shared_ptr<Recording> Recorder::finish() {
    // The test allows repeated calls, which return the same recording. The shared pointer lets it
    // outlive the recorder.
    if (painter_.isActive()) painter_.end();
    return recording_;
}

int Recorder::metric(PaintDeviceMetric metric) const {
    // Without a frame the device is as large as 16-bit co-ordinates reach.
    const int width = recording_->size.isEmpty() ? 32767 : recording_->size.width();
    const int height = recording_->size.isEmpty() ? 32767 : recording_->size.height();
    switch (metric) {
        case PdmWidth: return width;
        case PdmHeight: return height;
        // Inches times 25.4 in whole numbers: 960 units at 96 dpi give 960 * 254 / 960 = 254 mm.
        // The resolution must not be zero.
        case PdmWidthMM: return width * 254 / (recording_->dpiX * 10);
        case PdmHeightMM: return height * 254 / (recording_->dpiY * 10);
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX: return recording_->dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY: return recording_->dpiY;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
    }
}

}  // namespace gdi::meta

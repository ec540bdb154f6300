/*
 * Turns QPainter calls on a device into metafile records. The device owns the paint engine, Qt
 * hands it state changes and drawing calls, and the engine passes device-pixel shapes to its
 * writer, creating pens, brushes and fonts as drawing needs them. Line segments wait in a shared
 * buffer until other drawing, a new pen or the end of painting writes them out, so the records are
 * complete only after the painter has ended.
 */
#pragma once
// A paint device whose painting becomes enhanced metafile records: the
// recording DC of CreateEnhMetaFile draws on it through the same painter
// paths as a printer DC.
#include <QPaintDevice>
#include <QPaintEngine>

#include <memory>

#include "emf_writer.h"

namespace gdi {

class EmfPaintEngine : public QPaintEngine {
public:
    EmfPaintEngine();
    bool begin(QPaintDevice*) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawEllipse(const QRectF& rect) override;
    void drawPath(const QPainterPath& path) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& at, const QTextItem& item) override;
    Type type() const override { return User; }

    // Public so that the finished records can be taken from it after painting.
    EmfWriter writer;

private:
    void usePen();
    // Touching line segments become one polyline record.
    void flushLines();
    std::vector<QPoint> pendingLines_;
    void useBrush();
    QPoint map(const QPointF& p) const;
    std::vector<QPoint> map(const QPointF* points, int count) const;

    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    uint32_t penObject_ = emfStock(7);    // BLACK_PEN
    uint32_t brushObject_ = emfStock(0);  // WHITE_BRUSH
    // 0 means no font yet; the writer keeps index 0 for itself.
    uint32_t fontObject_ = 0;
    QFont font_;
    int fontEscapement_ = 0;
    // Black, the default text colour of a device context, so black text at the start needs no
    // colour record.
    uint32_t textColor_ = 0;
    // False until the first use, so the zeroed keys below are not taken for a real pen or brush.
    bool penKnown_ = false, brushKnown_ = false;
    uint32_t penKey_[3] = {};
    uint32_t brushKey_[2] = {};
};

class EmfDevice : public QPaintDevice {
public:
    EmfDevice(int width, int height, int widthMm, int heightMm, int dpi);
    ~EmfDevice() override;
    QPaintEngine* paintEngine() const override { return engine_.get(); }
    EmfPaintEngine& engine() { return *engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<EmfPaintEngine> engine_;
    int width_, height_, widthMm_, heightMm_, dpi_;
};

}  // namespace gdi

#pragma once
// What a metafile DC records: drawing operations in device units, taken
// from the painter that the GDI calls draw with, so that every GDI call
// that draws lands here unchanged. The EMF and WMF writers turn one
// recording into the records of their format.
#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi::meta {

struct PenSpec {
    bool none = false;
    int style = 0;  // PS_SOLID, PS_DASH, ...
    int width = 1;  // device units
    QRgb color = 0;
};

struct BrushSpec {
    bool none = true;
    QRgb color = 0;
};

struct FontSpec {
    int height = 12;  // em height, device units
    int weight = 400;
    bool italic = false;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    QString family;
};

struct Op {
    enum class Kind { Polyline, Polygons, Text, Image };
    Kind kind = Kind::Polyline;
    PenSpec pen;
    BrushSpec brush;
    bool winding = false;
    std::vector<std::vector<QPoint>> polys;  // a polyline is the first
    // Text: the baseline's left end, the characters' advances.
    QPoint at;
    QString text;
    FontSpec font;
    QRgb textColor = 0;
    std::vector<int> advances;
    // Image: where it goes.
    QRect dest;
    QImage image;
};

struct Recording {
    QSize size;  // the frame in device units; empty when not given
    QRect frame;  // the frame as given, in 0.01 mm; empty when not given
    int dpiX = 96;
    int dpiY = 96;
    std::vector<Op> ops;
    // The extent of everything drawn (the frame when it was given).
    QRect bounds() const;
};

// The paint device a metafile DC draws on: a painter over an engine that
// appends to the recording.
class Recorder : public QPaintDevice {
public:
    Recorder(QSize size, int dpiX, int dpiY);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    QPaintEngine* paintEngine() const override;
    QPainter& painter() { return painter_; }
    // Ends the painting; the recording stays.
    std::shared_ptr<Recording> finish();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::shared_ptr<Recording> recording_;
    std::unique_ptr<QPaintEngine> engine_;
    QPainter painter_;
};

// The records of each format.
std::vector<uint8_t> writeEmf(const Recording& recording, const QString& description);
// Windows metafile records; with `anisotropic` the window origin and extent
// come first (as a metafile picture needs them).
std::vector<uint8_t> writeWmf(const Recording& recording, bool anisotropic);

}  // namespace gdi::meta

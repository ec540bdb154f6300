// Enhanced metafile records.
#include "emf_writer.h"

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

constexpr uint32_t kHeaderBase = 108;  // the header record up to its description

int16_t clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The smallest rectangle around the points, with all four edges inside it: a single point gives a
// rectangle one pixel wide and high.
QRect boundsOf(const std::vector<QPoint>& points) {
    if (points.empty()) return {};
    int l = points[0].x(), r = l, t = points[0].y(), b = t;
    for (const QPoint& p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRect(QPoint(l, t), QPoint(r, b));
}

}  // namespace

// Index 0 is taken from the start, since in an enhanced metafile it stands for the metafile
// itself. Created objects therefore start at 1.
EmfWriter::EmfWriter() : used_(1, true) {}

void EmfWriter::u16(uint16_t v) {
    records_.push_back(static_cast<uint8_t>(v));
    records_.push_back(static_cast<uint8_t>(v >> 8));
}

void EmfWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) records_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes the edges as QRect has them, with right and bottom inside: x 10 and width 5 give 10 and
// 14.
void EmfWriter::rect(const QRect& r) {
    i32(r.left());
    i32(r.top());
    i32(r.right());
    i32(r.bottom());
}

// Opens a record with a size of 0 that end() fills in. Only one start is remembered, so records
// cannot be nested.
void EmfWriter::begin(uint32_t type) {
    recordStart_ = records_.size();
    u32(type);
    u32(0);
}

// Pads the record to a multiple of 4 bytes, as the format requires, and then writes its real size
// over the placeholder.
void EmfWriter::end() {
    while ((records_.size() - recordStart_) % 4) records_.push_back(0);
    const uint32_t size = static_cast<uint32_t>(records_.size() - recordStart_);
    std::memcpy(records_.data() + recordStart_ + 4, &size, 4);
    ++count_;
}

// Gathers the bounds of what was drawn for the header. Empty rectangles are passed over, so they
// do not stretch the bounds.
void EmfWriter::grow(const QRect& r) {
    if (r.isValid()) bounds_ = bounds_.isValid() ? bounds_.united(r) : r;
}

// Reuses the lowest index freed by remove(), which keeps the handle table that the header
// announces small.
uint32_t EmfWriter::freeIndex() {
    for (size_t i = 1; i < used_.size(); ++i)
        if (!used_[i]) {
            used_[i] = true;
            return static_cast<uint32_t>(i);
        }
    used_.push_back(true);
    return static_cast<uint32_t>(used_.size() - 1);
}

// Only creates the pen; drawing uses it after select().
uint32_t EmfWriter::createPen(uint32_t style, int32_t width, uint32_t color) {
    const uint32_t index = freeIndex();
    begin(EMR_CREATEPEN);
    u32(index);
    u32(style);
    i32(width);
    i32(0);
    u32(color);
    end();
    return index;
}

uint32_t EmfWriter::createBrush(uint32_t style, uint32_t color, uint32_t hatch) {
    const uint32_t index = freeIndex();
    begin(EMR_CREATEBRUSHINDIRECT);
    u32(index);
    u32(style);
    u32(color);
    u32(hatch);
    end();
    return index;
}

uint32_t EmfWriter::createFont(int32_t height, int32_t escapement, int32_t weight, bool italic,
                               const std::u16string& face) {
    const uint32_t index = freeIndex();
    begin(EMR_EXTCREATEFONTINDIRECTW);
    u32(index);
    // LOGFONTW
    i32(height);
    i32(0);  // width
    i32(escapement);
    i32(escapement);  // orientation
    i32(weight);
    records_.push_back(italic ? 1 : 0);
    records_.push_back(0);  // underline
    records_.push_back(0);  // strike out
    records_.push_back(0);  // ANSI character set
    records_.push_back(4);  // OUT_TT_PRECIS
    records_.push_back(0);  // clip precision
    records_.push_back(2);  // PROOF_QUALITY
    records_.push_back(0x20);  // FF_SWISS | DEFAULT_PITCH
    // Cuts the name at 31 units and fills the rest with zeros, so the field ends with a
    // terminator.
    for (size_t i = 0; i < 32; ++i) u16(i < face.size() && i < 31 ? static_cast<uint16_t>(face[i]) : 0);
    // The rest of the LogFontPanose form: full name, style, version, style
    // size, match, reserved, vendor, culture, PANOSE, padding.
    records_.insert(records_.end(), 128 + 64 + 4 * 6 + 10 + 2, 0);
    // The record comes to 332 bytes: 12 for type, size and index, 92 for LOGFONTW and 228 for the
    // rest.
    end();
    return index;
}

void EmfWriter::select(uint32_t object) {
    begin(EMR_SELECTOBJECT);
    u32(object);
    end();
}

// Stock objects, marked by the top bit, belong to the system and are not deleted. Any other index
// becomes free for the next object, so the caller must have selected something else first and must
// not use the index again.
void EmfWriter::remove(uint32_t object) {
    if (object & 0x80000000u) return;
    begin(EMR_DELETEOBJECT);
    u32(object);
    end();
    if (object < used_.size()) used_[object] = false;
}

void EmfWriter::setValue(uint32_t type, uint32_t value) {
    begin(type);
    u32(value);
    end();
}

// Points beyond 16 bits are moved to the limit instead of wrapping round to the opposite side.
void EmfWriter::points16(const std::vector<QPoint>& points) {
    for (const QPoint& p : points) {
        u16(static_cast<uint16_t>(clamp16(p.x())));
        u16(static_cast<uint16_t>(clamp16(p.y())));
    }
}

void EmfWriter::polyline(const std::vector<QPoint>& points) { polyRecord(EMR_POLYLINE16, points); }

void EmfWriter::polygon(const std::vector<QPoint>& points) { polyRecord(EMR_POLYGON16, points); }

void EmfWriter::polyRecord(uint32_t type, const std::vector<QPoint>& points) {
    // Fewer than two points draw no line, so no record is made.
    if (points.size() < 2) return;
    const QRect b = boundsOf(points);
    begin(type);
    rect(b);
    u32(static_cast<uint32_t>(points.size()));
    points16(points);
    end();
    grow(b);
}

// The points are gathered into one list because the record holds all the counts first and then all
// the points without breaks. If there are no points at all, nothing is written.
void EmfWriter::polyPolygon(const std::vector<std::vector<QPoint>>& polygons) {
    std::vector<QPoint> all;
    for (const auto& p : polygons) all.insert(all.end(), p.begin(), p.end());
    if (all.empty()) return;
    const QRect b = boundsOf(all);
    begin(EMR_POLYPOLYGON16);
    rect(b);
    u32(static_cast<uint32_t>(polygons.size()));
    u32(static_cast<uint32_t>(all.size()));
    for (const auto& p : polygons) u32(static_cast<uint32_t>(p.size()));
    points16(all);
    end();
    grow(b);
}

void EmfWriter::rectangle(const QRect& box) { boxRecord(EMR_RECTANGLE, box); }

void EmfWriter::ellipse(const QRect& box) { boxRecord(EMR_ELLIPSE, box); }

void EmfWriter::boxRecord(uint32_t type, const QRect& box) {
    begin(type);
    i32(box.left());
    i32(box.top());
    // QRect's right() is left + width - 1, so adding 1 stores left + width: x 10 and width 5 give
    // 15.
    i32(box.right() + 1);
    i32(box.bottom() + 1);
    end();
    grow(box);
}

void EmfWriter::textOut(QPoint reference, const std::u16string& text, const std::vector<int32_t>& advances,
                        const QRect& extent) {
    if (text.empty()) return;
    constexpr uint32_t kFixed = 76;  // the record before its text
    // The text's size rounded up to 4 bytes, needed early because the offset of the advances
    // stands before the text. Five characters take 10 bytes, rounded to 12, so the advances start
    // at 76 + 12 = 88.
    const uint32_t textBytes = static_cast<uint32_t>(text.size() * 2 + 3) / 4 * 4;
    begin(EMR_EXTTEXTOUTW);
    rect(extent);
    u32(1);           // GM_COMPATIBLE
    u32(0);           // x scale (float 0)
    u32(0);           // y scale
    i32(reference.x());
    i32(reference.y());
    u32(static_cast<uint32_t>(text.size()));
    u32(kFixed);      // offset of the text
    u32(0);           // options
    i32(0);           // clipping rectangle (unused)
    i32(0);
    i32(-1);
    i32(-1);
    u32(kFixed + textBytes);  // offset of the advances
    for (char16_t c : text) u16(static_cast<uint16_t>(c));
    while ((records_.size() - recordStart_) % 4) records_.push_back(0);
    // One advance for each character, as the player expects; any that are missing count as 0.
    for (size_t i = 0; i < text.size(); ++i) i32(i < advances.size() ? advances[i] : 0);
    end();
    grow(extent);
}

void EmfWriter::image(const QRect& destination, const QImage& picture) {
    // Brings the picture to three bytes a pixel without alpha, the form the 24-bit bitmap below is
    // made from.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    if (w <= 0 || h <= 0) return;
    // Bitmap rows take a multiple of 4 bytes: 5 pixels are 15 bytes, stored as 16.
    const uint32_t stride = static_cast<uint32_t>((w * 3 + 3) / 4 * 4);
    const uint32_t bitsSize = stride * static_cast<uint32_t>(h);
    constexpr uint32_t kFixed = 80, kInfo = 40;
    begin(EMR_STRETCHDIBITS);
    rect(destination);
    i32(destination.left());
    i32(destination.top());
    i32(0);
    i32(0);
    i32(w);
    i32(h);
    u32(kFixed);
    u32(kInfo);
    u32(kFixed + kInfo);
    u32(bitsSize);
    u32(0);           // DIB_RGB_COLORS
    u32(0x00CC0020);  // SRCCOPY
    i32(destination.width());
    i32(destination.height());
    // BITMAPINFOHEADER
    u32(kInfo);
    i32(w);
    i32(h);
    u16(1);
    u16(24);
    u32(0);
    u32(bitsSize);
    // Pixels per metre, about 96 dpi.
    i32(3780);
    i32(3780);
    u32(0);
    u32(0);
    // A positive height means that the bottom row comes first, and bitmap pixels are stored blue,
    // green, red, so both rows and bytes are turned round.
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* row = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            records_.push_back(row[3 * x + 2]);
            records_.push_back(row[3 * x + 1]);
            records_.push_back(row[3 * x]);
        }
        for (uint32_t pad = static_cast<uint32_t>(w) * 3; pad < stride; ++pad) records_.push_back(0);
    }
    end();
    grow(destination);
}

// Builds the file in a second writer: the header comes first but needs the bounds, record count
// and handle count known only now. This writer is left unchanged.
std::vector<uint8_t> EmfWriter::finish(RECTL frame, SIZEL deviceSize, SIZEL deviceMillimetres,
                                       const std::u16string& description) const {
    EmfWriter out;
    const uint32_t descriptionBytes = static_cast<uint32_t>((description.size() * 2 + 3) / 4 * 4);
    out.begin(EMR_HEADER);
    // With nothing drawn the bounds are written as 0, 0, -1, -1, an empty rectangle.
    out.rect(bounds_.isValid() ? bounds_ : QRect(QPoint(0, 0), QPoint(-1, -1)));
    out.i32(frame.left);
    out.i32(frame.top);
    out.i32(frame.right);
    out.i32(frame.bottom);
    out.u32(ENHMETA_SIGNATURE);
    out.u32(0x10000);
    const size_t nBytesAt = out.records_.size();
    out.u32(0);  // whole size, below
    // The 2 are the header and the end-of-file record, which are not in this writer's count.
    out.u32(count_ + 2);
    // Includes the reserved index 0 and, as the table does not shrink, covers the highest index
    // used.
    out.u16(static_cast<uint16_t>(used_.size()));
    out.u16(0);
    out.u32(static_cast<uint32_t>(description.size()));
    out.u32(description.empty() ? 0 : kHeaderBase);
    out.u32(0);
    out.i32(deviceSize.cx);
    out.i32(deviceSize.cy);
    out.i32(deviceMillimetres.cx);
    out.i32(deviceMillimetres.cy);
    out.u32(0);
    out.u32(0);
    out.u32(0);
    // The device size again, in micrometres.
    out.i32(deviceMillimetres.cx * 1000);
    out.i32(deviceMillimetres.cy * 1000);
    for (char16_t c : description) out.u16(static_cast<uint16_t>(c));
    out.records_.resize(kHeaderBase + descriptionBytes, 0);
    // Closes the header before the records are appended; otherwise its size would take them in.
    out.end();
    out.records_.insert(out.records_.end(), records_.begin(), records_.end());
    out.begin(EMR_EOF);
    out.u32(0);   // palette entries
    out.u32(16);  // their offset
    out.u32(20);  // this record's size
    out.end();
    const uint32_t total = static_cast<uint32_t>(out.records_.size());
    // The total is known only once the last record is in place.
    std::memcpy(out.records_.data() + nBytesAt, &total, 4);
    return out.records_;
}

}  // namespace gdi

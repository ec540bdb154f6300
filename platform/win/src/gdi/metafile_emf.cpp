// The enhanced metafile writer: a recording as EMF records. Every shape
// creates its pen and brush, selects them, draws and deletes them again;
// texts are EXTTEXTOUTW records with their own font.
#include "emf_records.h"
#include "metafile_bytes.h"
#include "metafile_recording.h"

#include <algorithm>

namespace gdi::meta {
namespace {

// Encodes a recording as one block of EMF bytes: a header record, two records of drawing state,
// the records of each operation in order, and an end record. EmfWriter appends to a single buffer,
// and begin and end bracket a record so that its size can be filled in once its content is known.
// Operations share three fixed object slots, so each has to deselect and delete what it created
// before the next one starts. The header's totals are patched last, when the size and the number
// of records are final.
constexpr uint32_t kNullBrush = kStock | 5, kBlackPen = kStock | 7, kNullPen = kStock | 8, kSystemFont = kStock | 13;
// Slots in the metafile's handle table, where 0 is the metafile itself. The handle count written
// in the header has to exceed the highest slot used here.
constexpr uint32_t kPen = 1, kBrush = 2, kFont = 3;

class EmfWriter {
public:
    Bytes out;
    uint32_t records = 0;

    // Leaves the size as 0 for end to fill in. The result is an offset and not a pointer, because
    // the buffer may move as it grows.
    size_t begin(uint32_t type) {
        const size_t at = out.size();
        out.u32(type);
        out.u32(0);
        return at;
    }
    void end(size_t at) {
        // Padding comes before the size is taken, since a record's size includes it and must be a
        // multiple of 4. Padding the whole buffer works because each record starts on such a
        // boundary.
        out.padTo(4);
        out.putU32(at + 4, uint32_t(out.size() - at));
        ++records;
    }
    void simple(uint32_t type, uint32_t value) {
        const size_t at = begin(type);
        out.u32(value);
        end(at);
    }
    // QRect's right and bottom are the last pixels inside, which is how EMF bounds are counted:
    // left 10 and width 5 give 10 to 14.
    void rect(const QRect& r) {
        out.i32(r.left());
        out.i32(r.top());
        out.i32(r.right());
        out.i32(r.bottom());
    }

    void pen(const PenSpec& spec) {
        if (spec.none) {
            simple(kEmrSelectObject, kNullPen);
            return;
        }
        const size_t at = begin(kEmrCreatePen);
        out.u32(kPen);
        out.u32(uint32_t(spec.style));
        out.i32(spec.width);
        out.i32(0);
        out.u32(colorRef(spec.color));
        end(at);
        simple(kEmrSelectObject, kPen);
    }
    void brush(const BrushSpec& spec) {
        if (spec.none) {
            simple(kEmrSelectObject, kNullBrush);
            return;
        }
        const size_t at = begin(kEmrCreateBrushIndirect);
        out.u32(kBrush);
        out.u32(0);  // BS_SOLID
        out.u32(colorRef(spec.color));
        out.u32(0);
        end(at);
        simple(kEmrSelectObject, kBrush);
    }
    // A stock object is selected first, because an object must not be deleted while it is
    // selected. The tests mirror pen and brush, so nothing is deleted that they did not create;
    // polylines pass no brush.
    void release(const PenSpec& pen, const BrushSpec* brush) {
        if (!pen.none) {
            simple(kEmrSelectObject, kBlackPen);
            simple(kEmrDeleteObject, kPen);
        }
        if (brush && !brush->none) {
            simple(kEmrSelectObject, kNullBrush);
            simple(kEmrDeleteObject, kBrush);
        }
    }

    // Coordinates are stored in 16 bits and clamped, so 40000 becomes 32767. The bounds written
    // before them keep 32 bits.
    void points(const std::vector<QPoint>& poly) {
        for (const QPoint& p : poly) {
            out.i16(p.x());
            out.i16(p.y());
        }
    }
    // Each point counts as a 1 x 1 rectangle, because a union with a null QRect ignores it. The
    // points (0, 0) and (10, 5) give inclusive edges 0 to 10 and 0 to 5. Pen width is not added.
    static QRect boundsOf(const std::vector<std::vector<QPoint>>& polys) {
        QRect r;
        for (const auto& poly : polys)
            for (const QPoint& p : poly) r |= QRect(p, QSize(1, 1));
        return r;
    }

    void shape(const Op& op) {
        pen(op.pen);
        if (op.kind == Op::Kind::Polyline) {
            const size_t at = begin(kEmrPolyline16);
            rect(boundsOf(op.polys));
            out.u32(uint32_t(op.polys[0].size()));
            points(op.polys[0]);
            end(at);
            release(op.pen, nullptr);
            return;
        }
        brush(op.brush);
        // 2 is WINDING and 1 is ALTERNATE.
        simple(kEmrSetPolyFillMode, op.winding ? 2 : 1);
        if (op.polys.size() == 1) {
            const size_t at = begin(kEmrPolygon16);
            rect(boundsOf(op.polys));
            out.u32(uint32_t(op.polys[0].size()));
            points(op.polys[0]);
            end(at);
        } else {
            const size_t at = begin(kEmrPolyPolygon16);
            rect(boundsOf(op.polys));
            out.u32(uint32_t(op.polys.size()));
            // The format wants the number of polygons, the total of points, the count for each
            // polygon and then the points together. Two triangles give 2, 6, 3, 3 and six points.
            size_t total = 0;
            for (const auto& poly : op.polys) total += poly.size();
            out.u32(uint32_t(total));
            for (const auto& poly : op.polys) out.u32(uint32_t(poly.size()));
            for (const auto& poly : op.polys) points(poly);
            end(at);
        }
        release(op.pen, &op.brush);
    }

    // Writes exactly `count` units, with zeros after the end of the text. This fills fixed-size
    // name fields and also supplies terminators: seven characters with a count of 9 end in two
    // zeros.
    void utf16(const QString& text, size_t count) {
        for (size_t i = 0; i < count; ++i) out.u16(i < size_t(text.size()) ? text[qsizetype(i)].unicode() : 0);
    }

    void text(const Op& op) {
        size_t at = begin(kEmrExtCreateFontIndirectW);
        out.u32(kFont);
        appendFontHead(out, op.font, [this](int v) { out.i32(v); });
        // At most 31 characters are taken, so the 32-unit field keeps a terminator.
        utf16(op.font.family.left(31), 32);
        out.zeros(128 + 64 + 24 + 12);  // full name, style, the panose block
        end(at);
        simple(kEmrSelectObject, kFont);
        simple(kEmrSetTextColor, colorRef(op.textColor));

        const QString& s = op.text;
        const uint32_t chars = uint32_t(s.size());
        at = begin(kEmrExtTextOutW);
        int width = 0;
        for (int a : op.advances) width += a;
        // An estimate of the text's extent around its baseline: height 20 at y = 100 starts at 80
        // and is 25 high. The width is at least 1 so that the rectangle is not empty.
        rect(QRect(op.at.x(), op.at.y() - op.font.height, std::max(width, 1), op.font.height * 5 / 4));
        out.u32(1);  // GM_COMPATIBLE
        out.f32(0);
        out.f32(0);
        out.i32(op.at.x());
        out.i32(op.at.y());
        out.u32(chars);
        // The fixed part of the record takes 76 bytes from its start, so a change to the fields
        // around here must change this number. The advances follow the string at the next multiple
        // of 4: three characters take 6 bytes, padded to 8, which puts them at 84.
        const uint32_t offString = 76;
        const uint32_t offDx = offString + ((chars * 2 + 3) & ~3u);
        out.u32(offString);
        out.u32(0);  // options
        out.zeros(16);
        out.u32(offDx);
        utf16(s, chars);
        out.padTo(4);
        // The array needs one entry per UTF-16 unit, so missing advances are written as 0.
        for (uint32_t i = 0; i < chars; ++i) out.u32(uint32_t(i < op.advances.size() ? op.advances[i] : 0));
        end(at);
        simple(kEmrSelectObject, kSystemFont);
        simple(kEmrDeleteObject, kFont);
    }

    void image(const Op& op) {
        const size_t at = begin(kEmrStretchDIBits);
        rect(op.dest);
        out.i32(op.dest.left());
        out.i32(op.dest.top());
        out.i32(0);
        out.i32(0);
        out.i32(op.image.width());
        out.i32(op.image.height());
        // The bitmap is built apart from the record because its size is written ahead of its
        // bytes.
        Bytes dib;
        appendDib24(dib, op.image);
        // Offsets from the start of the record: the fixed fields take 80 bytes, the bitmap header
        // 40, and so the pixels start at 120.
        out.u32(80);
        out.u32(40);
        out.u32(120);
        out.u32(uint32_t(dib.size() - 40));
        out.u32(0);           // DIB_RGB_COLORS
        out.u32(0x00CC0020);  // SRCCOPY
        out.i32(op.dest.width());
        out.i32(op.dest.height());
        out.raw(dib.data.data(), dib.size());
        end(at);
    }
};

}  // namespace

std::vector<uint8_t> writeEmf(const Recording& recording, const QString& description) {
    EmfWriter w;
    const QRect bounds = recording.bounds();
    const size_t header = w.begin(kEmrHeader);
    w.rect(bounds);
    // The frame in 0.01 mm: as given, else the extent of the drawing.
    if (!recording.frame.isEmpty()) {
        w.out.i32(recording.frame.left());
        w.out.i32(recording.frame.top());
        w.out.i32(recording.frame.left() + recording.frame.width());
        w.out.i32(recording.frame.top() + recording.frame.height());
    } else {
        w.out.i32(bounds.left() * 2540 / recording.dpiX);
        w.out.i32(bounds.top() * 2540 / recording.dpiY);
        // The 1 is added because right() is the last pixel inside: bounds from 0 to 95 at 96 dpi
        // give 2540, a full inch.
        w.out.i32((bounds.right() + 1) * 2540 / recording.dpiX);
        w.out.i32((bounds.bottom() + 1) * 2540 / recording.dpiY);
    }
    w.out.u32(0x464D4520);
    w.out.u32(0x10000);
    const size_t totalAt = w.out.size();
    w.out.u32(0);  // bytes
    w.out.u32(0);  // records
    w.out.u16(4);  // handles: the metafile, pen, brush, font
    w.out.u16(0);
    // Two more units for the closing double terminator, which utf16 writes as zeros.
    const uint32_t descriptionChars = uint32_t(description.isEmpty() ? 0 : description.size() + 2);
    w.out.u32(descriptionChars);
    w.out.u32(descriptionChars ? 108 : 0);
    w.out.u32(0);
    const int deviceWidth = 1280, deviceHeight = 1024;
    w.out.i32(deviceWidth);
    w.out.i32(deviceHeight);
    // The size in whole millimetres, in integers: 1280 * 254 / 960 gives 338. The same size in
    // micrometres below keeps more of it, 338666.
    w.out.i32(deviceWidth * 254 / (recording.dpiX * 10));
    w.out.i32(deviceHeight * 254 / (recording.dpiY * 10));
    w.out.u32(0);
    w.out.u32(0);
    w.out.u32(0);
    w.out.i32(deviceWidth * 25400 / recording.dpiX);
    w.out.i32(deviceHeight * 25400 / recording.dpiY);
    if (descriptionChars) w.utf16(description, descriptionChars);
    w.end(header);

    w.simple(kEmrSetBkMode, 1);      // TRANSPARENT
    w.simple(kEmrSetTextAlign, 24);  // TA_BASELINE | TA_LEFT
    for (const Op& op : recording.ops) {
        switch (op.kind) {
            case Op::Kind::Polyline:
            case Op::Kind::Polygons: w.shape(op); break;
            case Op::Kind::Text: w.text(op); break;
            case Op::Kind::Image: w.image(op); break;
        }
    }
    const size_t eof = w.begin(kEmrEof);
    w.out.u32(0);
    w.out.u32(16);
    w.out.u32(20);
    w.end(eof);
    // Patched after the end record is closed, so that both the byte total and the record count
    // include it.
    w.out.putU32(totalAt, uint32_t(w.out.size()));
    w.out.putU32(totalAt + 4, w.records);
    return std::move(w.out.data);
}

}  // namespace gdi::meta

// The Windows metafile writer: a recording as WMF records (16-bit
// co-ordinates, texts in the ANSI code page). Objects take the lowest free
// slot of the object table, as a player assigns them.
#include "metafile_bytes.h"
#include "metafile_recording.h"

#include "win/codepage.h"

#include <algorithm>
#include <array>

namespace gdi::meta {
namespace {

// Serialises a Recording into the 16-bit records of a Windows metafile. writeWmf puts down a
// header with blank size fields, then the records that set up the DC, then each operation in
// drawing order, and at the end fills the blanks from totals that WmfWriter kept on the way. An
// operation that needs a pen, brush or font creates it, selects it, draws and deletes it again, so
// nothing carries over to the next. Slot numbers are not stored in create records, so the writer's
// slot table has to change in step with the create and delete records it emits.
enum : uint16_t {
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetPolyFillMode = 0x0106,
    kSetTextAlign = 0x012E,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetTextColor = 0x0209,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kPolyPolygon = 0x0538,
    kExtTextOut = 0x0A32,
    kStretchDib = 0x0F43,
};

class WmfWriter {
public:
    Bytes out;
    uint32_t maxRecordWords = 0;
    int objectsUsed = 0;

    // Opens a record with a blank size and returns its position, which must be passed to end()
    // once the parameters are written. Records cannot be nested.
    size_t begin(uint16_t function) {
        const size_t at = out.size();
        out.u32(0);
        out.u16(function);
        return at;
    }
    void end(size_t at) {
        out.padTo(2);
        // The size counts 16-bit words and includes the 6 bytes of size and function: a record
        // with one parameter has 8 bytes, so 4 words. Padding comes first so that the division
        // leaves no remainder.
        const uint32_t words = uint32_t((out.size() - at) / 2);
        out.putU32(at, words);
        maxRecordWords = std::max(maxRecordWords, words);
    }
    void record(uint16_t function, std::initializer_list<int> params) {
        const size_t at = begin(function);
        for (int p : params) out.i16(p);
        end(at);
    }

    // ---- the object table -------------------------------------------------
    int take() {
        for (size_t i = 0; i < tableSlots.size(); ++i)
            if (!tableSlots[i]) {
                tableSlots[i] = true;
                // The header needs the size of the table, so the highest slot plus one is
                // remembered even after the slot is freed.
                objectsUsed = std::max(objectsUsed, int(i) + 1);
                return int(i);
            }
        return 0;  // never more than the few a drawing holds at once
    }
    void drop(int slot) {
        record(kDeleteObject, {slot});
        tableSlots[size_t(slot)] = false;
    }
    int pen(const PenSpec& spec) {
        const size_t at = begin(kCreatePenIndirect);
        out.u16(uint16_t(spec.none ? 5 : spec.style));  // PS_NULL
        // The width is a point with x and y in this format. Only x matters, so y is written as 0.
        out.i16(spec.none ? 0 : spec.width);
        out.i16(0);
        out.u32(colorRef(spec.color));
        end(at);
        const int slot = take();
        record(kSelectObject, {slot});
        return slot;
    }
    int brush(const BrushSpec& spec) {
        const size_t at = begin(kCreateBrushIndirect);
        // The colour is written for a null brush too, because the record's layout is the same for
        // both styles.
        out.u16(spec.none ? 1 : 0);  // BS_NULL, BS_SOLID
        out.u32(colorRef(spec.color));
        out.u16(0);
        end(at);
        const int slot = take();
        record(kSelectObject, {slot});
        return slot;
    }

    void points(const std::vector<QPoint>& poly) {
        for (const QPoint& p : poly) {
            out.i16(p.x());
            out.i16(p.y());
        }
    }

    void shape(const Op& op) {
        const int penSlot = pen(op.pen);
        if (op.kind == Op::Kind::Polyline) {
            const size_t at = begin(kPolyline);
            // A polyline operation holds exactly one list of points, and it needs no brush.
            out.i16(int(op.polys[0].size()));
            points(op.polys[0]);
            end(at);
            drop(penSlot);
            return;
        }
        const int brushSlot = brush(op.brush);
        // The fill mode is DC state that lasts from shape to shape, so it is set for each one: 2
        // is WINDING, 1 is ALTERNATE.
        record(kSetPolyFillMode, {op.winding ? 2 : 1});
        if (op.polys.size() == 1) {
            const size_t at = begin(kPolygon);
            out.i16(int(op.polys[0].size()));
            points(op.polys[0]);
            end(at);
        } else {
            const size_t at = begin(kPolyPolygon);
            out.i16(int(op.polys.size()));
            // The counts of all polygons come first and then the points in one run, so the two
            // loops cannot be merged.
            for (const auto& poly : op.polys) out.i16(int(poly.size()));
            for (const auto& poly : op.polys) points(poly);
            end(at);
        }
        drop(penSlot);
        drop(brushSlot);
    }

    void text(const Op& op) {
        size_t at = begin(kCreateFontIndirect);
        appendFontHead(out, op.font, [this](int v) { out.i16(v); });
        std::string face = op.font.family.left(31).toStdString();
        out.raw(face.data(), face.size());
        out.u8(0);
        end(at);
        const int fontSlot = take();
        record(kSelectObject, {fontSlot});
        at = begin(kSetTextColor);
        out.u32(colorRef(op.textColor));
        end(at);

        const std::string bytes = winCodePageFromUtf8(1252, op.text.toStdString());
        at = begin(kExtTextOut);
        // WMF stores most parameters in reverse order of the GDI call, so y precedes x here.
        // Points in a polygon keep x first.
        out.i16(op.at.y());
        out.i16(op.at.x());
        // The count is taken from the converted bytes, which need not be as many as the text's
        // characters. With an odd count, end() adds the padding, which the count leaves out.
        out.i16(int(bytes.size()));
        // No option flags are set, so no clipping rectangle follows and the string comes next.
        out.u16(0);
        out.raw(bytes.data(), bytes.size());
        // No advances: players then lay the string out as one text.
        end(at);
        drop(fontSlot);
    }

    void image(const Op& op) {
        const size_t at = begin(kStretchDib);
        out.u32(0x00CC0020);  // SRCCOPY
        out.u16(0);           // DIB_RGB_COLORS
        // These too run backwards: source height and width, source y and x, then the destination's
        // height, width, top and left. The bitmap itself must come last.
        out.i16(op.image.height());
        out.i16(op.image.width());
        out.i16(0);
        out.i16(0);
        out.i16(op.dest.height());
        out.i16(op.dest.width());
        out.i16(op.dest.top());
        out.i16(op.dest.left());
        appendDib24(out, op.image);
        end(at);
    }

private:
    std::array<bool, 8> tableSlots{};
};

}  // namespace

std::vector<uint8_t> writeWmf(const Recording& recording, bool anisotropic) {
    WmfWriter w;
    // The header takes 18 bytes, which is the 9 words given in its second field. The zeros at
    // offsets 6, 10 and 12 are placeholders.
    w.out.u16(1);  // in memory
    w.out.u16(9);
    w.out.u16(0x0300);
    w.out.u32(0);  // size in words
    w.out.u16(0);  // objects
    w.out.u32(0);  // largest record
    w.out.u16(0);

    const QRect bounds = recording.bounds();
    if (anisotropic) {
        w.record(kSetMapMode, {8});  // MM_ANISOTROPIC
        // Both records take y before x, so the top and the height come first.
        w.record(kSetWindowOrg, {bounds.top(), bounds.left()});
        w.record(kSetWindowExt, {bounds.height(), bounds.width()});
    }
    w.record(kSetBkMode, {1});     // TRANSPARENT
    w.record(kSetTextAlign, {24});  // TA_BASELINE | TA_LEFT
    for (const Op& op : recording.ops) {
        switch (op.kind) {
            case Op::Kind::Polyline:
            case Op::Kind::Polygons: w.shape(op); break;
            case Op::Kind::Text: w.text(op); break;
            case Op::Kind::Image: w.image(op); break;
        }
    }
    // The end record is 3 words long with function 0. It is written directly and need not count
    // towards the largest record, because the SetBkMode record above already has 4 words.
    w.out.u32(3);
    w.out.u16(0);  // the end record
    // The total can be filled in only now, as it includes the end record.
    w.out.putU32(6, uint32_t(w.out.size() / 2));
    w.out.putU16(10, uint16_t(w.objectsUsed));
    w.out.putU32(12, w.maxRecordWords);
    // A member of a local object is not moved implicitly, so without std::move the bytes would be
    // copied.
    return std::move(w.out.data);
}

}  // namespace gdi::meta

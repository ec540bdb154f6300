// Playing an enhanced metafile into a DC: its records are read from the
// metafile's bytes (which may come from a file) and turned into the same
// GDI calls that drew them, mapped from the metafile's bounds onto the
// rectangle asked for. Every length is checked against the record.
#include "win/metafile.h"

#include "emf_records.h"

#include <QString>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace gdi::meta {
namespace {

// Walks the records of an enhanced metafile and repeats them as GDI calls on a DC. PlayEnhMetaFile
// copies the bytes out, takes the source rectangle from the header and hands one record at a time
// to Player::play, which reads its fields through a bounds-checked Record. Coordinates pass
// through Mapping on their way to the GDI. Create records fill the player's object table, and
// later select records look their index up there, so records must be played in file order. A false
// result from play stops the playback, but what was drawn before it stays.
class Record {
public:
    Record(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    size_t size() const { return m_size; }
    // The second test subtracts instead of adding offset and bytes, so a huge value read from a
    // record cannot wrap round and pass.
    bool has(size_t offset, size_t bytes) const { return offset <= m_size && bytes <= m_size - offset; }
    // Reading past the end yields 0 rather than failing, so callers that must tell a missing field
    // from a zero check has() first. memcpy is used because the offset need not be aligned.
    uint32_t u32(size_t offset) const {
        uint32_t v = 0;
        if (has(offset, 4)) std::memcpy(&v, m_data + offset, 4);
        return v;
    }
    int32_t i32(size_t offset) const { return int32_t(u32(offset)); }
    int16_t i16(size_t offset) const {
        uint16_t v = 0;
        if (has(offset, 2)) std::memcpy(&v, m_data + offset, 2);
        return int16_t(v);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// Maps the metafile's device units onto the destination rectangle.
struct Mapping {
    RECT from;
    RECT to;
    // The divisor is held at 1 or more, so an empty or inverted source rectangle cannot divide by
    // zero.
    double sx() const { return double(to.right - to.left) / std::max<LONG>(1, from.right - from.left); }
    double sy() const { return double(to.bottom - to.top) / std::max<LONG>(1, from.bottom - from.top); }
    // With a source from 0 to 100 and a destination from 10 to 210, sx() is 2 and x = 50 lands on
    // 10 + 50 * 2 = 110.
    POINT map(int x, int y) const {
        return POINT{LONG(std::lround(to.left + (x - from.left) * sx())),
                     LONG(std::lround(to.top + (y - from.top) * sy()))};
    }
};

class Player {
public:
    // SaveDC runs in the initializer list, before the two settings below, so the destructor's
    // RestoreDC undoes them as well. text() relies on the baseline alignment set here.
    Player(HDC dc, const Mapping& mapping) : m_dc(dc), m_map(mapping), m_saved(SaveDC(dc)) {
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    }
    ~Player() {
        // The DC has to let go of the player's objects first, because DeleteObject refuses an
        // object that is still selected.
        RestoreDC(m_dc, m_saved);
        for (auto& [index, object] : m_objects) DeleteObject(object);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool play(uint32_t type, const Record& r);

private:
    void keep(uint32_t index, HGDIOBJ object) {
        if (auto it = m_objects.find(index); it != m_objects.end()) DeleteObject(it->second);
        m_objects[index] = object;
    }
    bool points(const Record& r, size_t offset, uint32_t count, std::vector<POINT>& out) const;
    bool text(const Record& r);

    HDC m_dc;
    Mapping m_map;
    int m_saved;
    std::map<uint32_t, HGDIOBJ> m_objects;
};

bool Player::points(const Record& r, size_t offset, uint32_t count, std::vector<POINT>& out) const {
    // The whole run is checked before a point is read. Each point takes 4 bytes, a 16-bit x
    // followed by a 16-bit y.
    if (!r.has(offset, size_t(count) * 4)) return false;
    for (uint32_t i = 0; i < count; ++i)
        out.push_back(m_map.map(r.i16(offset + 4 * i), r.i16(offset + 4 * i + 2)));
    return true;
}

bool Player::text(const Record& r) {
    // EMREXTTEXTOUTW: bounds, mode, scales, then the text's reference point,
    // its length, and the offset of its UTF-16 characters in the record.
    if (!r.has(36, 40)) return false;
    const uint32_t chars = r.u32(44), offset = r.u32(48);
    // The first test bounds the count by the record's size, which also keeps the doubling in the
    // second from wrapping where size_t has 32 bits.
    if (chars > r.size() / 2 || !r.has(offset, size_t(chars) * 2)) return false;
    std::u16string units;
    for (uint32_t i = 0; i < chars; ++i) units.push_back(char16_t(uint16_t(r.i16(offset + 2 * i))));
    const QByteArray utf8 = QString::fromStdU16String(units).toUtf8();
    const POINT at = m_map.map(r.i32(36), r.i32(40));
    // The length counts UTF-8 bytes, not the record's characters: a single é is one unit there but
    // two bytes here. No advances are passed, so the font in the DC decides the spacing.
    ExtTextOut(m_dc, at.x, at.y, 0, nullptr, utf8.constData(), UINT(utf8.size()), nullptr);
    return true;
}

// Returns false only for a record whose contents do not fit its length. Record types without a
// case count as played, so a metafile that uses them still runs to its end.
bool Player::play(uint32_t type, const Record& r) {
    switch (type) {
        case kEmrSetPolyFillMode: SetPolyFillMode(m_dc, int(r.u32(8))); return true;
        case kEmrSetTextColor: SetTextColor(m_dc, r.u32(8)); return true;
        case kEmrCreatePen: {
            if (!r.has(8, 20)) return false;
            // Pen widths follow the horizontal scale alone. A width of 1 at scale 0.4 rounds to 0,
            // and a negative one is raised to 0.
            const int width = std::max(0, int(std::lround(r.i32(16) * m_map.sx())));
            keep(r.u32(8), CreatePen(int(r.u32(12)), width, r.u32(24)));
            return true;
        }
        case kEmrCreateBrushIndirect:
            if (!r.has(8, 16)) return false;
            // The stock brush may sit in the table beside owned objects, since DeleteObject leaves
            // stock objects alone. Styles other than BS_NULL are played as a solid brush.
            keep(r.u32(8), r.u32(12) == BS_NULL ? GetStockObject(NULL_BRUSH) : CreateSolidBrush(r.u32(16)));
            return true;
        case kEmrExtCreateFontIndirectW: {
            // A LOGFONTW follows the handle index: height, width, escapement,
            // orientation, weight, five bytes, three more, the face name.
            if (!r.has(12, 92)) return false;
            LOGFONT lf{};
            // The sign survives the scaling, and it matters to the GDI: -16 at a vertical scale of
            // 1.5 becomes -24.
            lf.lfHeight = LONG(std::lround(r.i32(12) * m_map.sy()));
            lf.lfEscapement = r.i32(20);
            lf.lfOrientation = r.i32(24);
            lf.lfWeight = r.i32(28);
            lf.lfItalic = BYTE(r.u32(32) & 0xFF);
            std::u16string face;
            // The name ends at its first zero or after 32 units, as a full field has no
            // terminator.
            for (size_t i = 0; i < 32 && r.i16(40 + 2 * i) != 0; ++i) face.push_back(char16_t(uint16_t(r.i16(40 + 2 * i))));
            const QByteArray name = QString::fromStdU16String(face).toUtf8();
            // Copying one byte less than the field holds leaves the last zero from lf{} in place
            // as the terminator.
            std::strncpy(lf.lfFaceName, name.constData(), sizeof lf.lfFaceName - 1);
            keep(r.u32(8), CreateFontIndirect(&lf));
            return true;
        }
        case kEmrSelectObject: {
            const uint32_t index = r.u32(8);
            // The kStock bit marks an index into the stock objects. Other indices refer to the
            // table, and an unknown one leaves the selection as it is.
            if (index & kStock) {
                SelectObject(m_dc, GetStockObject(int(index & ~kStock)));
            } else if (auto it = m_objects.find(index); it != m_objects.end()) {
                SelectObject(m_dc, it->second);
            }
            return true;
        }
        case kEmrDeleteObject: return true;  // the objects go when playing ends
        case kEmrPolyline16:
        case kEmrPolygon16: {
            std::vector<POINT> pts;
            if (!points(r, 28, r.u32(24), pts)) return false;
            if (type == kEmrPolyline16)
                Polyline(m_dc, pts.data(), int(pts.size()));
            else
                Polygon(m_dc, pts.data(), int(pts.size()));
            return true;
        }
        case kEmrPolyPolygon16: {
            const uint32_t polygons = r.u32(24), total = r.u32(28);
            // The counts start at offset 32 and the points follow them: with two polygons the
            // counts lie at 32 and 36, the points from 40.
            if (!r.has(32, size_t(polygons) * 4)) return false;
            std::vector<INT> counts;
            uint64_t sum = 0;
            for (uint32_t i = 0; i < polygons; ++i) {
                counts.push_back(INT(r.u32(32 + 4 * i)));
                sum += r.u32(32 + 4 * i);
            }
            std::vector<POINT> pts;
            // PolyPolygon reads as many points as the counts add up to, so the sum must equal the
            // number of points loaded. The 64-bit sum cannot wrap into a false match.
            if (sum != total || !points(r, 32 + size_t(polygons) * 4, total, pts)) return false;
            PolyPolygon(m_dc, pts.data(), counts.data(), int(counts.size()));
            return true;
        }
        case kEmrExtTextOutW: return text(r);
        default: return true;  // state this player does not keep, and pictures
    }
}

}  // namespace
}  // namespace gdi::meta

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
    if (!dc || !rect) return FALSE;
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    if (size < 88) return FALSE;
    std::vector<uint8_t> bytes(size);
    GetEnhMetaFileBits(metafile, size, bytes.data());
    using namespace gdi::meta;
    const Record header(bytes.data(), bytes.size());
    // The header's bounds: the drawing's extent in the metafile's units.
    const RECT from{header.i32(8), header.i32(12), header.i32(16) + 1, header.i32(20) + 1};
    Player player(dc, Mapping{from, *rect});
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const Record r(bytes.data() + at, bytes.size() - at);
        const uint32_t type = r.u32(0), length = r.u32(4);
        // A length of at least 8 guarantees that the loop advances, and the last test keeps the
        // record inside the buffer.
        if (length < 8 || length % 4 != 0 || length > bytes.size() - at) return FALSE;
        if (type == kEmrEof) return TRUE;
        // The header is skipped because its bounds were read above. The record passed on is cut to
        // its own length, so its fields cannot be read from the next one.
        if (type != kEmrHeader && !player.play(type, Record(bytes.data() + at, length))) return FALSE;
        at += length;
    }
    return TRUE;
}

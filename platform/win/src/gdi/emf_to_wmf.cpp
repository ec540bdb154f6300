// Enhanced metafile records as Windows metafile records (GetWinMetaFileBits).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "win/codepage.h"
#include "win/metafile.h"

namespace gdi {

const std::vector<uint8_t>* enhMetafileBytes(HENHMETAFILE handle);

namespace {

// Windows metafile functions.
constexpr uint16_t kSetBkMode = 0x0102, kSetMapMode = 0x0103, kSetPolyFillMode = 0x0106, kSetTextAlign = 0x012E,
                   kSetBkColor = 0x0201, kSetTextColor = 0x0209, kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C,
                   kSelectObject = 0x012D, kDeleteObject = 0x01F0, kCreatePen = 0x02FA, kCreateBrush = 0x02FC,
                   kCreateFont = 0x02FB, kPolyline = 0x0325, kPolygon = 0x0324, kPolyPolygon = 0x0538,
                   kRectangle = 0x041B, kEllipse = 0x0418, kExtTextOut = 0x0A32, kStretchDib = 0x0F43;

// Collects records as 16-bit words and keeps the table of object slots. The header can only be
// built at the end, as it holds the total size, the largest record and the number of slots.
class WmfWriter {
public:
    // A record starts with its size in words, low word first, which counts the two size words and
    // the function: five parameters make a size of 8.
    void record(uint16_t function, const std::vector<uint16_t>& params) {
        const uint32_t words = 3 + static_cast<uint32_t>(params.size());
        word(static_cast<uint16_t>(words));
        word(static_cast<uint16_t>(words >> 16));
        word(function);
        for (uint16_t p : params) word(p);
        maxRecord_ = std::max(maxRecord_, words);
    }

    // The object slot a new object takes: the lowest free one.
    uint16_t allocate() {
        // A player puts each new object into its lowest free slot, and the create record does not
        // name one. The choice here must follow the same rule, or later select and delete records
        // would refer to the wrong object.
        for (size_t i = 0; i < used_.size(); ++i)
            if (!used_[i]) {
                used_[i] = true;
                return static_cast<uint16_t>(i);
            }
        used_.push_back(true);
        return static_cast<uint16_t>(used_.size() - 1);
    }
    // Must go with a delete record for the same slot, so that this table stays in step with the
    // player's.
    void release(uint16_t slot) {
        if (slot < used_.size()) used_[slot] = false;
    }

    std::vector<uint8_t> finish() {
        // Added before the sizes are taken, so that it is counted in them.
        record(0, {});  // end of file
        std::vector<uint8_t> out;
        auto put16 = [&](uint16_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
        // The 9 words of the header count too.
        const uint32_t size = 9 + static_cast<uint32_t>(words_.size());
        put16(1);       // in memory
        put16(9);       // header words
        put16(0x0300);  // version
        put16(uint16_t(size));
        put16(uint16_t(size >> 16));
        // The table never shrinks, so its length is the largest number of slots in use at once,
        // which is what the player must reserve.
        put16(static_cast<uint16_t>(used_.size()));
        put16(uint16_t(maxRecord_));
        put16(uint16_t(maxRecord_ >> 16));
        put16(0);
        for (uint16_t w : words_) put16(w);
        return out;
    }

private:
    void word(uint16_t w) { words_.push_back(w); }
    std::vector<uint16_t> words_;
    std::vector<bool> used_;
    // Starts at 3 words, the size of a record without parameters.
    uint32_t maxRecord_ = 3;
};

// The most points one record takes (its count is 16 bits).
constexpr uint32_t kMaxPoints = 16000;

// Copies the bytes instead of casting the pointer, as a field may lie at an unaligned address.
uint32_t u32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
int32_t i32(const uint8_t* p) { return static_cast<int32_t>(u32(p)); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Limits a value to 16 signed bits. 40000 becomes 32767, where a plain cast would wrap it to
// -25536 and throw the shape to the other side.
uint16_t w(int32_t v) { return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767))); }

// Points of a 16-bit poly record, in pairs of words.
std::vector<uint16_t> points16(const uint8_t* at, uint32_t count) {
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < count; ++i) {
        out.push_back(u16(at + 4 * i));
        out.push_back(u16(at + 4 * i + 2));
    }
    return out;
}

// Walks the enhanced metafile once and writes a counterpart for each record it knows. Objects are
// renumbered on the way: enhanced records name their own index, Windows metafile records a slot.
// It keeps a reference to the input bytes, which must outlive it.
class Converter {
public:
    explicit Converter(const std::vector<uint8_t>& emf) : emf_(emf) {}

    // Fails on a short or wrong header, on a record whose size does not fit, and on a malformed
    // record. The output is set only on success.
    bool run(std::vector<uint8_t>& out) {
        if (emf_.size() < 108 || u32(emf_.data()) != EMR_HEADER) return false;
        // The window: the frame in the reference device's pixels.
        const uint8_t* h = emf_.data();
        const int32_t pixelsX = i32(h + 72), pixelsY = i32(h + 76), mmX = i32(h + 80), mmY = i32(h + 84);
        if (pixelsX <= 0 || pixelsY <= 0 || mmX <= 0 || mmY <= 0) return false;
        // The frame is in hundredths of a millimetre. With 1920 pixels over 508 mm, an edge at
        // 2540 (25.4 mm) becomes 2540 * 1920 / 50800 = 96 pixels. The checks above keep the
        // divisor from being zero.
        auto px = [](int32_t v, int32_t mm, int32_t pixels) {
            return static_cast<int32_t>(std::lround(static_cast<double>(v) * pixels / (mm * 100.0)));
        };
        const int32_t left = px(i32(h + 24), mmX, pixelsX), top = px(i32(h + 28), mmY, pixelsY);
        const int32_t right = px(i32(h + 32), mmX, pixelsX), bottom = px(i32(h + 36), mmY, pixelsY);
        wmf_.record(kSetMapMode, {MM_ANISOTROPIC_WMF});
        // Windows metafile parameters are stored in reverse of the call's order, so y comes before
        // x.
        wmf_.record(kSetWindowOrg, {w(top), w(left)});
        // Both edges belong to the frame, hence the + 1: 0 to 95 is 96 pixels wide. An empty or
        // reversed frame still gets an extent of 1.
        wmf_.record(kSetWindowExt, {w(std::max(1, bottom - top + 1)), w(std::max(1, right - left + 1))});
        size_t at = 0;
        while (at + 8 <= emf_.size()) {
            const uint32_t type = u32(emf_.data() + at), size = u32(emf_.data() + at + 4);
            // A size below 8 could not cover the record's own type and size, and a size of 0 would
            // keep the loop on the same record forever. Comparing with the bytes left avoids an
            // overflow of at + size.
            if (size < 8 || size > emf_.size() - at) return false;
            if (!convert(type, emf_.data() + at, size)) return false;
            at += size;
        }
        out = wmf_.finish();
        return true;
    }

private:
    // Each record's fields are read only within its size.
    bool convert(uint32_t type, const uint8_t* r, uint32_t size) {
        // Checked before a record's fields are read. Returning false gives up the whole
        // conversion, not just this record.
        auto need = [&](uint32_t n) { return size >= n; };
        switch (type) {
        case EMR_SETBKMODE: return need(12) && (wmf_.record(kSetBkMode, {w(i32(r + 8))}), true);
        case EMR_SETTEXTALIGN: return need(12) && (wmf_.record(kSetTextAlign, {w(i32(r + 8))}), true);
        case EMR_SETPOLYFILLMODE: return need(12) && (wmf_.record(kSetPolyFillMode, {w(i32(r + 8))}), true);
        case EMR_SETTEXTCOLOR:
        case EMR_SETBKCOLOR: {
            if (!need(12)) return false;
            const uint32_t c = u32(r + 8);
            // A colour takes two words, low word first: 0x00112233 becomes 0x2233, 0x0011.
            wmf_.record(type == EMR_SETTEXTCOLOR ? kSetTextColor : kSetBkColor, {uint16_t(c), uint16_t(c >> 16)});
            return true;
        }
        case EMR_CREATEPEN: {
            if (!need(28)) return false;
            const uint16_t slot = wmf_.allocate();
            const uint32_t c = u32(r + 24);
            // The 0 is the y part of the width, which GDI does not use for pens.
            wmf_.record(kCreatePen, {w(i32(r + 12)), w(i32(r + 16)), 0, uint16_t(c), uint16_t(c >> 16)});
            objects_[u32(r + 8)] = slot;
            return true;
        }
        case EMR_CREATEBRUSHINDIRECT: {
            if (!need(24)) return false;
            const uint16_t slot = wmf_.allocate();
            const uint32_t c = u32(r + 16);
            wmf_.record(kCreateBrush, {w(i32(r + 12)), uint16_t(c), uint16_t(c >> 16), w(i32(r + 20))});
            objects_[u32(r + 8)] = slot;
            return true;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            if (!need(12 + 92)) return false;
            // LOGFONTW is 92 bytes: five 32-bit numbers, eight single-byte fields from 20 and 32
            // UTF-16 units of face name from 28. The Windows metafile form has 16-bit numbers, the
            // same eight bytes and 32 bytes of name.
            const uint8_t* lf = r + 12;
            std::vector<uint16_t> p = {w(i32(lf)), w(i32(lf + 4)), w(i32(lf + 8)), w(i32(lf + 12)), w(i32(lf + 16))};
            for (int i = 0; i < 8; i += 2) p.push_back(uint16_t(lf[20 + i] | (lf[21 + i] << 8)));
            std::u16string face;
            for (int i = 0; i < 32 && u16(lf + 28 + 2 * i); ++i) face += char16_t(u16(lf + 28 + 2 * i));
            // The face name is stored in code page 1252, as the old format has no UTF-16 text.
            std::string narrow = winCodePageFromUtf8(1252, winUtf8FromUtf16(face));
            narrow.resize(32, '\0');
            // Keeps a terminator even when the name fills the field, so at most 31 bytes of it
            // remain.
            narrow[31] = '\0';
            for (int i = 0; i < 32; i += 2) p.push_back(uint16_t(uint8_t(narrow[i]) | (uint8_t(narrow[i + 1]) << 8)));
            const uint16_t slot = wmf_.allocate();
            wmf_.record(kCreateFont, p);
            objects_[u32(r + 8)] = slot;
            return true;
        }
        case EMR_SELECTOBJECT: {
            if (!need(12)) return false;
            const uint32_t object = u32(r + 8);
            // The top bit marks a stock object; the low byte is its number.
            if (object & 0x80000000u) return select(object & 0xFF), true;
            auto it = objects_.find(object);
            // An index not in the table is skipped without an error. It may belong to an object
            // made by a record that has no counterpart here, and then the earlier selection stays
            // in force.
            if (it != objects_.end()) wmf_.record(kSelectObject, {it->second});
            return true;
        }
        case EMR_DELETEOBJECT: {
            if (!need(12)) return false;
            auto it = objects_.find(u32(r + 8));
            if (it != objects_.end()) {
                wmf_.record(kDeleteObject, {it->second});
                // Frees the slot just as the player does on the delete record, so the next object
                // created takes the same slot in both.
                wmf_.release(it->second);
                objects_.erase(it);
            }
            return true;
        }
        case EMR_POLYLINE16:
        case EMR_POLYGON16: {
            if (!need(28)) return false;
            const uint32_t n = u32(r + 24);
            // The count is checked against the bytes present before any point is read. A polygon
            // cannot be split, since each piece would be closed and filled on its own, so one that
            // is too long fails.
            if (n > (size - 28) / 4 || (type == EMR_POLYGON16 && n > kMaxPoints)) return false;
            // A long line goes in pieces that share their end points.
            for (uint32_t first = 0; first + 1 < n || first == 0; first += kMaxPoints - 1) {
                // 20000 points go as points 0 to 15999, then as 4001 points starting again at
                // 15999, so the line has no gap. The loop condition lets a count of 0 or 1 through
                // once.
                const uint32_t count = std::min(n - first, kMaxPoints);
                std::vector<uint16_t> p = {uint16_t(count)};
                const auto pts = points16(r + 28 + 4 * first, count);
                p.insert(p.end(), pts.begin(), pts.end());
                wmf_.record(type == EMR_POLYLINE16 ? kPolyline : kPolygon, p);
                if (first + count >= n) break;
            }
            return true;
        }
        case EMR_POLYPOLYGON16: {
            if (!need(32)) return false;
            const uint32_t polys = u32(r + 24), total = u32(r + 28);
            // The table of counts comes before the points, so its size is checked first and then
            // taken off the room left for points.
            if (polys > (size - 32) / 4 || total > (size - 32 - 4 * polys) / 4 || total > kMaxPoints) return false;
            std::vector<uint16_t> p = {uint16_t(polys)};
            uint64_t sum = 0;
            for (uint32_t i = 0; i < polys; ++i) {
                const uint32_t c = u32(r + 32 + 4 * i);
                sum += c;
                p.push_back(uint16_t(c));
            }
            // The counts must add up to the points given. With the total at most 16000, this also
            // shows that no count was cut when stored in 16 bits; the 64-bit sum cannot wrap round
            // to a matching value.
            if (sum != total) return false;
            const auto pts = points16(r + 32 + 4 * polys, total);
            p.insert(p.end(), pts.begin(), pts.end());
            wmf_.record(kPolyPolygon, p);
            return true;
        }
        case EMR_RECTANGLE:
        case EMR_ELLIPSE:
            if (!need(24)) return false;
            wmf_.record(type == EMR_RECTANGLE ? kRectangle : kEllipse,
                        {w(i32(r + 20)), w(i32(r + 16)), w(i32(r + 12)), w(i32(r + 8))});
            return true;
        case EMR_EXTTEXTOUTW: return text(r, size);
        case EMR_STRETCHDIBITS: return image(r, size);
        default: return true;  // header, end of file and records without a counterpart
        }
    }

    // Stock objects have no slots in a Windows metafile: made once, on use.
    void select(uint32_t stock) {
        auto it = stock_.find(stock);
        if (it == stock_.end()) {
            const uint16_t slot = wmf_.allocate();
            if (stock == 5) wmf_.record(kCreateBrush, {1, 0, 0, 0});              // NULL_BRUSH
            else if (stock == 8) wmf_.record(kCreatePen, {5, 0, 0, 0, 0});        // NULL_PEN
            else if (stock == 0) wmf_.record(kCreateBrush, {0, 0xFFFF, 0x00FF, 0});  // WHITE_BRUSH
            else wmf_.record(kCreatePen, {0, 0, 0, 0, 0});                        // BLACK_PEN and the rest
            it = stock_.emplace(stock, slot).first;
        }
        wmf_.record(kSelectObject, {it->second});
    }

    bool text(const uint8_t* r, uint32_t size) {
        if (size < 76) return false;
        const int32_t x = i32(r + 36), y = i32(r + 40);
        const uint32_t chars = u32(r + 44), offString = u32(r + 48), offDx = u32(r + 72);
        // Text without characters draws nothing and is left out.
        if (chars == 0) return true;
        // Bounds the length and makes sure that the characters lie within the record before they
        // are read.
        if (chars > 8000 || offString > size || chars > (size - offString) / 2) return false;
        std::u16string wide;
        for (uint32_t i = 0; i < chars; ++i) wide += char16_t(u16(r + offString + 2 * i));
        const std::string narrow = winCodePageFromUtf8(1252, winUtf8FromUtf16(wide));
        // The fourth word is the options. With 0 there, the record has no clipping rectangle and
        // the text follows at once.
        std::vector<uint16_t> p = {w(y), w(x), uint16_t(narrow.size()), 0};
        // Two bytes go into a word, first byte low; an odd length is filled with a zero byte.
        // "abc" becomes 0x6261, 0x0063.
        for (size_t i = 0; i < narrow.size(); i += 2)
            p.push_back(uint16_t(uint8_t(narrow[i]) | (i + 1 < narrow.size() ? uint8_t(narrow[i + 1]) << 8 : 0)));
        // The advances per byte of text, when every unit became one byte.
        if (offDx && narrow.size() == chars && offDx <= size && chars <= (size - offDx) / 4)
            for (uint32_t i = 0; i < chars; ++i) p.push_back(w(i32(r + offDx + 4 * i)));
        // If the code page changed the number of units, the advances no longer match the bytes and
        // are left out; the player then spaces the text by its font's own widths.
        wmf_.record(kExtTextOut, p);
        return true;
    }

    bool image(const uint8_t* r, uint32_t size) {
        if (size < 80) return false;
        const uint32_t offInfo = u32(r + 48), cbInfo = u32(r + 52), offBits = u32(r + 56), cbBits = u32(r + 60);
        // Each length is compared with what is left after its offset, so a huge value cannot pass
        // by overflowing a sum.
        if (offInfo > size || cbInfo > size - offInfo || offBits > size || cbBits > size - offBits) return false;
        if (cbInfo + cbBits > 120000) return true;  // too large for one record: left out
        std::vector<uint16_t> p;
        const uint32_t rop = u32(r + 68);
        p.push_back(uint16_t(rop));
        p.push_back(uint16_t(rop >> 16));
        p.push_back(w(i32(r + 64)));   // colour usage
        p.push_back(w(i32(r + 44)));   // source height
        p.push_back(w(i32(r + 40)));   // source width
        p.push_back(w(i32(r + 36)));   // y source
        p.push_back(w(i32(r + 32)));   // x source
        p.push_back(w(i32(r + 76)));   // destination height
        p.push_back(w(i32(r + 72)));   // destination width
        p.push_back(w(i32(r + 28)));   // y destination
        p.push_back(w(i32(r + 24)));   // x destination
        // The old record has no offsets: the pixels must follow the bitmap header directly,
        // whatever gap the enhanced record had between them.
        std::vector<uint8_t> dib(r + offInfo, r + offInfo + cbInfo);
        dib.insert(dib.end(), r + offBits, r + offBits + cbBits);
        // Records consist of whole words, and the loop below reads bytes in pairs.
        if (dib.size() % 2) dib.push_back(0);
        for (size_t i = 0; i < dib.size(); i += 2) p.push_back(uint16_t(dib[i] | (dib[i + 1] << 8)));
        wmf_.record(kStretchDib, p);
        return true;
    }

    const std::vector<uint8_t>& emf_;
    WmfWriter wmf_;
    // Holds live objects only: a delete removes the entry, so the index can be used again for
    // another object.
    std::map<uint32_t, uint16_t> objects_;  // metafile object index -> slot
    std::map<uint32_t, uint16_t> stock_;
};

}  // namespace

}  // namespace gdi

// With a null buffer returns the size needed, otherwise copies the bytes and returns their number;
// 0 means failure. Each call converts anew, so asking for the size first does the work twice. The
// device context is not used: the header's reference device gives the scale.
UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer, INT mapMode, HDC) {
    const std::vector<uint8_t>* emf = gdi::enhMetafileBytes(metafile);
    if (!emf || mapMode != MM_ANISOTROPIC_WMF) return 0;
    std::vector<uint8_t> wmf;
    if (!gdi::Converter(*emf).run(wmf)) return 0;
    if (!buffer) return static_cast<UINT>(wmf.size());
    // A buffer that is too small gets nothing, not a cut-off metafile.
    if (size < wmf.size()) return 0;
    std::memcpy(buffer, wmf.data(), wmf.size());
    return static_cast<UINT>(wmf.size());
}

#pragma once
// The bytes of an enhanced metafile, record by record, in the layout that
// Windows writes (little-endian, every record a multiple of four bytes).
#include "win/metafile.h"

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

namespace gdi {

// A stock object of the metafile format (0x80000000 | the stock index).
inline uint32_t emfStock(int index) { return 0x80000000u | static_cast<uint32_t>(index); }

class EmfWriter {
public:
    EmfWriter();

    // Objects: the index of the new object; selecting takes an index or a
    // stock value; deleting frees the index for the next object.
    uint32_t createPen(uint32_t style, int32_t width, uint32_t color);
    uint32_t createBrush(uint32_t style, uint32_t color, uint32_t hatch);
    uint32_t createFont(int32_t height, int32_t escapement, int32_t weight, bool italic, const std::u16string& face);
    void select(uint32_t object);
    void remove(uint32_t object);

    void setValue(uint32_t type, uint32_t value);  // EMR_SETBKMODE, EMR_SETTEXTCOLOR, ...
    void polyline(const std::vector<QPoint>& points);
    void polygon(const std::vector<QPoint>& points);
    void polyPolygon(const std::vector<std::vector<QPoint>>& polygons);
    void rectangle(const QRect& box);  // right and bottom excluded as in GDI
    void ellipse(const QRect& box);
    // Text at its baseline reference point, with the advance of each
    // UTF-16 unit.
    void textOut(QPoint reference, const std::u16string& text, const std::vector<int32_t>& advances,
                 const QRect& extent);
    void image(const QRect& destination, const QImage& picture);

    // The whole metafile: header, the records, end of file.
    std::vector<uint8_t> finish(RECTL frame, SIZEL deviceSize, SIZEL deviceMillimetres,
                                const std::u16string& description) const;

    // What was drawn, in device units (empty when nothing).
    QRect bounds() const { return bounds_; }

private:
    void begin(uint32_t type);
    void end();
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void rect(const QRect& r);  // RECTL, inclusive
    void points16(const std::vector<QPoint>& points);
    void grow(const QRect& r);
    void polyRecord(uint32_t type, const std::vector<QPoint>& points);
    void boxRecord(uint32_t type, const QRect& box);
    uint32_t freeIndex();

    std::vector<uint8_t> records_;
    size_t recordStart_ = 0;
    uint32_t count_ = 0;
    std::vector<bool> used_;  // object indexes in use; index 0 is the metafile itself
    QRect bounds_;
};

}  // namespace gdi

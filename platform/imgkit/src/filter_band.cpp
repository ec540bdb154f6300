// The bands in which the spatial operations filter a bitmap in place.
#include "filter_pixels.h"

namespace imgkit {

// Lets a filter overwrite rows from to to - 1 while it still reads their original values. The
// constructor copies up to reach rows on either side, so changes made there by other bands do not
// show. Results wait in reach + 1 held rows; output must be called for rising y, and finish then
// writes the rows still held.
Band::Band(KITBITMAP* bitmap, int from_, int to_, int reach)
    : pixels(bitmap), from(from_), to(to_), reach_(reach), aboveFrom_(std::max(0, from_ - reach))
{
    const size_t rowValues = pixels.rowValues();
    for (int y = aboveFrom_; y < from; ++y)
        above_.insert(above_.end(), pixels.row(y), pixels.row(y) + rowValues);
    for (int y = to; y < std::min(to + reach, pixels.height); ++y)
        below_.insert(below_.end(), pixels.row(y), pixels.row(y) + rowValues);
    held_.resize(size_t(reach + 1) * rowValues);
}

const uint8_t* Band::input(int y) const
{
    y = std::clamp(y, 0, pixels.height - 1);
    if (y < from)
        return above_.data() + size_t(y - aboveFrom_) * pixels.rowValues();
    if (y >= to)
        return below_.data() + size_t(y - to) * pixels.rowValues();
    return pixels.row(y);
}

uint8_t* Band::output(int y)
{
    // With reach 1, asking for row 5 writes back row 3, which was last needed as input for row 4.
    if (y - reach_ - 1 >= from)
        writeBack(y - reach_ - 1);
    return slot(y);
}

void Band::finish()
{
    for (int y = std::max(from, to - reach_ - 1); y < to; ++y)
        writeBack(y);
}

void Band::writeBack(int y)
{
    const uint8_t* values = slot(y);
    uint8_t* row = pixels.row(y);
    const size_t c = size_t(pixels.channels);
    // Without a region whole rows are copied; otherwise pixels outside it keep their values.
    if (pixels.bitmap->region == nullptr) {
        std::copy_n(values, pixels.rowValues(), row);
        return;
    }
    for (int x = 0; x < pixels.width; ++x)
        if (pixels.inside(x, y))
            std::copy_n(values + size_t(x) * c, c, row + size_t(x) * c);
}

}  // namespace imgkit

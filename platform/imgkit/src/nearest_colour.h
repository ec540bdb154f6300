#pragma once
// The nearest palette entry of a colour, asked for every pixel of a page
// that is mapped onto a palette.
#include "imgkit/imgkit.h"

#include <cstdint>
#include <vector>

namespace imgkit {

// Nearest means the least squared distance in red, green and blue; among
// equally near entries the lowest index wins. The answer is exact for
// every colour: the colour cube is split into cells of 8 × 8 × 8 colours,
// and each cell keeps (once asked) the entries that can be nearest to any
// colour inside it, so a colour is compared with those entries only.
class NearestColour {
public:
    // The palette holds 1 to 256 entries.
    explicit NearestColour(const std::vector<RGBQUAD>& palette);

    int operator()(int red, int green, int blue)
    {
        Cell& cell = cells_[size_t((red >> kCellShift) << (2 * kCellBits) | (green >> kCellShift) << kCellBits |
                                   blue >> kCellShift)];
        if (cell.count == 0)
            fill(cell, red, green, blue);
        const Candidate* c = candidates_.data() + cell.first;
        int best = c->index, bestDistance = 1 << 30;
        // Without branches on the distances, which vary from pixel to pixel.
        for (const Candidate* end = c + cell.count; c != end; ++c) {
            int dr = c->red - red, dg = c->green - green, db = c->blue - blue;
            int d = dr * dr + dg * dg + db * db;
            bool nearer = d < bestDistance;
            best = nearer ? c->index : best;
            bestDistance = nearer ? d : bestDistance;
        }
        return best;
    }

private:
    static constexpr int kCellShift = 3;  // cells of 8 levels a channel
    static constexpr int kCellBits = 8 - kCellShift;

    // An entry that can be nearest inside a cell, with its colour at hand.
    struct Candidate {
        int16_t red, green, blue;
        uint16_t index;
    };
    // A cell's candidates: `count` of candidates_ from `first`, in
    // ascending order of index; a count of 0 until the cell is first asked.
    struct Cell {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    // Finds the candidates of the cell that holds the colour.
    void fill(Cell& cell, int red, int green, int blue);

    std::vector<int> reds_, greens_, blues_;  // the palette, a channel an array
    std::vector<int> nearest_;                // an entry's least distance to the cell being filled
    std::vector<Cell> cells_;
    std::vector<Candidate> candidates_;
};

}  // namespace imgkit

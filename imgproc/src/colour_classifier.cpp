/*
 * Classifies rows of packed pixels by combining the per-channel tables of several phases into one
 * value. The constructor regroups the tables so that the phases' entries for one index lie side by
 * side, then buildClasses tries to reduce them to a small table of ready results. classifyRow uses
 * that table when it exists and otherwise combines the entries pixel by pixel. After construction
 * the rows only read the object, so threads can share it.
 */
#include "colour_classifier.h"

#include <kpx/colour.h>

#include <algorithm>
#include <map>

namespace colour_classifier_local {

// Beyond this many triples of classes (graded soft edges give up to 256
// classes a channel) the tables are used pixel by pixel.
constexpr size_t kMostCells = size_t(1) << 16;  // offsets fit in two bytes
// One past the hue indices 0 to 767, which is why the hue channel has 769 entries.
constexpr unsigned kGreyHue = 768;

}  // namespace colour_classifier_local

namespace imgproc {

// With 3 phases, the entries of index 10 are at positions 30 to 32 of its channel. combine relies
// on this layout to walk the phases with one pointer a channel.
ColourClassifier::ColourClassifier(const std::vector<PhaseTables>& phases, bool hsi, Combination combination)
    : hsi_(hsi), combination_(combination), phases_(phases.size())
{
    for (int c = 0; c < 3; ++c) {
        const size_t size = hsi && c == 0 ? colour_classifier_local::kGreyHue + 1 : 256;
        std::vector<LONG>& e = entries_[c];
        e.assign(size * phases_, 0);
        for (size_t v = 0; v < size; ++v) {
            for (size_t k = 0; k < phases_; ++k) {
                const std::vector<LONG>& t = phases[k].table[c];
                // A pixel without saturation looks its hue up at the phase's
                // low hue.
                const bool grey = hsi && c == 0 && v == colour_classifier_local::kGreyHue;
                const size_t at = grey ? size_t(phases[k].lowHue) : v;
                // An index beyond the end of a phase's table counts as 0, so short or empty tables
                // are allowed.
                e[v * phases_ + k] = at < t.size() ? t[at] : 0;
            }
        }
    }
    buildClasses();
}

// The first phase's value starts the result instead of 0, because the values are signed: a value
// of all ones is -1, and a maximum with 0 would lose it.
LONG ColourClassifier::combine(const LONG* first, const LONG* second, const LONG* third) const
{
    LONG result = 0;
    for (size_t k = 0; k < phases_; ++k) {
        LONG v = first[k];
        if (combination_.channelMinimum)
            v = std::min({v, second[k], third[k]});
        else
            v = v & second[k] & third[k];
        if (k == 0)
            result = v;
        else
            result = combination_.phaseMaximum ? std::max(result, v) : result | v;
    }
    return result;
}

// Indices are not checked: they must be below 256, or at most 768 for a hue. While cells_ is empty
// the result comes from the entries, which buildClasses relies on when it fills the cells.
LONG ColourClassifier::classify(unsigned i0, unsigned i1, unsigned i2) const
{
    if (!cells_.empty())
        return cells_[offsets_[0][i0] + offsets_[1][i1] + offsets_[2][i2]];
    return combine(&entries_[0][i0 * phases_], &entries_[1][i1 * phases_], &entries_[2][i2 * phases_]);
}

// Two indices belong to the same class when all phases have equal entries for them, so either
// gives the same result. Returning early leaves cells_ empty, which is the signal to use the
// entries instead.
void ColourClassifier::buildClasses()
{
    // Each channel's distinct columns of entries, and for each class the
    // first index that has it.
    std::vector<unsigned> classOf[3];
    std::vector<unsigned> representative[3];
    size_t cells = 1;
    for (int c = 0; c < 3; ++c) {
        const size_t size = entries_[c].size() / std::max<size_t>(phases_, 1);
        std::map<std::vector<LONG>, unsigned> seen;
        classOf[c].resize(size);
        for (size_t v = 0; v < size; ++v) {
            const LONG* column = &entries_[c][v * phases_];
            // The size is taken before the insertion, so new classes are numbered 0, 1, 2 and so
            // on, matching their positions in representative. A repeated column gets the number it
            // already has.
            auto [at, added] = seen.emplace(std::vector<LONG>(column, column + phases_), unsigned(seen.size()));
            if (added)
                representative[c].push_back(unsigned(v));
            classOf[c][v] = at->second;
        }
        // Tested after each channel, so the product stays small and no cells are allocated for too
        // many triples.
        cells *= representative[c].size();
        if (cells > colour_classifier_local::kMostCells)
            return;
    }
    const size_t n1 = representative[1].size();
    const size_t n2 = representative[2].size();
    std::vector<LONG> values(cells);
    for (size_t a = 0; a < representative[0].size(); ++a)
        for (size_t b = 0; b < n1; ++b)
            for (size_t d = 0; d < n2; ++d)
                values[(a * n1 + b) * n2 + d] =
                    classify(representative[0][a], representative[1][b], representative[2][d]);
    // The strides match the cell order used above. With n1 3 and n2 4 they are 12, 4 and 1, so
    // classes 2, 1 and 3 give 24 + 4 + 3 = 31, the same as (2 * 3 + 1) * 4 + 3.
    const size_t strides[3] = {n1 * n2, n2, 1};
    for (int c = 0; c < 3; ++c) {
        offsets_[c].resize(classOf[c].size());
        for (size_t v = 0; v < classOf[c].size(); ++v)
            offsets_[c][v] = unsigned(classOf[c][v] * strides[c]);
    }
    // Has to wait until the values are complete, since classify switches to the cells as soon as
    // they are not empty.
    cells_ = std::move(values);
    if (!hsi_) {
        // Red and green together: one lookup fewer a pixel (in two bytes:
        // there are at most 65536 cells).
        redGreen_.resize(size_t(1) << 16);
        for (size_t r = 0; r < 256; ++r)
            for (size_t g = 0; g < 256; ++g)
                redGreen_[r << 8 | g] = uint16_t(offsets_[0][r] + offsets_[1][g]);
    }
}

// Overwrites register 0 in place and returns 1. In HSI it returns 0 when the conversion fails,
// with register 0 still unchanged.
int ColourClassifier::classifyRow(LONG** registers, int, int, int count, UINT_PTR self)
{
    const auto& me = *reinterpret_cast<const ColourClassifier*>(self);
    LONG* pixels = registers[0];
    if (!me.hsi_) {
        if (me.usesClasses()) {
            // The tables in locals: the pixels written could otherwise be
            // taken to change them.
            const LONG* cells = me.cells_.data();
            const uint16_t* redGreen = me.redGreen_.data();
            const unsigned* blue = me.offsets_[2].data();
            for (int x = 0; x < count; ++x) {
                const LONG p = pixels[x];
                // Bits 8 to 23 already hold red << 8 | green: pixel 0x123456 reads redGreen at
                // 0x1234 and blue at 0x56.
                pixels[x] = cells[redGreen[(p >> 8) & 0xFFFF] + blue[p & 255]];
            }
            return 1;
        }
        for (int x = 0; x < count; ++x) {
            const LONG p = pixels[x];
            pixels[x] = me.classify(unsigned(p >> 16) & 255, unsigned(p >> 8) & 255, unsigned(p) & 255);
        }
        return 1;
    }
    LONG* h = registers[3];
    LONG* s = registers[4];
    LONG* i = registers[5];
    // Red, green and blue are spread over the three work registers, which the conversion then
    // overwrites with hue, saturation and intensity.
    for (int x = 0; x < count; ++x) {
        const LONG p = pixels[x];
        h[x] = (p >> 16) & 255;
        s[x] = (p >> 8) & 255;
        i[x] = p & 255;
    }
    if (!bufCvtRGBtoHSI(h, s, i, 4, h, s, i, 4, 4, 4, count))
        return 0;
    for (int x = 0; x < count; ++x) {
        // Hue has no meaning at zero saturation, so the special index replaces it and leads to the
        // entries taken at the phases' low hues.
        const unsigned hue = s[x] == 0 ? colour_classifier_local::kGreyHue : unsigned(h[x]);
        pixels[x] = me.classify(hue, unsigned(s[x]), unsigned(i[x]));
    }
    return 1;
}

}  // namespace imgproc

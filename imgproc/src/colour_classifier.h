#pragma once
// The colour classification of one pixel from its phases' tables, as a
// calculator function that classifies whole rows on any thread.
#include "colour_tables.h"

#include <cstdint>
#include <vector>

namespace imgproc {

// How the tables' values are combined: a phase's three channels by their
// minimum (else bitwise AND), and the phases by their maximum (else bitwise
// OR; the first phase's value as it is either way).
struct Combination {
    bool channelMinimum = false;
    bool phaseMaximum = false;
};

// Classifies packed pixels (B | G << 8 | R << 16) into the combined value
// of their phases, as the phases' table lookups in the calculator do. In
// HSI a pixel without saturation takes each phase's low hue. Channel values
// that no phase tells apart share a class, and the value of every triple of
// classes is worked out once when there are not too many triples;
// otherwise each pixel goes through every phase's tables.
class ColourClassifier {
public:
    ColourClassifier(const std::vector<PhaseTables>& phases, bool hsi, Combination combination);

    // A KPXCALCPROC: register 0's pixels are replaced by their values;
    // registers 3 to 5 are used on the way. `self` is the classifier.
    static int classifyRow(LONG** registers, int reserved1, int reserved2, int count, UINT_PTR self);

    // Whether the triples of classes are in use (else every phase's tables).
    bool usesClasses() const { return !cells_.empty(); }

private:
    LONG combine(const LONG* first, const LONG* second, const LONG* third) const;
    void buildClasses();
    LONG classify(unsigned i0, unsigned i1, unsigned i2) const;

    bool hsi_ = false;
    Combination combination_;
    size_t phases_ = 0;
    // Per channel, every phase's entry of each index, index after index
    // (for the HSI hue, index 768 is a pixel without saturation).
    std::vector<LONG> entries_[3];
    // The values of the triples of classes, and each index's offset into
    // them; empty when there would be too many.
    std::vector<LONG> cells_;
    std::vector<unsigned> offsets_[3];
    // RGB: the red and the green offset summed, at red << 8 | green.
    std::vector<uint16_t> redGreen_;
};

}  // namespace imgproc

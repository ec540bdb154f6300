#pragma once
// Per-phase lookup tables of the colour classification and the colour
// paint, and the calculator records both programmes share.
#include "imgproc/thresholds.h"

#include <kpx/programmes.h>

#include <vector>

namespace imgproc {

// The tables of one phase: channel 0 (768 entries for HSI hue, else 256),
// channels 1 and 2 (256 entries), and the clamped low hue in steps.
struct PhaseTables {
    std::vector<LONG> table[3];
    LONG lowHue = 0;
};

// How a phase's tables are filled.
struct TableRules {
    bool hsi = false;
    LONG fill = -1;     // the value inside the ranges
    LONG soft = 0;      // the value whose soft edges fall off outside (0: none)
    bool paint = false; // reversed non-hue ranges set nothing (else one entry)
};

// Builds the tables of a phase from its bounds (hue in degrees).
void buildPhaseTables(const double low[3], const double high[3], const TableRules& rules, PhaseTables* out);

// A growing calculator programme.
struct Programme {
    std::vector<CALCARG> records;
    void add(DWORD source, DWORD destination, DWORD operation, UINT_PTR operand = 0, UINT_PTR second = 0);
    // Splits the source pixel of register 0 into R, G, B (or H, S, I) in
    // registers 3, 4, 5; with HSI, register 7 marks the pixels without
    // saturation.
    void addSplit(bool hsi);
    // HSI: grey pixels take the phase's low hue, so that they lie in every
    // hue range.
    void addLowHue(bool hsi, LONG lowHue);
    // Register 1 = table lookup of channel c's register (3 + c) into
    // `target` (1 or 2).
    void addLookup(const PhaseTables& t, int channel, DWORD target);
    int run() const { return calc_Operate(records.data(), int(records.size())); }
    // For programmes whose rows stand on their own: bands of rows on the
    // engine's worker threads.
    int runRows() const { return calc_OperateRows(records.data(), int(records.size())); }
};

}  // namespace imgproc

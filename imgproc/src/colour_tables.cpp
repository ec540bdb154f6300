/*
 * Turns the bounds of a colour phase into one lookup table a channel and builds the calculator
 * records that apply such tables to pixels. The tables get a fixed value inside each range and, on
 * request, falling values beside it. The records depend on fixed registers: the split leaves the
 * channels in 3 to 5 and the HSI marker in 7, which the low hue record then uses as its condition,
 * so the split has to come first. A lookup record keeps only the address of the table's data, so
 * the tables must stay alive and unchanged until the programme has run.
 */
#include "colour_tables.h"

#include "threshold_internal.h"

#include <kpx/colour.h>

#include <algorithm>

namespace colour_tables_local {

// Falls off from `start` (value - 1 at the first entry), one entry a step
// in `direction`, by `decrement` a step, while above 0; the hue wraps.
void softEdge(std::vector<LONG>& t, LONG start, int direction, LONG value, LONG decrement, bool circular)
{
    const LONG size = LONG(t.size());
    // A linear range that reaches the table's end has no room for an edge; a hue start of -1 or
    // 768 is wrapped in the loop instead.
    if (!circular && (start < 0 || start >= size))
        return;
    LONG v = value - 1;
    // A value of 10 with decrement 3 writes 9, 6 and 3; the step limit ends a circular edge after
    // one turn.
    for (LONG i = start, steps = 0; v > 0 && steps < size; i += direction, v -= decrement, ++steps) {
        if (i < 0 || i >= size) {
            if (!circular)
                break;
            i = (i + size) % size;
        }
        t[size_t(i)] = std::max(t[size_t(i)], v);
    }
}

int splitPixels(LONG** registers, int, int, int count, UINT_PTR hsi)
{
    LONG* r = registers[3];
    LONG* g = registers[4];
    LONG* b = registers[5];
    for (int x = 0; x < count; ++x) {
        LONG pixel = registers[0][x];
        r[x] = (pixel >> 16) & 255;
        g[x] = (pixel >> 8) & 255;
        b[x] = pixel & 255;
    }
    if (hsi != 0)
        bufCvtRGBtoHSI(r, g, b, 4, r, g, b, 4, 4, 4, count);
    return 1;
}

}  // namespace colour_tables_local

namespace imgproc {

void buildPhaseTables(const double low[3], const double high[3], const TableRules& rules, PhaseTables* out)
{
    for (int c = 0; c < 3; ++c) {
        const bool hue = rules.hsi && c == 0;
        const LONG size = hue ? 768 : 256;
        std::vector<LONG>& t = out->table[c];
        t.assign(size_t(size), 0);
        // Hue bounds are degrees: scaled to steps.
        double lowValue = hue ? low[c] * 768.0 * (1.0 / 360.0) : low[c];
        // 180 degrees become step 384; 360 become 768, which the clamp below turns into 767.
        double highValue = hue ? high[c] * 768.0 * (1.0 / 360.0) : high[c];
        LONG hi = std::clamp<LONG>(roundValue(highValue), 0, size - 1);
        LONG lo = std::clamp<LONG>(roundValue(lowValue), 0, size - 1);
        if (hue)
            out->lowHue = lo;
        // A low hue above the high one runs through zero: 300 to 60 degrees fills steps 640 to 767
        // and 0 to 128.
        if (hue && lo > hi) {
            std::fill(t.begin(), t.begin() + hi + 1, rules.fill);
            std::fill(t.begin() + lo, t.end(), rules.fill);
        } else {
            if (lo > hi) {
                if (rules.paint)
                    continue;
                lo = hi;
            }
            std::fill(t.begin() + lo, t.begin() + hi + 1, rules.fill);
        }
        // Hue falls three a step: a soft value of 30 reaches 10 hue entries but 29 entries
        // elsewhere.
        if (rules.soft > 0) {
            colour_tables_local::softEdge(t, lo - 1, -1, rules.soft, hue ? 3 : 1, hue);
            colour_tables_local::softEdge(t, hi + 1, 1, rules.soft, hue ? 3 : 1, hue);
        }
    }
}

void Programme::add(DWORD source, DWORD destination, DWORD operation, UINT_PTR operand, UINT_PTR second)
{
    records.push_back(CALCARG{operand, second, source, destination, operation});
}

void Programme::addSplit(bool hsi)
{
    add(KPX_CALC_FUNCTION, KPX_CALC_CALL, 0, reinterpret_cast<UINT_PTR>(&colour_tables_local::splitPixels),
        hsi ? 1 : 0);
    if (hsi) {
        add(4, 7, 0);
        add(KPX_CALC_CONSTANT, 7, KPX_CALC_EQUALS, 0);
    }
}

void Programme::addLowHue(bool hsi, LONG lowHue)
{
    if (hsi)
        add(KPX_CALC_CONSTANT, 3, KPX_CALC_WHERE | (7 << 16), UINT_PTR(DWORD(lowHue)));
}

void Programme::addLookup(const PhaseTables& t, int channel, DWORD target)
{
    add(DWORD(3 + channel), target, 0);
    add(KPX_CALC_TABLE, target, KPX_CALC_LOOKUP, reinterpret_cast<UINT_PTR>(t.table[channel].data()),
        t.table[channel].size());
}

}  // namespace imgproc

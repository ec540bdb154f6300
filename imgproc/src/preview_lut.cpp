/*
 * Builds the list of active threshold phases and shows them by loading a new animated display
 * table. previewRanges collects the phases in grey values, with the edited one in front. For an
 * 8-bit image these ranges index the table directly; for a 16-bit image a copy of the saved map is
 * rebuilt first, and toDisplayEntries then turns grey values into table entries. paintRange writes
 * the RGB triples, the base ramp first and the ranges from last to first, so where ranges overlap
 * the front one stays visible.
 */
#include "preview_lut.h"

#include "threshold_internal.h"

#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/lut.h>
#include <kpx/views.h>
#include <zylutil/exceptions.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace preview_lut_local {

// NaN has to go before the clamp: its comparisons are all false, so std::clamp would hand it on to
// the rounding.
LONG entryOf(double bound)
{
    if (std::isnan(bound))
        bound = 0.0;
    return imgproc::roundValue(std::clamp(bound, 0.0, 65535.0));
}

// Values start equal to entries, so a ramp over the range has slope 1 until toDisplayEntries
// separates the two.
THR_LUTRANGE rangeOf(double low, double high, LONG colour)
{
    LONG first = entryOf(low), last = entryOf(high);
    return THR_LUTRANGE{colour, first, last, first, last};
}

// The compression of a 16-bit map: each range owns the display entries
// between the map values at its ends.
void compress(BYTE* map, std::vector<THR_LUTRANGE>& ranges, int n)
{
    // Brings the map from 0 to 255 down to 0 to n - 1; with n = 64 the byte 255 becomes 63.
    if (n < 256)
        imgproc::scaleMap(map, 65536, double(n - 1) / 255.0, 0);
    // Backwards, so that the front range adjusts the map last.
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        LONG first = std::min<LONG>(r->first, 65535), last = std::min<LONG>(r->last, 65535);
        // Entries 0 and n - 1 are kept out of the range, which leaves room for lo - 1 and hi + 1
        // below.
        int lo = std::clamp<int>(map[first], 1, n - 2);
        int hi = std::clamp<int>(map[last], 1, n - 2);
        // A falling map would give lo > hi, which std::clamp does not allow.
        lo = std::min(lo, hi);
        for (LONG i = first; i <= last; ++i)
            map[i] = BYTE(std::clamp<int>(map[i], lo, hi));
        // Neighbours outside the range that share its entries are pushed off them, or they would
        // show in its colour. If the range starts at entry 100, values just below it that also map
        // to 100 move to 99; the walk stops at the first value already lower.
        for (LONG i = first - 1; i >= 0 && map[i] >= lo; --i)
            map[i] = BYTE(lo - 1);
        for (LONG i = last + 1; i <= 65535 && map[i] <= hi; ++i)
            map[i] = BYTE(hi + 1);
    }
}

// Needs the finished map. The saved map supplies the brightness for a ramp, the new map the
// entries to paint.
void toDisplayEntries(THR_LUTRANGE& r, const BYTE* saved, const BYTE* map)
{
    LONG first = std::min<LONG>(r.first, 65535), last = std::min<LONG>(r.last, 65535);
    r.firstValue = saved[first];
    r.lastValue = saved[last];
    r.first = map[first];
    r.last = map[last];
}

}  // namespace preview_lut_local

namespace imgproc {

std::vector<THR_LUTRANGE> previewRanges(HTHRESHOLD h, const THR_EDITPHASE* edited, int editedIndex, UINT mode)
{
    namespace local = preview_lut_local;
    std::vector<THR_LUTRANGE> ranges;
    // Strips the pseudo-colour flag 0x80, leaving the kind of preview.
    const UINT kind = mode & 0x7F;
    if (kind == kPreviewNone)
        return ranges;
    const bool hasEdited = edited != nullptr && editedIndex >= 0;
    // Inverse mode shows phases as grey ramps, whatever their colour; the pseudo-colour ramp is
    // kept for the edited phase in kPreviewEdited.
    auto colourOf = [&](LONG colour, bool isEdited) -> LONG {
        if (kind == kPreviewInverse)
            return -1;
        if (kind == kPreviewEdited && isEdited && (mode & kPreviewPseudo) != 0)
            return -2;
        return colour;
    };
    const size_t most = kind == kPreviewEdited ? 1 : THR_MAX_FILE_PHASES;
    // The edited values go in first, and the loop below skips the stored phase with the same
    // index, so unsaved changes replace the stored ones.
    if (hasEdited && (edited->type & THR_PHASE_ACTIVE) != 0)
        ranges.push_back(local::rangeOf(edited->low, edited->high, colourOf(edited->colour, true)));
    UINT n = 0;
    thrGetCount(h, &n);
    for (UINT p = 0; p < n && ranges.size() < most; ++p) {
        UINT type = 0;
        double low = 0, high = 0;
        COLORREF colour = 0;
        if ((hasEdited && int(p) == editedIndex) || !cthrGetPhaseType(h, p, &type) ||
            (type & THR_PHASE_ACTIVE) == 0 || !thrGetPhase(h, p, &low, &high, &colour, nullptr, 0))
            continue;
        ranges.push_back(local::rangeOf(low, high, colourOf(LONG(colour), false)));
    }
    if (ranges.size() > most)
        ranges.resize(most);
    return ranges;
}

// Entries beyond the table are clipped, but a ramp still counts from the unclipped r.first, so
// clipping does not shift its values.
void paintRange(const THR_LUTRANGE& r, BYTE* table, int count)
{
    if (r.first >= count || r.last < 0)
        return;
    LONG first = std::max<LONG>(r.first, 0), last = std::min<LONG>(r.last, count - 1);
    if (r.colour >= 0) {
        for (LONG e = first; e <= last; ++e) {
            table[3 * e] = BYTE(r.colour & 0xFF);
            table[3 * e + 1] = BYTE(r.colour >> 8 & 0xFF);
            table[3 * e + 2] = BYTE(r.colour >> 16 & 0xFF);
        }
        return;
    }
    // A range of one entry would divide by zero, hence the fixed step. For entries 10 to 20 with
    // values 50 to 100 the step is 5, and entry 12 gets 60.
    double step = r.last > r.first ? double(r.lastValue - r.firstValue) / double(r.last - r.first) : 1.0;
    for (LONG e = first; e <= last; ++e) {
        LONG k = e - r.first;
        LONG v = LONG(double(k) * step + 0.4999999) + r.firstValue;
        BYTE* out = table + 3 * e;
        // The two halves meet at green: 127 gives (0, 255, 1) and 128 gives (0, 255, 0). From
        // there red rises, 200 giving (144, 255, 0).
        if (r.colour == -2) {
            if (v > 127) {
                out[0] = BYTE(2 * v);
                out[1] = 255;
                out[2] = 0;
            } else {
                out[0] = 0;
                out[1] = BYTE(v + 128);
                out[2] = BYTE(128 - v);
            }
        } else {
            out[0] = out[1] = out[2] = BYTE(v);
        }
    }
}

void scaleMap(BYTE* map, size_t count, double factor, int offset)
{
    for (size_t i = 0; i < count; ++i)
        map[i] = BYTE(LONG(double(map[i]) * factor + 0.5) + offset);
}

BOOL thrShowPhasesInLut(WORD image, HTHRESHOLD h, const THR_EDITPHASE* edited, int editedIndex,
                        const BYTE* ownTable, const BYTE* savedMap, UINT mode)
{
    namespace local = preview_lut_local;
    try {
        const UINT kind = mode & 0x7F;
        const bool pseudo = (mode & kPreviewPseudo) != 0;
        std::vector<THR_LUTRANGE> ranges = previewRanges(h, edited, editedIndex, mode);
        const bool sixteen = bmpGetDimension(image, nullptr, nullptr) == 2;
        // At least 4 entries keep the bounds 1 to n - 2 in compress valid and n - 3 below
        // positive.
        const int n = sixteen ? std::clamp(dspGetAnimatedLUTEntryCount(), 4, 256) : 256;
        std::vector<BYTE> table(size_t(n) * 3, 0);
        THR_LUTRANGE base{-1, 0, n - 1, 0, 255};
        if (!sixteen) {
            if (kind == kPreviewNone && ownTable != nullptr)
                std::memcpy(table.data(), ownTable, table.size());
            else {
                // Colour 255 is pure red as a COLORREF, so values outside the phases stand out
                // against the grey ranges.
                if (kind == kPreviewInverse)
                    base.colour = pseudo ? -2 : 255;
                paintRange(base, table.data(), n);
            }
        } else {
            if (savedMap == nullptr)
                return FALSE;
            // Work on a copy: the saved map is the starting point of the next preview too.
            std::vector<BYTE> map(savedMap, savedMap + 65536);
            for (auto& r : ranges) {
                r.first = std::clamp<LONG>(r.first, 0, 65536);
                r.last = std::clamp<LONG>(r.last, r.first, 65536);
            }
            // Here the ranges keep their grey steps or are too many for an entry apiece, so the
            // map is squeezed around them.
            const bool compression = kind == kPreviewNone || (kind == kPreviewEdited && pseudo) ||
                                     (kind == kPreviewInverse && pseudo) || ranges.size() >= size_t(n);
            size_t translated = ranges.size();
            if (compression) {
                local::compress(map.data(), ranges, n);
            } else if (kind == kPreviewInverse) {
                // Entry 0 is set aside for values outside the phases and painted red; values
                // inside use entries 1 to n - 1.
                std::vector<BYTE> scaled(map);
                scaleMap(scaled.data(), scaled.size(), double(n - 2) / 255.0, 1);
                std::fill(map.begin(), map.end(), 0);
                for (const auto& r : ranges)
                    for (LONG i = r.first; i <= std::min<LONG>(r.last, 65535); ++i)
                        map[size_t(i)] = scaled[size_t(i)];
                table[0] = 255;
                base.first = 1;
                base.firstValue = 0;
            } else {
                // One entry per range at the bottom of the table, greys above. With n = 64 and 3
                // ranges, greys take 3 to 63 and ranges 0, 1, 2 take entries 2, 1, 0. Ranges
                // beyond the reserved number are dropped by the resize.
                const int reserved = std::min<int>(int(ranges.size()), n - 3);
                scaleMap(map.data(), map.size(), double(n - reserved - 1) / 255.0, reserved);
                // Runs from the last range to the first, so an overlap goes to the front one.
                for (int i = reserved - 1; i >= 0; --i)
                    for (LONG v = ranges[size_t(i)].first; v <= std::min<LONG>(ranges[size_t(i)].last, 65535); ++v)
                        map[size_t(v)] = BYTE(reserved - 1 - i);
                base.first = reserved;
                translated = size_t(reserved);
            }
            ranges.resize(translated);
            for (auto& r : ranges)
                local::toDisplayEntries(r, savedMap, map.data());
            paintRange(base, table.data(), n);
            viewInvalidate(0, 8, 0);
            dspSetMapLut16(map.data(), int(map.size()));
        }
        for (auto r = ranges.rbegin(); r != ranges.rend(); ++r)
            paintRange(*r, table.data(), n);
        return dspAnimateLUT(0, n, table.data());
    } catch (CException* e) {
        // A framework exception is reported to the user and ends the preview.
        appHandleException(e);
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

}  // namespace imgproc

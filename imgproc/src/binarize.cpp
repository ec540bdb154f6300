/*
 * Turns the phases of a threshold object into a lookup table with an entry for each grey value,
 * then sends the source image through it into the destination. A valid phase number selects that
 * phase alone; other values use all active phases. Selected grey values become all ones, or the
 * phase number counted from 1 when phase is -2, and the rest become 0. Without an object the
 * default one is loaded for the call.
 */
#include "threshold_internal.h"

#include <kpx/buffers.h>
#include <kpx/programmes.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <new>
#include <vector>

extern "C" int bmpBinarize(WORD source, WORD destination, HTHRESHOLD h, int phase)
{
    try {
        HTHRESHOLD loaded = nullptr;
        if (h == nullptr) {
            loaded = thrLoadDefault(nullptr, nullptr);
            if (loaded == nullptr)
                return 0;
            h = loaded;
        }
        // Covers the early returns below. It watches loaded, not h, so an object passed in by the
        // caller is left alone.
        struct Release {
            HTHRESHOLD* h;
            ~Release() { cthrDestroy(h); }
        } release{&loaded};
        UINT count = 0;
        if (!thrGetCount(h, &count))
            return 0;
        const size_t size = bmpGetDimension(source, nullptr, nullptr) == 2 ? 65536 : 256;
        std::vector<DWORD> table;
        try {
            table.assign(size, 0);
        } catch (const std::bad_alloc&) {
            OutOfMemoryError();
            return 0;
        }
        const bool one = phase >= 0 && UINT(phase) < count;
        const bool numbering = phase == -2;
        for (UINT p = one ? UINT(phase) : 0; p < (one ? UINT(phase) + 1 : count); ++p) {
            UINT type = 0;
            double low = 0.0, high = 0.0;
            if (!cthrGetPhaseType(h, p, &type) || (type & THR_PHASE_ACTIVE) == 0 ||
                !cthrGetPhase(h, p, &low, &high, 1, nullptr, nullptr, 0))
                continue;
            LONG last = LONG(size - 1);
            // Clamping keeps the fill inside the table: a phase from 100 to 65535 on a 256-entry
            // table fills 100 to 255. Where phases overlap, the later one overwrites the earlier.
            LONG lo = std::clamp<LONG>(imgproc::roundValue(low), 0, last);
            LONG hi = std::clamp<LONG>(imgproc::roundValue(high), lo, last);
            std::fill(table.begin() + lo, table.begin() + hi + 1, numbering ? DWORD(p + 1) : 0xFFFFFFFFu);
        }
        // Three chained steps: load the source, look it up in the table, store the result. 0x81 is
        // the intermediate place that links them.
        ALUOPERAND records[3] = {};
        records[0].operand.buffer = source;
        records[0].source = KPX_ALU_IMAGE;
        records[0].destination = 0x81;
        records[1].operand.table = table.data();
        records[1].source = KPX_ALU_TABLE;
        records[1].destination = 0x81;
        records[1].operation = KPX_OP_LOOKUP;
        records[2].operand.buffer = destination;
        records[2].source = 0x81;
        records[2].destination = KPX_ALU_IMAGE;
        return aluOperate(records, 3);
    } catch (...) {
        return 0;
    }
}

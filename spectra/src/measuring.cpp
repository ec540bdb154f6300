// The measuring tools: points picked on the active spectrum, one row of a
// result sheet per measurement, labels on the spectrum.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "commands.h"
#include "graph_tools.h"
#include "helpers.h"
#include "hosa/commands.h"
#include "processing.h"
#include "result_sheets.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylmath/zylmath.h"
#include "zylsheet/zylsheet.h"
#include "zylutil/messages.h"
#include "zylutil/texts.h"

namespace spectra_measuring {

double xOf(const tagSPCMEASURE& r, LONG k) { return vurChannelToX(*r.header, k); }
// A channel outside the stored values reads as 0.0 instead of reaching past the array.
double yOf(const tagSPCMEASURE& r, LONG k) {
    return k >= 0 && static_cast<size_t>(k) < r.slot->values.size() ? r.values[k] : 0.0;
}

// The derived cells of a row (column offset, value).
void writeDerived(const tagSPCMEASURE& r, DWORD mode) {
    const LONG a = r.channelA, b = r.channelB;
    const double step = r.header->xStep;
    // Both differences run from A to B, so dx is negative when B was picked to the left of A.
    const double dx = (b - a) * step, dy = yOf(r, b) - yOf(r, a);
    auto cell = [&](int offset, double value) { shSetDbl(r.sheet, r.row, r.column + offset, value); };
    switch (mode) {
    case 1: cell(2, std::abs(b - a) * step); break;
    case 2: cell(2, std::sqrt(dx * dx + dy * dy)); break;
    case 3: cell(0, std::fabs(r.levelB - r.levelA)); break;
    case 4: {
        // The run has no sign, so the angle's sign follows dy alone; the last factor is 1 / pi. A
        // rise of 2 over a run of 2 gives 45 degrees, and equal channels give 0.
        const double run = std::abs(b - a) * step;
        cell(2, run <= 0 ? 0.0 : std::atan(dy / run) * 180 * 0.3183098861837697);
        break;
    }
    case 5: {
        // Equal channels would divide by zero, so slope and intercept are then 0. Points (2, 3)
        // and (4, 7) give slope 2, dx 2, dy 4 and intercept 3 - 2 * 2 = -1.
        const double slope = b == a ? 0.0 : dy / dx;
        cell(2, slope);
        cell(3, dx);
        cell(4, dy);
        cell(5, b == a ? 0.0 : yOf(r, a) - slope * xOf(r, a));
        break;
    }
    case 7: {
        // Ordering the channels keeps the length positive whichever point was picked first. Picks
        // at 50 and 40 pass 11 values from channel 40 on, with limits 0 and 10 counted from there.
        const LONG lo = std::min(a, b), hi = std::max(a, b);
        double integral = 0;
        matIntegration(r.values + lo, static_cast<DWORD>(hi - lo + 1), 0, hi - lo, step, &integral, 0);
        cell(2, integral);
        break;
    }
    case 8:
        cell(4, dx);
        cell(5, dy);
        break;
    default: break;
    }
}

void liveUpdate(tagSPCMEASURE* record, DWORD first);

std::string formatted(UINT format, const char* text) {
    // A longer result is cut to 255 characters, and a null text is printed as an empty one.
    char out[256];
    std::snprintf(out, sizeof out, vurLoadString(format), text ? text : "");
    return out;
}

// Headers and units of a mode's block.
struct Block {
    std::string headers[6];
    std::string units[6];
    int count = 0;
};

Block blockOf(const tagSPCSLOT& s, DWORD mode) {
    const std::string tx = s.header.further1, ty = s.header.further2, ux = s.header.xUnit, uy = s.header.yUnit;
    char degree[8] = "\xB0";
    strHandleCharExtension(degree, 1, sizeof degree);
    // Units "V" and "s" give "V / s"; without a y unit the result is " 1 / s", without an x unit
    // just "V", and with neither it stays empty.
    std::string slope = !uy.empty() && !ux.empty() ? uy + " / " + ux : !uy.empty() ? uy : !ux.empty() ? " 1 / " + ux : "";
    std::string integralUnit = !uy.empty() && !ux.empty() ? uy + " * " + ux : !uy.empty() ? uy : ux;
    const std::string a = formatted(4009, tx.c_str()), b = formatted(4010, tx.c_str());
    Block k;
    // The count comes from the units, so both lists must have the same length, and at most six
    // entries to fit the arrays.
    auto set = [&](std::initializer_list<std::string> h, std::initializer_list<std::string> u) {
        int i = 0;
        for (const auto& t : h) k.headers[i++] = t;
        i = 0;
        for (const auto& t : u) k.units[i++] = t;
        k.count = i;
    };
    switch (mode) {
    case 1: set({a, b, vurString(4000)}, {ux, ux, ux}); break;
    case 2: set({a, b, vurString(4001)}, {ux, ux, ux}); break;
    case 3: set({vurString(4002)}, {uy}); break;
    case 4: set({a, b, vurString(4003)}, {ux, ux, degree}); break;
    case 5: set({a, b, vurString(4004), vurString(4011), vurString(4012), vurString(4005)}, {ux, ux, slope, ux, uy, uy}); break;
    case 6: set({tx, ty}, {ux, uy}); break;
    case 7: set({a, b, vurString(4013)}, {ux, ux, integralUnit}); break;
    default:
        set({a, formatted(4009, ty.c_str()), b, formatted(4010, ty.c_str()), vurString(4000), vurString(4002)},
            {ux, uy, ux, uy, ux, uy});
        break;
    }
    return k;
}

// Deletes cells of the current row: `count` from `from` on.
void deleteCells(const tagSPCMEASURE& r, int from, int count) {
    for (int i = from; i < from + count; ++i) shDeleteCell(r.sheet, r.row, r.column + i);
    shUpdateWindow(r.sheet, TRUE);
}

// A cancelled pick: true when the user ends the tool.
bool askToEnd(const tagSPCSLOT& s) { return vurWarningText(nullptr, 1600, s.header.title, MB_YESNO | MB_ICONQUESTION) == IDYES; }

// The text carries the sheet row, so "A3" on the graph belongs to row 3; call it before the row is
// advanced. Passing the same x for text and anchor with the line on gives a horizontal offset of
// 0, so the text stands straight above its point.
void label(const tagSPCMEASURE& r, const char* format, LONG channel) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<long>(r.row));
    const double x = xOf(r, channel);
    vurAddLabel(r.number, text, 0, 0, 1, 1, 1, x, 1000.0, x);
}

// Hands out the address of the record's own guide, so the record must live until vurSetGuideLines
// is called with null.
void guides(tagSPCMEASURE& r, DWORD kind, HPEN pen) {
    r.guide.kind = kind;
    r.guide.pen = pen;
    vurSetGuideLines(&r.guide);
}

}  // namespace spectra_measuring

// Fills the row in stages: a live first pick writes point A only, a live second pick adds point B
// and the derived cells, and the final call writes the whole row from the record.
void vurMeasureWrite(tagSPCMEASURE* r, DWORD live, DWORD first) {
    namespace sm = spectra_measuring;
    if (!r || !r->sheet) return;
    vurSheetShowCell(r->sheet, r->row, static_cast<DWORD>(r->column));
    const DWORD mode = vurMeasuringMode();
    auto cell = [&](int offset, double value) { shSetDbl(r->sheet, r->row, r->column + offset, value); };
    const bool pair = mode == 1 || mode == 2 || mode == 4 || mode == 5 || mode == 7;
    // Point B is not chosen yet at this stage, so nothing that depends on it may be written.
    if (live && first) {
        if (pair) cell(0, sm::xOf(*r, r->channelA));
        if (mode == 6 || mode == 8) {
            cell(0, sm::xOf(*r, r->channelA));
            cell(1, sm::yOf(*r, r->channelA));
        }
        return;
    }
    if (live) {
        if (pair) cell(1, sm::xOf(*r, r->channelB));
        if (mode == 8) {
            cell(2, sm::xOf(*r, r->channelB));
            cell(3, sm::yOf(*r, r->channelB));
        }
    } else {
        if (pair) {
            cell(0, sm::xOf(*r, r->channelA));
            cell(1, sm::xOf(*r, r->channelB));
        }
        // A single point has no derived cells, so the row is complete here. Mode 3 writes no point
        // cells at all and gets its one value from writeDerived.
        if (mode == 6) {
            cell(0, sm::xOf(*r, r->channelA));
            cell(1, sm::yOf(*r, r->channelA));
            return;
        }
        if (mode == 8) {
            cell(0, sm::xOf(*r, r->channelA));
            cell(1, sm::yOf(*r, r->channelA));
            cell(2, sm::xOf(*r, r->channelB));
            cell(3, sm::yOf(*r, r->channelB));
        }
    }
    sm::writeDerived(*r, mode);
}

namespace spectra_measuring {

void liveUpdate(tagSPCMEASURE* record, DWORD first) { vurMeasureWrite(record, 1, first); }

}  // namespace spectra_measuring

// Returns 2 when there are no values or no sheet, 0 when the units do not suit the mode, and 1
// once the user has ended the tool.
LRESULT vurMeasure(tagHOSACMD* command, DWORD mode) {
    namespace sm = spectra_measuring;
    // Answered before anything else, so a mere state query opens no sheet and starts no pick.
    if (vurIsStateQuery(command)) return vurStateAnswer(vurCheckSourceSlot(0, false, true));
    tagSPCSLOT* s = vurActiveSlot();
    if (!s || !s->inUse || s->values.empty()) {
        OutOfMemoryError();
        return 2;
    }
    // Distance and angle combine x and y differences in one formula, which has a meaning only when
    // both axes share a unit.
    if ((mode == 2 || mode == 4) && strcasecmp(s->header.xUnit, s->header.yUnit) != 0) {
        vurWarningText(nullptr, 3024, vurLoadString(mode == 2 ? 4001 : 4003), MB_OK | MB_ICONSTOP);
        return 0;
    }
    tagSPCMEASURE r{};
    r.number = static_cast<WORD>(vurActiveIndex() + 1);
    r.slot = s;
    r.header = &s->header;
    // Points into the slot's vector, so the values must not be resized while the tool runs.
    r.values = s->values.data();
    // Must be set before the first pick: vurMeasureWrite, also reached through the live callback,
    // reads the mode from here and not from an argument.
    vurMeasuringMode() = mode;
    const sm::Block block = sm::blockOf(*s, mode);
    // These pointers refer to the strings in block, which has to outlive their use; entries past
    // the count stay null.
    const char* u[6] = {};
    for (int i = 0; i < block.count; ++i) u[i] = block.units[i].c_str();
    DWORD newBlock = 0;
    r.sheet = vurOpenResultSheet(&r.row, &r.column, &newBlock, u[0], u[1], u[2], u[3], u[4], u[5]);
    if (!r.sheet) return 2;
    shSetCellAttr(r.sheet, 1, 0);
    if (newBlock) {
        const char* h[6] = {};
        for (int i = 0; i < block.count; ++i) h[i] = block.headers[i].c_str();
        vurSheetWriteTexts(r.sheet, -1, static_cast<DWORD>(r.column), h);
        vurSheetWriteUnits(r.sheet, 0, static_cast<DWORD>(r.column), u);
    }
    shSetCellAttr(r.sheet, 4, 0);
    shSetCellAttr(r.sheet, 3, 0);
    if (mode == 5) shSetCellAttr(r.sheet, 6, 1);
    vurActivateFrame();
    vurInvalidateGraph(0);
    s->xCursorsOn = s->yCursorsOn = 0;
    HOSACheckCommand(7502, FALSE);
    HOSACheckCommand(7503, FALSE);
    const LONG d = static_cast<LONG>(s->count);
    const LONG lastShown = s->last, firstShown = s->first;
    // The first pick starts in the middle of the displayed channels: first 200 and count 600 give
    // 500. The later proposals move by s1, here 60, or s2, here 30.
    r.channelA = firstShown + d / 2;
    LONG s1 = d / 10, s2 = d / 20;
    double lo = 0, hi = 0, l1 = 0, l2 = 0;
    if (mode == 3) {
        lo = vurArrayMin(r.values + firstShown, s->count, nullptr);
        hi = vurArrayMax(r.values + firstShown, s->count, nullptr);
        // Levels start halfway between the displayed minimum and maximum: 0 and 100 give level 50
        // with steps of 10 and 5.
        r.levelA = lo + (hi - lo) * 0.5;
        l1 = (hi - lo) * 0.1;
        l2 = (hi - lo) * 0.05;
    }
    // The number of cells the live first pick has filled, which a cancelled pick must empty again;
    // rowCells is the same for a whole row.
    const int pointACells = mode == 3 ? 0 : mode == 8 || mode == 6 ? 2 : 1;
    const int rowCells = mode == 3 ? 1 : mode == 5 || mode == 8 ? 6 : 3;
    for (;;) {
        // Any answer but a left click counts as a cancel. If the user then chooses to go on, the
        // row number is unchanged and the same row is picked again.
        if (vurPickRange(&r, 1, &sm::liveUpdate) != WM_LBUTTONDOWN) {
            sm::deleteCells(r, 0, pointACells);
            if (sm::askToEnd(*s)) break;
            continue;
        }
        if (mode == 6) {
            sm::guides(r, 1, vurBluePen());
            vurMeasureWrite(&r, 0, 1);
            sm::label(r, "X%ld", r.channelA);
            ++r.row;
            // Proposes the next point one step to the right, or to the left near the edge: with
            // last channel 799 and step 60, 737 goes to 797 but 738 goes back to 678.
            r.channelA = r.channelA < lastShown - s1 - 1 ? r.channelA + s1 : r.channelA - s1;
            continue;
        }
        sm::guides(r, 1, vurBlackPen());
        // Point B starts one step away from A, upward while that stays below the maximum: with
        // levels 0 to 100, A at 50 proposes 60 and A at 95 proposes 85.
        if (mode == 3)
            r.levelB = hi - l1 > r.levelA ? r.levelA + l1 : r.levelA - l1;
        else
            r.channelB = r.channelA < lastShown - s1 - 1 ? r.channelA + s1 : r.channelA - s1;
        if (vurPickRange(&r, 0, &sm::liveUpdate) != WM_LBUTTONDOWN) {
            // Cancelling the second pick drops the whole row, point A included, so the next round
            // starts again with the first pick.
            sm::deleteCells(r, 0, rowCells);
            if (sm::askToEnd(*s)) break;
            continue;
        }
        sm::guides(r, 7, vurBluePen());
        vurMeasureWrite(&r, 0, 0);
        // Mode 3 measures levels and picks no channels, so there is nothing to anchor a label to.
        if (mode != 3) {
            sm::label(r, "A%ld", r.channelA);
            sm::label(r, "B%ld", r.channelB);
        }
        ++r.row;
        if (mode == 3) {
            double next = r.levelB > lo + l1 ? r.levelB - l1 : r.levelB + l1;
            if (next == r.levelB) next = r.levelB > lo + l2 ? r.levelB - l2 : r.levelB + l2;
            r.levelA = next;
        } else {
            // The next pair starts one step left of B, or right of it near the left edge: with
            // first channel 200 and step 60, B at 500 proposes 440 and B at 250 proposes 310.
            LONG next = r.channelB > firstShown + s1 + 1 ? r.channelB - s1 : r.channelB + s1;
            if (next == r.channelB) next = r.channelB > firstShown + s2 + 1 ? r.channelB - s2 : r.channelB + s2;
            r.channelA = next;
        }
    }
    // The guide lives in the local record, so it must be withdrawn before this function returns.
    vurSetGuideLines(nullptr);
    if (mode == 5) shSetCellAttr(r.sheet, 6, 0);
    if (shGetRows(r.sheet) <= 1) shDestroyWindow(r.sheet);
    return 1;
}

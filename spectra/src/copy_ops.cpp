// New spectra from one spectrum: an exact copy, and the one-operand
// operations (negate, absolute value, logarithms, exponentials).
#include <cmath>
#include <cstring>

#include "commands.h"
#include "document.h"
#include "file_io.h"
#include "helpers.h"
#include "hosa/records.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylutil/messages.h"

namespace spectra_copy {

// The channels an operation takes from its source: the displayed ones when
// its use-displayed-range flag is set, else all.
struct Range {
    DWORD first;
    DWORD count;
    double xStart;
    double xEnd;
};

Range rangeOf(const tagSPCSLOT& a) {
    if (a.useDisplayed && a.first >= 0 && a.count > 0 && a.first + a.count <= a.header.channels)
        return {static_cast<DWORD>(a.first), a.count, vurChannelToX(a.header, a.first),
                vurChannelToX(a.header, a.first + static_cast<LONG>(a.count) - 1)};
    return {0, a.header.channels, a.header.xStart, a.header.xEnd};
}

// Steps 7 and 8 of a copy: a fresh result with the source's extras.
void finishResult(tagSPCSLOT& b, WORD bIndex, const tagSPCSLOT& a, const Range& r) {
    vurRemoveOverlayRefs(bIndex);
    vurResetSlotView(b, r.count);
    b.inUse = 1;
    b.modified = 1;
    b.saved = 0;
    b.locked = 0;
    b.xDomain = a.xDomain;
    vurCopyText(b.comment, a.comment);
    vurCopyDateTime(b, a);
    b.generation = static_cast<WORD>(a.generation + 1);
    b.xCursorsOn = b.yCursorsOn = 0;
    vurUpdateRanges(b, 1);
    if (r.count == a.header.channels && !a.useDisplayed)
        vurCopyViewRange(b, a);
    else
        vurCalcTicks(b, 3);
    b.path[0] = 0;
}

void itemTexts(WORD number, const tagSPCSLOT& b) {
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(number), TBPROP_GENERATION, b.generation, 0);
    vurSetFilledItem(number, b, 0);
}

// The header of a result: the source's, for the channels of the range,
// without labels and markers.
void resultHeader(tagSPCSLOT& b, const tagSPCSLOT& a, const Range& r) {
    b.header = a.header;
    b.header.xStart = r.xStart;
    b.header.xEnd = r.xEnd;
    b.header.xSpan = r.xEnd - r.xStart;
    b.header.channels = r.count;
    b.header.labelCount = 0;
    b.header.markerCount = 0;
}

double apply(int code, double v) {
    switch (code) {
    case 1: return -v;
    case 2: return std::fabs(v);
    case 3: return std::log(v);
    case 4: return std::log10(v);
    case 5: return std::exp(v);
    default: return std::pow(10.0, v);
    }
}

}  // namespace spectra_copy

BOOL vurCopySpectrum(WORD source, WORD target) {
    namespace sc = spectra_copy;
    if (!vurTableExists()) return FALSE;
    const WORD a = source ? source : tbGetItem(TBTYPE_GRAPH, TBROLE_SRC);
    const WORD b = target ? target : tbGetItem(TBTYPE_GRAPH, TBROLE_DEST);
    const WORD highest = vurSlotCount() + 1;
    if (a == b || a == 0 || b == 0 || a > highest || b > highest) return FALSE;
    if (vurIsProtected(b)) {
        vurProtectedWarning(nullptr, b);
        return FALSE;
    }
    tagSPCSLOT& sa = *vurSlot(a - 1);
    tagSPCSLOT& sb = *vurSlot(b - 1);
    if (!sa.inUse) {
        if (sb.inUse) vurDeleteSlot(b - 1);
        return TRUE;
    }
    if (sa.locked || sa.values.empty()) return FALSE;
    vurClearSlot(sb);
    const sc::Range r = sc::rangeOf(sa);
    if (!vurAllocValues(sb, r.count)) return FALSE;
    std::memcpy(sb.values.data(), sa.values.data() + r.first, r.count * sizeof(double));
    sc::resultHeader(sb, sa, r);
    sc::finishResult(sb, b - 1, sa, r);
    sc::itemTexts(b, sb);
    vurCopyMarkers(sb, sa);
    vurCopyExtendedProps(b, a, 7);
    if (b - 1 == vurActiveIndex()) {
        vurEnableViewCommands(true);
        vurCheckViewCommands(&sb);
        vurFillOverlayCombo(false);
        vurInvalidateGraph(16);
        vurSetDocumentTitle(vurFormatFrameTitle(sb.header.title, b), "");
    }
    return TRUE;
}

BOOL vurOneOperand(int code) {
    namespace sc = spectra_copy;
    const WORD s = tbGetItem(TBTYPE_GRAPH, TBROLE_SRC);
    const WORD d = tbGetItem(TBTYPE_GRAPH, TBROLE_DEST);
    const WORD highest = vurSlotCount() + 1;
    if (!vurTableExists() || s == 0 || s > highest) return FALSE;
    tagSPCSLOT& ss = *vurSlot(s - 1);
    if (!ss.inUse || ss.locked) return FALSE;
    if (d == 0 || d > highest) return FALSE;  // no destination graph assigned
    if (vurIsProtected(d)) {
        vurProtectedWarning(nullptr, d);
        return FALSE;
    }
    if (s == d) {
        vurWarning(nullptr, 3008, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    tagSPCSLOT& sd = *vurSlot(d - 1);
    if (ss.values.empty()) {
        OutOfMemoryError();
        return FALSE;
    }
    vurClearSlot(sd);
    const sc::Range r = sc::rangeOf(ss);
    if (!vurAllocValues(sd, r.count)) return FALSE;
    const double* in = ss.values.data() + r.first;
    const double low = vurArrayMin(in, r.count, nullptr), high = vurArrayMax(in, r.count, nullptr);
    UINT refusal = 0;
    if ((code == 3 || code == 4) && !(low > 0)) refusal = 3020;
    // An overflow is found by the value itself, not by how it prints.
    if (code == 5 && !std::isfinite(std::exp(high))) refusal = 3021;
    if (code == 6 && !(high <= 264)) refusal = 3021;
    if (refusal) {
        sd.values.clear();
        vurWarning(nullptr, refusal, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    for (DWORD i = 0; i < r.count; ++i) sd.values[i] = sc::apply(code, in[i]);
    SetCursor(previous);
    sc::resultHeader(sd, ss, r);
    sc::finishResult(sd, d - 1, ss, r);
    tbSetItem(TBTYPE_GRAPH, TBROLE_CURRENT, d);
    tbSetItem(TBTYPE_GRAPH, TBROLE_SRC, d);
    sc::itemTexts(d, sd);
    const WORD next = vurNextWritableSlot(d);
    if (next != 0xFFFF) tbSetItem(TBTYPE_GRAPH, TBROLE_DEST, next);
    vurCopyExtendedProps(d, s, 7);
    vurShowSlot(d - 1);
    return TRUE;
}

LRESULT vurCmdOneOperand(tagHOSACMD* command, int code) {
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return vurCheckSourceSlot(tbGetItem(TBTYPE_GRAPH, TBROLE_SRC), true, false) ? HOSASTATE_ENABLED
                                                                                     : HOSASTATE_DISABLED;
    return vurOneOperand(code);
}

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
#include "processing.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylutil/messages.h"

namespace spectra_copy {

// Takes the one-based graph number together with the slot it belongs to. It must run after
// vurResultSlotBasics has filled the slot, because the slot's generation is handed on to the graph
// list here.
void itemTexts(WORD number, const tagSPCSLOT& b) {
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(number), TBPROP_GENERATION, b.generation, 0);
    vurSetFilledItem(number, b, 0);
}

// Codes 1 to 5 have their own case and every other code falls through to the power of ten, so code
// 6 with v = 3 gives 1000. No range is checked here; vurOneOperand refuses unsuitable input first,
// using the same codes.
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

// Graph numbers are one-based and slot indexes zero-based, hence the "- 1" at each slot access. A
// number of 0 stands for the graph that holds the source or destination role.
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
    // Copying an unused graph makes the target unused too, and counts as success.
    if (!sa.inUse) {
        if (sb.inUse) vurDeleteSlot(b - 1);
        return TRUE;
    }
    if (sa.locked || sa.values.empty()) return FALSE;
    // Clearing the target cannot touch the source, since equal numbers were refused above.
    vurClearSlot(sb);
    const SpcRange r = vurOperandRange(sa);
    if (!vurAllocValues(sb, r.count)) return FALSE;
    // Only the operand range is copied, moved to the front: with first = 100 and count = 50,
    // source values 100 to 149 become target values 0 to 49.
    std::memcpy(sb.values.data(), sa.values.data() + r.first, r.count * sizeof(double));
    vurResultSlotBasics(sb, b - 1, sa, vurRangeResult(sa, r));
    sc::itemTexts(b, sb);
    vurCopyMarkers(sb, sa);
    vurCopyExtendedProps(b, a, 7);
    // The view needs refreshing only when the target is the spectrum being shown.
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
    // The destination's old content is gone from here on, also when the operation is refused
    // further down.
    vurClearSlot(sd);
    const SpcRange r = vurOperandRange(ss);
    if (!vurAllocValues(sd, r.count)) return FALSE;
    const double* in = ss.values.data() + r.first;
    // The functions limited below all rise with their argument, so the smallest value decides for
    // the logarithms and the largest for the exponentials. One test thus covers the whole range
    // before anything is written.
    const double low = vurArrayMin(in, r.count, nullptr), high = vurArrayMax(in, r.count, nullptr);
    UINT refusal = 0;
    // Written as a negated comparison so that a NaN is refused as well as zero and negative
    // values.
    if ((code == 3 || code == 4) && !(low > 0)) refusal = 3020;
    // An overflow is found by the value itself, not by how it prints.
    if (code == 5 && !std::isfinite(std::exp(high))) refusal = 3021;
    // The limit keeps the results representable: a double ends near 1.8e308, and 10 to the 264th
    // lies below that.
    if (code == 6 && !(high <= 264)) refusal = 3021;
    if (refusal) {
        sd.values.clear();
        vurWarning(nullptr, refusal, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    for (DWORD i = 0; i < r.count; ++i) sd.values[i] = sc::apply(code, in[i]);
    SetCursor(previous);
    vurBuildResult(d, s, vurRangeResult(ss, r));
    return TRUE;
}

LRESULT vurCmdOneOperand(tagHOSACMD* command, int code) {
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return vurCheckSourceSlot(tbGetItem(TBTYPE_GRAPH, TBROLE_SRC), true, false) ? HOSASTATE_ENABLED
                                                                                     : HOSASTATE_DISABLED;
    return vurOneOperand(code);
}

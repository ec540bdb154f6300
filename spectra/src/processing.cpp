// The frame of the processing commands: operands, checks and the result slot.
#include "processing.h"

#include <cstdio>
#include <cstring>

#include "file_io.h"
#include "helpers.h"
#include "hosa/records.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"

SpcRange vurOperandRange(const tagSPCSLOT& a) {
    if (a.useDisplayed && a.first >= 0 && a.count > 0 && a.first + a.count <= a.header.channels)
        return {static_cast<DWORD>(a.first), a.count, vurChannelToX(a.header, a.first),
                vurChannelToX(a.header, a.first + static_cast<LONG>(a.count) - 1)};
    return {0, a.header.channels, a.header.xStart, a.header.xEnd};
}

WORD vurRoleSlot(WORD role) {
    const WORD number = tbGetItem(TBTYPE_GRAPH, role);
    if (!vurTableExists() || number == 0 || number > vurSlotCount()) return 0;
    return number;
}

bool vurCheckOneSource(bool ordinary, WORD& src, WORD& dest, bool equalFirst) {
    src = vurRoleSlot(TBROLE_SRC);
    dest = vurRoleSlot(TBROLE_DEST);
    return vurCheckOperands(src, dest, ordinary, equalFirst);
}

bool vurCheckOperands(WORD src, WORD dest, bool ordinary, bool equalFirst) {
    if (!vurTableExists() || src == 0 || dest == 0 || src > vurSlotCount() || dest > vurSlotCount()) return false;
    if (!vurCheckSourceSlot(src, true, ordinary)) return false;
    const tagSPCSLOT& s = *vurSlot(src - 1);
    if (!s.inUse || s.values.empty()) return false;
    if (equalFirst && src == dest) {
        vurWarning(nullptr, 3008, MB_OK | MB_ICONSTOP);
        return false;
    }
    if (vurIsProtected(dest)) {
        vurProtectedWarning(nullptr, dest);
        return false;
    }
    if (src == dest) {
        vurWarning(nullptr, 3008, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

bool vurPrepareDest(tagSPCSLOT& dest, DWORD count) {
    vurClearSlot(dest);
    return vurAllocValues(dest, count);
}

bool vurMathFailed(WORD code, tagSPCSLOT& dest) {
    if (code == 0) return false;
    vurClearSlot(dest);
    vurMathErrorWarning(nullptr, code);
    return true;
}

SpcResult vurRangeResult(const tagSPCSLOT& source, const SpcRange& range) {
    SpcResult r;
    r.xStart = range.x0;
    r.xEnd = range.x1;
    r.channels = range.count;
    r.xDomain = source.xDomain;
    return r;
}

void vurResultSlotBasics(tagSPCSLOT& dest, WORD index, const tagSPCSLOT& src, const SpcResult& r) {
    dest.header = src.header;
    dest.header.xStart = r.xStart;
    dest.header.xEnd = r.xEnd;
    dest.header.xSpan = r.xEnd - r.xStart;
    if (r.xStep != 0) dest.header.xStep = r.xStep;
    dest.header.channels = r.channels;
    dest.header.labelCount = 0;
    dest.header.markerCount = 0;
    vurRemoveOverlayRefs(index);
    vurResetSlotView(dest, r.channels);
    dest.inUse = 1;
    dest.modified = 1;
    dest.saved = 0;
    dest.locked = 0;
    dest.xDomain = r.xDomain;
    vurCopyText(dest.comment, src.comment);
    vurCopyDateTime(dest, src);
    dest.generation = static_cast<WORD>(src.generation + 1);
    dest.xCursorsOn = dest.yCursorsOn = 0;
    vurUpdateRanges(dest, 1);
    // A source's view that does not fit the result (a longer or shorter axis)
    // gives way to the result's own ticks.
    if (!r.ticksOnly && !src.useDisplayed && src.last >= 0 && static_cast<DWORD>(src.last) < r.channels)
        vurCopyViewRange(dest, src);
    else
        vurCalcTicks(dest, 3);
    dest.path[0] = 0;
}

BOOL vurWriteRangeCopy(WORD s, WORD d, const SpcRange& range, const SpcResult& r) {
    const tagSPCSLOT& src = *vurSlot(s - 1);
    tagSPCSLOT& dest = *vurSlot(d - 1);
    if (!vurPrepareDest(dest, range.count)) return FALSE;
    std::memcpy(dest.values.data(), src.values.data() + range.first, range.count * sizeof(double));
    vurBuildResult(d, s, r);
    return TRUE;
}

void vurBuildResult(WORD d, WORD s, const SpcResult& r) {
    tagSPCSLOT& dest = *vurSlot(d - 1);
    vurResultSlotBasics(dest, d - 1, *vurSlot(s - 1), r);
    tbSetItem(TBTYPE_GRAPH, TBROLE_CURRENT, d);
    tbSetItem(TBTYPE_GRAPH, TBROLE_SRC, d);
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(d), TBPROP_GENERATION, dest.generation, 0);
    vurSetFilledItem(d, dest, 0);
    if (r.refresh) vurRefreshItem(d);
    const WORD next = vurNextWritableSlot(d);
    if (next != 0xFFFF) tbSetItem(TBTYPE_GRAPH, TBROLE_DEST, next);
    vurCopyExtendedProps(d, s, r.extras);
    if (r.secondSource) vurCopyExtendedProps(d, r.secondSource, r.extras);
    vurShowSlot(d - 1);
}

LRESULT vurStateAnswer(bool available) { return available ? HOSASTATE_ENABLED : HOSASTATE_DISABLED; }

LRESULT vurSourceStateAnswer(bool ordinaryOnly) {
    return vurStateAnswer(vurCheckSourceSlot(vurRoleSlot(TBROLE_SRC), true, ordinaryOnly));
}

bool vurIsStateQuery(const tagHOSACMD* command) { return command && (command->nFlags & HOSACMD_QUERYSTATE); }

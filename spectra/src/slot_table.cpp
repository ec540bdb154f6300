// The slot table: the active slot, the result slot, operand checks,
// channels and values, emptying, deleting and showing slots, and the image
// manager's texts of a slot.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "document.h"
#include "file_io.h"
#include "helpers.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylmath/zylmath.h"
#include "zylutil/messages.h"

namespace spectra_slot_table {

// Both buffers are shared by all calls: a returned text holds only until the next call of the same
// function.
char g_frameTitle[SPC_TITLE + 300];
char g_sizeText[64];

const char* sizeText(DWORD channels) {
    std::snprintf(g_sizeText, sizeof g_sizeText, "%u %s", static_cast<unsigned>(channels), vurLoadString(1005));
    return g_sizeText;
}

}  // namespace spectra_slot_table

bool vurTableExists() { return spectra::module().table != nullptr; }

WORD vurSlotCount() { return spectra::module().slotCount; }

tagSPCSLOT* vurSlot(WORD index) {
    auto* table = spectra::module().table;
    // An index past the end yields null, which is how the 0xFFFF of vurIndexOfNumber turns into
    // "no slot" for callers that test the pointer.
    return table && index < table->size() ? &(*table)[index] : nullptr;
}

WORD vurActiveIndex() {
    WORD number = tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT);
    // The image manager may report no current item or one beyond N; the first slot then counts as
    // active, so the preview slot never does.
    if (number == 0 || number > vurSlotCount()) number = 1;
    return static_cast<WORD>(number - 1);
}

tagSPCSLOT* vurActiveSlot() { return vurSlot(vurActiveIndex()); }

WORD vurIndexOfNumber(WORD number, WORD highest) {
    if (number == 0) return vurActiveIndex();
    return number <= highest ? static_cast<WORD>(number - 1) : 0xFFFF;
}

// Returns a slot number, not an index, or 0xFFFF if every slot is protected. The search wraps and
// tries `after` itself last: with N = 4 and after = 3 the order is 4, 1, 2, 3. Filled slots are
// not skipped; only protection counts.
WORD vurNextWritableSlot(WORD after) {
    const WORD n = vurSlotCount();
    if (n == 0) return 0xFFFF;
    WORD candidate = after;
    for (WORD tries = 0; tries < n; ++tries) {
        candidate = static_cast<WORD>(candidate >= n ? 1 : candidate + 1);
        if (tbGetList(TBTYPE_GRAPH, static_cast<BYTE>(candidate), TBPROP_PROTECTION, 0) <= 0) return candidate;
    }
    return 0xFFFF;
}

bool vurCheckSourceSlot(WORD number, bool unlockedOnly, bool ordinaryOnly) {
    DWORD locked = 0;
    // This read doubles as the test of the number: if it fails, the slot is refused whatever the
    // other conditions.
    if (!vurGetProp(number, SPCPROP_LOCKED, &locked)) return false;
    if (unlockedOnly && locked) return false;
    if (ordinaryOnly) {
        DWORD domain = 0;
        vurGetProp(number, SPCPROP_XDOMAIN, &domain);
        return domain == 0;
    }
    return true;
}

DWORD vurIsProtected(WORD number) {
    // The preview slot has no protection to look up. A failed read below also counts as
    // unprotected.
    if (number == vurSlotCount() + 1) return 0;
    DWORD value = 0;
    return vurGetProp(number, SPCPROP_PROTECTION, &value) ? value : 0;
}

bool vurCanOverlay(WORD indexA, WORD indexB) {
    const tagSPCSLOT* a = vurSlot(indexA);
    const tagSPCSLOT* b = vurSlot(indexB);
    if (!a || !b || indexA == indexB || !a->inUse || !b->inUse) return false;
    if (a->xDomain != b->xDomain) return false;
    // The whole list is searched for b before a free entry is accepted, because b may stand behind
    // a free one. Merging the loops would let the same slot be overlaid twice.
    for (const tagSPCOVERLAY& o : a->overlays)
        if (o.slotIndex == indexB) return false;
    for (const tagSPCOVERLAY& o : a->overlays)
        if (o.slotIndex < 0) return true;
    return false;
}

double vurChannelToX(const tagSPCHEADER& header, LONG channel) { return channel * header.xStep + header.xStart; }

LONG vurXToChannel(const tagSPCHEADER& header, double x) {
    // A header without a step cannot be divided by, so channel 0 is returned. Otherwise the result
    // is rounded but not limited to existing channels: start 100, step 0.5 and x = 103 give 6.
    if (header.xStep == 0) return 0;
    return matRoundD((x - header.xStart) / header.xStep);
}

BOOL vurGetValue(const tagSPCSLOT& slot, DWORD channel, double* out) {
    if (slot.values.empty()) {
        OutOfMemoryError();
        return FALSE;
    }
    // A channel past the end fails quietly, without the message shown for a slot that has no
    // values. In both cases *out is left untouched.
    if (channel >= slot.values.size()) return FALSE;
    *out = slot.values[channel];
    return TRUE;
}

// Needs at least one value, since values[0] is read even for a count of 0. Among equal minima the
// first index wins; index may be null.
double vurArrayMin(const double* values, DWORD count, DWORD* index) {
    DWORD at = 0;
    for (DWORD i = 1; i < count; ++i)
        if (values[i] < values[at]) at = i;
    if (index) *index = at;
    return values[at];
}

double vurArrayMax(const double* values, DWORD count, DWORD* index) {
    DWORD at = 0;
    for (DWORD i = 1; i < count; ++i)
        if (values[i] > values[at]) at = i;
    if (index) *index = at;
    return values[at];
}

// Follows the values from the start while they do not rise and stops at the first increase: 5, 3,
// 3, 4, 1 gives 3 at index 2, not the later 1. Equal values move the index on.
double vurLeadingMin(const double* values, DWORD count, DWORD* index) {
    DWORD at = 0;
    for (DWORD i = 1; i < count && values[i] <= values[at]; ++i) at = i;
    if (index) *index = at;
    return values[at];
}

// At equal distance the lower index wins: for target 2, the values 1 and 3 give index 0. The count
// must be at least 1.
double vurNearestValue(double target, const double* values, DWORD count, DWORD* index) {
    DWORD at = 0;
    for (DWORD i = 1; i < count; ++i)
        if (std::fabs(values[i] - target) < std::fabs(values[at] - target)) at = i;
    if (index) *index = at;
    return values[at];
}

// Empties the contents but leaves the view, the overlay entries and the lock as they are;
// vurResetSlotView handles the view and overlays.
void vurClearSlot(tagSPCSLOT& slot) {
    slot.values.clear();
    // clear() alone keeps the capacity, so shrink_to_fit is what asks for the memory to be given
    // back.
    slot.values.shrink_to_fit();
    slot.drawing.clear();
    slot.drawing.shrink_to_fit();
    slot.labels.clear();
    lisDestroy(slot.info);
    // The slot owns its information list. The handle is cleared so that a second emptying does not
    // pass on a destroyed list.
    slot.info = nullptr;
    slot.markers.clear();
    slot.markers.shrink_to_fit();
    slot.inUse = 0;
    slot.modified = 0;
    slot.comment[0] = 0;
    slot.path[0] = 0;
    slot.historyFlag = 1;
    slot.history.clear();
    // The zero year makes vurGetDateTimeText treat the stamp as absent.
    std::memset(slot.stamp, 0, sizeof slot.stamp);
    slot.header = tagSPCHEADER{};
}

void vurResetSlotView(tagSPCSLOT& slot, DWORD channels) {
    slot.first = 0;
    // 4096 channels give a view of 0 to 4095. With 0 channels last becomes -1, a range
    // vurAutoScaleY refuses.
    slot.last = static_cast<LONG>(channels) - 1;
    slot.count = channels;
    slot.logMode = 0;
    slot.currentOverlay = -1;
    slot.overlayEdit = 0;
    slot.useDisplayed = 0;
    slot.yFollowsView = 0;
    slot.history.clear();
    slot.historyFlag = 1;
    for (tagSPCOVERLAY& o : slot.overlays) o = tagSPCOVERLAY{};
}

void vurSetEmptyItem(WORD number) {
    static char empty[64];
    vurCopyText(empty, vurLoadString(1004));
    char size[64];
    // The size shown for an empty slot is fixed and does not depend on what it held before.
    std::snprintf(size, sizeof size, "4096 %s", vurLoadString(1005));
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(number), TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(empty), 0);
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(number), TBPROP_SIZETEXT, reinterpret_cast<DWORD_PTR>(size), 0);
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(number), TBPROP_ICON,
              reinterpret_cast<DWORD_PTR>(spectra::module().emptyIcon), 1);
}

void vurSetFilledItem(WORD number, const tagSPCSLOT& slot, DWORD modifiedFlag) {
    const BYTE item = static_cast<BYTE>(number);
    tbSetList(TBTYPE_GRAPH, item, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(slot.header.title), 0);
    tbSetList(TBTYPE_GRAPH, item, TBPROP_SIZETEXT,
              reinterpret_cast<DWORD_PTR>(spectra_slot_table::sizeText(slot.header.channels)), 0);
    tbSetList(TBTYPE_GRAPH, item, TBPROP_ICON, reinterpret_cast<DWORD_PTR>(spectra::module().resultIcon), 1);
    tbSetList(TBTYPE_GRAPH, item, TBPROP_FLAG, slot.modified, modifiedFlag);
    vurRefreshItem(number);
}

void vurRefreshItem(WORD number) { tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(number), TBPROP_REFRESH, 0, 1); }

// Does not look at protection; callers such as vurDeleteAllSlots must do so. An empty slot is left
// alone.
void vurDeleteSlot(WORD index) {
    tagSPCSLOT* slot = vurSlot(index);
    if (!slot || !slot->inUse) return;
    vurClearSlot(*slot);
    // Has to follow vurClearSlot, which blanks the whole header including the title.
    vurCopyText(slot->header.title, vurLoadString(1004));
    const WORD number = static_cast<WORD>(index + 1);
    vurSetEmptyItem(number);
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(number), TBPROP_PROTECTION, 0, 0);
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(number), TBPROP_FLAG, 0, 0);
    vurRefreshItem(number);
    // Only the active slot is on display, so only its deletion resets the commands, the overlay
    // list, the graph and the document.
    if (index == vurActiveIndex()) {
        vurEnableViewCommands(false);
        vurCheckViewCommands(nullptr);
        vurFillOverlayCombo(false);
        vurInvalidateGraph(16);
        vurResetDocument();
        vurRebindCursorInfo();
    }
    // Other slots may still overlay this one by its index, so their entries go even when the
    // deleted slot was not active.
    vurRemoveOverlayRefs(index);
}

void vurDeleteAllSlots(bool includeProtected) {
    // Runs from 1 to N, so the preview slot N + 1 is kept.
    for (WORD number = 1; number <= vurSlotCount(); ++number) {
        if (!includeProtected && vurIsProtected(number)) continue;
        vurDeleteSlot(static_cast<WORD>(number - 1));
    }
    // Needed here as well, because vurDeleteSlot rebinds only when it empties the active slot.
    vurRebindCursorInfo();
}

void vurShowSlot(WORD index) {
    tagSPCSLOT* slot = vurSlot(index);
    if (!slot) return;
    if (slot->inUse) {
        // The title shows the slot number, which is index + 1.
        vurSetDocumentTitle(vurFormatFrameTitle(slot->header.title, index + 1u), slot->path);
        vurEnableViewCommands(true);
        vurCheckViewCommands(slot);
        vurFillOverlayCombo(true);
    } else {
        vurResetDocument();
        vurCheckViewCommands(nullptr);
        vurEnableViewCommands(false);
        vurFillOverlayCombo(false);
    }
    vurInvalidateGraph(16);
    vurRebindCursorInfo();
}

const char* vurFormatFrameTitle(const char* title, DWORD number) {
    std::snprintf(spectra_slot_table::g_frameTitle, sizeof spectra_slot_table::g_frameTitle, "%s (%u), %s",
                  title ? title : "", static_cast<unsigned>(number), vurLoadString(1012));
    return spectra_slot_table::g_frameTitle;
}

void vurNewSpectrumInSlot(tagSPCSLOT& s, WORD index) {
    vurResetAfterRead(s, index);
    s.inUse = 1;
    s.modified = 1;
    s.saved = 0;
    // The ranges come before the ticks, since vurCalcTicks divides by yFullRange and widens the y
    // range set here. Flag 1 also stores the new data range in the header; the 3 below covers both
    // axes.
    vurUpdateRanges(s, 1);
    vurCalcTicks(s, 3);
}

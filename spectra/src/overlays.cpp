// The overlay entries of a slot: the current overlay, placing a spectrum
// into a position and freeing the entries of a spectrum that leaves.
#include "overlays.h"

#include "slots.h"

LONG vurCurrentOverlay(const tagSPCSLOT& slot) {
    const LONG c = slot.currentOverlay;
    // The range test runs before the array is read, so a currentOverlay outside 0..SPC_OVERLAYS-1
    // gives -1 and never indexes the entries.
    return c >= 0 && c < SPC_OVERLAYS && slot.overlays[c].slotIndex >= 0 ? c : -1;
}

bool vurOverlayAdjusting(const tagSPCSLOT& slot) { return slot.overlayEdit && vurCurrentOverlay(slot) >= 0; }

void vurPlaceOverlay(tagSPCSLOT& slot, DWORD position, LONG overlaid) {
    if (position >= SPC_OVERLAYS) return;
    tagSPCOVERLAY& e = slot.overlays[position];
    // The entry is reset first so that nothing of the position's former occupant reaches the two
    // calculations below, which need slotIndex already set.
    e = tagSPCOVERLAY{};
    e.slotIndex = overlaid;
    e.colour = static_cast<WORD>(position);
    vurCalcOverlayX(slot, position);
    vurCalcOverlayY(slot, position);
}

void vurRemoveOverlayRefs(WORD index) {
    bool activeLost = false;
    const WORD active = vurActiveIndex();
    // The index equal to the slot count is visited too, unlike in vurCanOverlayActive; indices
    // without a slot are skipped.
    for (WORD i = 0; i <= vurSlotCount(); ++i) {
        tagSPCSLOT* s = vurSlot(i);
        if (!s) continue;
        for (LONG e = 0; e < SPC_OVERLAYS; ++e) {
            if (s->overlays[e].slotIndex != index) continue;
            s->overlays[e] = tagSPCOVERLAY{};
            // Adjusting ends for the slot whichever of its entries is freed, even when the current
            // overlay is another one and stays current.
            s->overlayEdit = 0;
            if (s->currentOverlay == e) s->currentOverlay = -1;
            activeLost = activeLost || i == active;
        }
    }
    // The refresh waits until all slots are done, so it runs once at most.
    if (activeLost) {
        vurFillOverlayCombo(true);
        vurInvalidateGraph(16);
    }
}

bool vurCanOverlayActive() {
    const WORD active = vurActiveIndex();
    const tagSPCSLOT* a = vurSlot(active);
    if (!a || !a->inUse || vurIsProtected(active + 1)) return false;
    for (WORD i = 0; i < vurSlotCount(); ++i) {
        const tagSPCSLOT* s = vurSlot(i);
        if (i != active && s && s->inUse && s->xDomain == a->xDomain) return true;
    }
    return false;
}

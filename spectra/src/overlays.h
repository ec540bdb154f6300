#pragma once
// The overlays of a spectrum: up to seven other spectra drawn over its
// graph, each in the colour of its position (tagSPCOVERLAY in
// slot_types.h), the overlay dialog and the dialog that puts one spectrum
// into a chosen position.
#include <windows.h>

#include "slot_types.h"

// The slot's current overlay 0..6 when that position is occupied, else -1.
LONG vurCurrentOverlay(const tagSPCSLOT& slot);
// Whether the zoom commands act on the current overlay: the adjust mode is
// on and a current overlay 0..6 exists.
bool vurOverlayAdjusting(const tagSPCSLOT& slot);
// Puts the spectrum of slot index `overlaid` into position `position` of
// `slot` (offsets 0, scales 1, derived values computed).
void vurPlaceOverlay(tagSPCSLOT& slot, DWORD position, LONG overlaid);
// Frees every overlay entry naming `index` in every slot; refreshes the
// overlay box and the graph when the active spectrum lost one.
void vurRemoveOverlayRefs(WORD index);
// Whether the overlay dialog can run for the active spectrum: it is not
// write protected and another used spectrum has the same reciprocal flag.
bool vurCanOverlayActive();
// The overlay dialog 10015 for the active spectrum; IDOK or IDCANCEL.
INT_PTR vurRunOverlayDialog();
// The dialog 10024 that puts the spectrum of slot index `index` into a
// position of the active spectrum's overlays; IDOK or IDCANCEL.
INT_PTR vurOverlayAt(WORD index);

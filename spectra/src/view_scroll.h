#pragma once
// What the spectrum view's scroll bars do to the active slot: in the normal
// mode they pan the displayed channels and the y display range, in overlay
// adjust mode they move the current overlay. The steps are computed here;
// the view applies them and redraws.
#include <windows.h>

#include "slot_types.h"

// The new first displayed channel for a horizontal scroll code (SB_*),
// kept to 0 .. channels - displayed; -1 for SB_ENDSCROLL and unknown codes.
LONG vurScrollFirstChannel(const tagSPCSLOT& slot, UINT code, LONG track);

// The new vertical scroll bar position (page .. 1000; the stored position
// is 1000 minus it) for a vertical scroll code; -1 for SB_ENDSCROLL and
// unknown codes.
LONG vurScrollYPosition(const tagSPCSLOT& slot, UINT code, LONG track);

// Pans the y display range to the stored position `stored` (thousandths of
// the full range above the scroll origin), keeping its span. On a
// logarithmic y axis a range whose top would fall below the smallest
// positive value is refused. True when the range moved.
bool vurPanYRange(tagSPCSLOT& slot, LONG stored);

// Overlay adjust mode: the scroll range is 0 to 20000.
constexpr LONG kOverlayScrollRange = 20000;
// The current position of an overlay entry on each axis and the new one
// for a scroll code (-1: the code changes nothing). `overlaid` is the slot
// the entry shows.
LONG vurOverlayScrollX(const tagSPCOVERLAY& entry, const tagSPCSLOT& overlaid);
LONG vurOverlayScrollY(const tagSPCOVERLAY& entry, const tagSPCSLOT& overlaid);
LONG vurOverlayStepX(const tagSPCOVERLAY& entry, const tagSPCSLOT& overlaid, UINT code, LONG track);
LONG vurOverlayStepY(const tagSPCOVERLAY& entry, const tagSPCSLOT& overlaid, UINT code, LONG track);
// Moves the entry to a scroll position.
void vurMoveOverlayX(tagSPCOVERLAY& entry, const tagSPCSLOT& overlaid, LONG position);
void vurMoveOverlayY(tagSPCOVERLAY& entry, const tagSPCSLOT& overlaid, LONG position);

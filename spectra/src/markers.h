#pragma once
// Energy positions and factor markers (tagSPCMARKER in slot_types.h):
// kept sorted by channel, at least 5 channels apart, each factor one of
// the series 2, 5, 10, 20, ... 1000000000.
#include <windows.h>

#include "slot_types.h"

#define SPCMARKER_MIN_DISTANCE 5

// The factor series: 27 values from 2 to 1000000000.
const double* vurFactorSeries(DWORD* count);
// A typed factor snapped to the series against the previous one.
double vurSnapFactor(double typed, double previous);
// Sorts the markers by channel (stable).
void vurSortMarkers(tagSPCSLOT& slot);
// The free channel at or right (left) of `channel`, skipping marker
// `skip`; `fallback` when it leaves the displayed channels (-1 when a
// marker was in the way and the fallback is the start).
LONG vurFreeChannelRight(const tagSPCSLOT& slot, LONG channel, LONG skip, LONG fallback);
LONG vurFreeChannelLeft(const tagSPCSLOT& slot, LONG channel, LONG skip, LONG fallback);
// Replaces the target's markers by the source's that lie in the target's x
// range, on the target's channels; a source without markers changes nothing.
void vurCopyMarkers(tagSPCSLOT& target, const tagSPCSLOT& source);
// The channel where the next new marker goes; kept between the commands.
LONG& vurEnergyChannel();
// The product of the factors of the markers above the first displayed
// channel up to `channel`; 1.0 without markers.
double vurMarkerFactorAt(const tagSPCSLOT& slot, LONG channel);

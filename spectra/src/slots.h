#pragma once
// The slot table (numbers 1 to N + 1, N + 1 the preview slot; 0 the active
// slot in exported functions; index = number - 1 inside the module) and
// everything derived from a slot: ranges, ticks, graph coordinates,
// emptying and showing, the image manager's texts.
#include <windows.h>

#include "slot_types.h"

// ---- the table
bool vurTableExists();
WORD vurSlotCount();                    // N
tagSPCSLOT* vurSlot(WORD index);        // by index 0 .. N; null outside
WORD vurActiveIndex();
tagSPCSLOT* vurActiveSlot();
// A number of an exported function (0 the active slot) as an index;
// 0xFFFF when it lies above `highest` (N or N + 1).
WORD vurIndexOfNumber(WORD number, WORD highest);
WORD vurNextWritableSlot(WORD after);
bool vurCheckSourceSlot(WORD number, bool unlockedOnly, bool ordinaryOnly);
DWORD vurIsProtected(WORD number);
bool vurCanOverlay(WORD indexA, WORD indexB);

// ---- channels, values
double vurChannelToX(const tagSPCHEADER& header, LONG channel);
LONG vurXToChannel(const tagSPCHEADER& header, double x);
BOOL vurGetValue(const tagSPCSLOT& slot, DWORD channel, double* out);
double vurArrayMin(const double* values, DWORD count, DWORD* index);
double vurArrayMax(const double* values, DWORD count, DWORD* index);
double vurLeadingMin(const double* values, DWORD count, DWORD* index);
double vurNearestValue(double target, const double* values, DWORD count, DWORD* index);

// ---- emptying, deleting, showing
void vurClearSlot(tagSPCSLOT& slot);
void vurResetSlotView(tagSPCSLOT& slot, DWORD channels);
void vurDeleteSlot(WORD index);
void vurDeleteAllSlots(bool includeProtected);
void vurShowSlot(WORD index);
// A slot whose header and values were just filled becomes a new spectrum:
// others' overlays of it removed, its view reset, in use and modified, not
// saved, not locked, ranges and ticks computed.
void vurNewSpectrumInSlot(tagSPCSLOT& slot, WORD index);
const char* vurFormatFrameTitle(const char* title, DWORD number);

// ---- derived state
// A computed coordinate as a whole number: truncated, kept to the LONG
// range, 0 for what is not finite.
LONG vurTruncate(double v);
BOOL vurUpdateRanges(tagSPCSLOT& slot, DWORD flags);
void vurCalcTicks(tagSPCSLOT& slot, DWORD flags);
double vurTickDistance(double span);
void vurCopyViewRange(tagSPCSLOT& target, const tagSPCSLOT& source);
void vurEnableViewCommands(bool enable);
void vurCheckViewCommands(tagSPCSLOT* slot);
void vurFillOverlayCombo(bool fill);
void vurCalcOverlayX(tagSPCSLOT& slot, DWORD entry);
void vurCalcOverlayY(tagSPCSLOT& slot, DWORD entry);
void vurAutoScaleY(tagSPCSLOT* slot);

// ---- graph coordinates (the plot spans 0 to 10000 on each axis)
double vurXUnitsPerChannel(const tagSPCSLOT& slot);
double vurYUnitsPerValue(const tagSPCSLOT& slot);
LONG vurChannelToLogX(const tagSPCSLOT& slot, LONG channel, double unitsPerChannel);
LONG vurLogXToChannel(const tagSPCSLOT& slot, LONG x, double unitsPerChannel);
LONG vurValueToLogY(double value, const tagSPCSLOT& slot, double unitsPerDecade);
double vurLogYToValue(LONG y, const tagSPCSLOT& slot, double unitsPerDecade);
bool vurChannelToLogY(LONG yOffset, DWORD channel, const tagSPCSLOT& slot, LONG* y, double unitsPerDecade,
                      double factor);

// ---- texts, confirmations, window
void vurGetDateTimeText(WORD number, char* out, DWORD size, DWORD part);
bool vurConfirmDelete(WORD index);
bool vurConfirmCopy(WORD index);
void vurActivateFrame();
void vurShowFrame();

// ---- the image manager's item of a slot
void vurSetEmptyItem(WORD number);
// Title, size text, icon 2001 (flag 1), modified (flag as given), refresh.
void vurSetFilledItem(WORD number, const tagSPCSLOT& slot, DWORD modifiedFlag);
void vurRefreshItem(WORD number);

// ---- labels, markers and overlays
#include "labels.h"
#include "markers.h"
#include "overlays.h"

// ---- the window
// Redraws the graph: 16 all, 1 x strip and plot, 2 y strip and plot, else the plot.
BOOL vurInvalidateGraph(WORD what);
void vurRebindCursorInfo();

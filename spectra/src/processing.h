#pragma once
// What every processing command shares: the operands from the image
// manager's graph roles and their checks, the channels a command takes from
// its source, the result slot built from a source, and the answer a
// handler gives to the host's state query.
#include <windows.h>

#include "slot_types.h"

struct tagHOSACMD;

// The channels a command takes from its source: the displayed ones when
// its use-displayed-range flag is set, else all; with the x values of the
// first and last of them.
struct SpcRange {
    DWORD first;
    DWORD count;
    double x0;
    double x1;
};
SpcRange vurOperandRange(const tagSPCSLOT& source);

// The slot number of a graph role (1 Src, 2 Src 2, 3 Dest, 4 current), or 0
// when the role names no slot of the table (1 to N).
WORD vurRoleSlot(WORD role);

// The checks of a one-source command in their usual order: Src filled and
// unlocked (and of x domain 0 with `ordinary`), else false without a
// message; a write-protected Dest shows the image manager's warning;
// Src = Dest shows message 3008. `equalFirst` makes the equality check come
// before the protection check. Fills src and dest with their numbers.
bool vurCheckOneSource(bool ordinary, WORD& src, WORD& dest, bool equalFirst = false);
// The same checks on given slot numbers (1 to N; others fail silently).
bool vurCheckOperands(WORD src, WORD dest, bool ordinary, bool equalFirst = false);

// Empties a slot and gives it `count` zero-filled values; false (the
// out-of-memory message shown) when there is no memory.
bool vurPrepareDest(tagSPCSLOT& dest, DWORD count);

// How a result takes its axis and its view, and what it gets of its sources.
struct SpcResult {
    double xStart = 0;
    double xEnd = 0;
    double xStep = 0;        // 0 keeps the source's
    DWORD channels = 0;
    DWORD xDomain = 0;
    bool ticksOnly = false;  // the view from vurCalcTicks(3) even when the source shows all
    BYTE extras = 7;         // bits of vurCopyExtendedProps for each source (1 labels, 2 info, 4 history)
    bool refresh = false;    // the dialog commands also refresh the item (property 120)
    WORD secondSource = 0;   // the two-source commands' Src 2 (its extras follow Src's)
};

// The result of a command that keeps the x axis of its source's range.
SpcResult vurRangeResult(const tagSPCSLOT& source, const SpcRange& range);

// The slot fields of a new result (values already in place): the source's
// header with the result's axis, no labels or markers, a fresh view, in
// use and modified, the source's comment, dates and generation + 1, ranges
// and ticks (or the source's view), no path. `index` is Dest's index.
void vurResultSlotBasics(tagSPCSLOT& dest, WORD index, const tagSPCSLOT& source, const SpcResult& result);

// Builds the result slot in Dest (values already in place) from the
// source's header and the axis, makes it the current graph and the Src,
// moves Dest on to the next writable slot and shows the result.
void vurBuildResult(WORD dest, WORD source, const SpcResult& result);

// Dest receives a copy of the values of the source's range and becomes the
// result `result` (its axis set by the caller).
BOOL vurWriteRangeCopy(WORD source, WORD dest, const SpcRange& range, const SpcResult& result);

// A zylmath code other than 0: message 3009 with its text; Dest emptied.
bool vurMathFailed(WORD code, tagSPCSLOT& dest);

// The answer to a state query: 1 available, 2 not.
LRESULT vurStateAnswer(bool available);
// The state answer of a command that works on the Src spectrum alone:
// available while Src holds an unlocked spectrum (an ordinary one when
// `ordinaryOnly`).
LRESULT vurSourceStateAnswer(bool ordinaryOnly);
bool vurIsStateQuery(const tagHOSACMD* command);

#pragma once
// The labels of a spectrum (tagSPCLABEL in slot_types.h): adding, reading
// and deleting them for other modules and macros, copying them between
// spectra, and the label dialog of the spectrum window. Slot numbers count
// from 1, 0 meaning the active spectrum; the functions answer 0 for an
// invalid slot, index, position or channel and change nothing then.
#include <windows.h>

#include <vector>

#include "slot_types.h"

// Flags of vurGetLabelDataEx and vurAddLabelEx.
#define SPCLABELEX_ABSOLUTE 0x01
#define SPCLABELEX_CENTRED 0x02
#define SPCLABELEX_LINE 0x04
#define SPCLABELEX_ARROW 0x08

// Limits of an absolute label's place, logical units.
#define SPCLABEL_MIN_X (-2000)
#define SPCLABEL_MAX_X 10500
#define SPCLABEL_MIN_Y (-1500)
#define SPCLABEL_MAX_Y 11000

// The smallest id from 1 upward that no label uses.
DWORD vurNextLabelID(const std::vector<tagSPCLABEL>& labels);
// Appends the source's labels that the target does not have yet and that
// fit the target's x range; each gets the target's next free id.
void vurCopyLabels(tagSPCSLOT& target, const tagSPCSLOT& source);
// Whether the labels of `source` may be copied to `target` (both used, the
// source has labels, equal x and y units ignoring case, target writable).
bool vurCanCopyLabels(const tagSPCSLOT& target, const tagSPCSLOT& source);
// Appends a label to a slot: the next free id, the header count kept.
DWORD vurAppendLabel(tagSPCSLOT& slot, tagSPCLABEL label);
// Removes all labels of a slot.
void vurClearLabels(tagSPCSLOT& slot);

// The label dialog (templates 10001 new, 10002 edit) on the slot's label
// `current` (index); IDOK or IDCANCEL.
INT_PTR vurRunLabelDialog(tagSPCSLOT& slot, WORD dialogId, LONG current);

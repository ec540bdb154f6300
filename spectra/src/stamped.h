#pragma once
// What the two forms of the stamped file share.
#include <windows.h>

#include "slot_types.h"

class CFile;

namespace spectra_stamped {

// Empty microscope texts become module strings 1300, 1310, 1320.
void defaultMicroTexts(BYTE* micro);
// Energy-filter numbers at 360 and 384 below 1e-10 become 293.0 and 0.025.
void defaultEftemNumbers(BYTE* eftem);
// Units and further texts from module strings 1200 to 1203, the time text
// from the file's modification time.
void stampedTexts(tagSPCSLOT& slot, CFile& file);
// The energy-filter, microscope and stage buffers into the slot's list.
bool storeThreeBlocks(tagSPCSLOT& slot);

}  // namespace spectra_stamped

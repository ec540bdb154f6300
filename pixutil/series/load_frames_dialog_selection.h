#pragma once
// What the "Load Frames" dialog decides from its mode mask, its range fields
// and the frames' sizes: the modes it offers and starts in, the frames a
// range chooses, and the size line of the chosen frames.
#include <windows.h>
#include <zylbase/multi_files.h>

#include <string>
#include <vector>

namespace pixutil {

// The selection modes, in the order of the mode box's texts.
enum LoadFramesMode : DWORD { kLoadSingle = 0, kLoadAll = 1, kLoadList = 2, kLoadRange = 3 };

// The modes a mode mask offers: only Single with bit 0; otherwise All, List
// and Range for bits 1, 2 and 3 (all three when none is set).
std::vector<DWORD> offeredLoadModes(DWORD mask);
// The mode the dialog starts in: the one bits 4 to 7 force (when it is
// offered), else the saved mode when it is offered, else the first offered.
DWORD initialLoadMode(DWORD mask, DWORD saved, const std::vector<DWORD>& offered);

// Marks the frames of a range (numbers counted from 1) chosen: first,
// first + step ... up to last; only first when step is 0 or first equals
// last. Frames beyond the marks are left out.
void chooseFrameRange(std::vector<BYTE>& chosen, DWORD first, DWORD step, DWORD last);

// The memory a frame takes when loaded: one byte a pixel below 16 bits per
// pixel, else bits / 8.
ULONGLONG loadedFrameBytes(const tagMUTLDIMENSIONINFO& frame);
// "n/m Frames (size)" with the size in bytes, or in MB from 1 000 000 bytes.
std::string chosenFramesText(DWORD chosenCount, DWORD pageCount, ULONGLONG bytes);
// Whether the chosen frames agree in width, height and bits per pixel.
bool chosenFramesAgree(const std::vector<BYTE>& chosen, const tagMUTLDIMENSIONINFO* frames);

}  // namespace pixutil

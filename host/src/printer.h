#pragma once
// The host's printer selection (words 1 to 3 of the start record). There is
// one printer, the stand-in printer that writes PDF files; the selection
// holds its device names and the paper it prints on.
#include <windows.h>

#include <string>

namespace host {

// Word 1. Code 1 selects the printer of the device names `devNames` (a
// global memory block with a DEVNAMES record) when it names the one
// printer; the host then owns the block. Answers the selected device names
// (the host's block: the caller must not free it); null for another code.
void* selectDevNames(int code, void* devNames);

// Word 2. Selector 1: the paper orientation (DMORIENT_*); 2: the paper size
// (DMPAPER_*); 0 for any other selector.
DWORD printerQuery(DWORD selector);

// Word 3. Selects the printer when none is selected yet, unless
// `noDefault` is set.
void updatePrinterSelection(BOOL noDefault);

// The selected printer and its paper, for people.
std::string printerDescription();

// Frees the selection (at exit).
void releasePrinterSelection();

}  // namespace host

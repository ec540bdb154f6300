#pragma once
// Records made for spectra of the spectrum module: the exports it calls
// and the title of the spectrum being inserted.
#include <string>

#include "hosa/records.h"

extern "C" {

// Opens the record-entry dialog of the active archive window for a
// spectrum (0: the image manager's active graph item): 0 when the dialog
// ran, -1 when the spectrum module is not loaded, the item is no spectrum
// or no archive window is active.
int dbInsertSpectrumRecord(int spectrum);
// The spectrum being inserted, 0 while none is.
int dbGetInsertionSpectrum(void);

}  // extern "C"

// The title of the spectrum being inserted as a record name: asked of the
// spectrum module, else of the image manager; empty while no spectrum is
// being inserted or neither gives a title.
std::string arcInsertionSpectrumTitle();

// Command 3477: a new record through the record-entry dialog of the active
// archive window (for the spectrum being inserted, if any).
LRESULT CALLBACK arcCmdInsertRecordEntry(tagHOSACMD* command);

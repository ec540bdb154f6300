#pragma once
// Save Text Defaults (1612): the font, alignment, line and fill of the
// selected text become what new texts get (profile section "Report").
#include <hosa/records.h>

// Enabled while an open, writable report shows a selection whose first
// component is a text, and the page may be edited (the edit flag, or edit
// switches that are not locked).
LRESULT repSaveTextDefaultsState();
// Stores the first selected text's attributes; 1, also when the first
// selected component is no text (then nothing is stored).
LRESULT repSaveTextDefaults();
LRESULT CALLBACK repOnSaveTextDefaults(tagHOSACMD* command);

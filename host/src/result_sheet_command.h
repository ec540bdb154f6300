#pragma once
// Measure > Place Result Sheet: the image utility library's result sheet
// placing ("pixutil", bound by name) on the active table window: the sheet
// goes to the bottom fifth of the window area, full width, and shows.
// Greyed while the active document is no table.

namespace host {

// Binds the library's functions; false when one is missing (the command
// then stays greyed).
bool loadResultSheetCommand();
// Registers the command with the plug-in host interface.
void registerResultSheetCommand();

}  // namespace host

#pragma once
// Image > Stack > Z Positions: the "Define Z-Positions" dialog of the
// image utility library ("pixutil", bound by name) on the stack in Src
// (else the displayed image), which gives every frame its Z position
// (offset + index × spacing) and the stack its Z unit. Greyed while there
// is no image.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadZPositionsCommand();
// Registers the command with the plug-in host interface.
void registerZPositionsCommand();

}  // namespace host

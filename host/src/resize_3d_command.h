#pragma once
// Image > Stack > Resize 3D: the image utility library's resize of the
// stack in Src (else the displayed one) along X, Y and Z into Dest (a free
// buffer when Dest is unset or is Src), shown when done, through the "Resize"
// dialog, which starts from the settings last confirmed. Greyed while Src holds
// no stack.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadResize3DCommand();
// Registers the command with the plug-in host interface.
void registerResize3DCommand();

}  // namespace host

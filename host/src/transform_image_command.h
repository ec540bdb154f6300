#pragma once
// Image > Transform Image: the image utility library's "Transform Image"
// dialog ("pixutil", bound by name) on the image of the focused view, which
// is both source and destination; the Source 2 operand, when set, is the
// dialog's reference for blending and blinking. Greyed while no image is
// displayed.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadTransformImageCommand();
// Registers the command with the plug-in host interface.
void registerTransformImageCommand();

}  // namespace host

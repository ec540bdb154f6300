#pragma once
// Help > Curve Editor Test: the image utility library's curve control test
// dialog ("pixutil", bound by name), one curve to drag, reset and load or
// save. Needs no image.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadCurveEditorTestCommand();
// Registers the command with the plug-in host interface.
void registerCurveEditorTestCommand();

}  // namespace host

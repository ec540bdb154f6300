#pragma once
// Image > Adjust > Curves: the image utility library's curves adjustment
// ("pixutil", bound by name) on the image of the focused view, which is
// source and destination. The dialog previews in the image's own view;
// OK keeps the image and stores the curves as the default settings,
// "E&xecute" also applies them to the image. Greyed while no image is
// displayed.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadAdjustCurvesCommand();
// Registers the command with the plug-in host interface.
void registerAdjustCurvesCommand();

}  // namespace host

#pragma once
// Image > Resize and Image > Zoom Image: the image utility library's
// resizing of the displayed image in its own buffer ("pixutil", bound by
// name). Resize asks in the "Resize" dialog (factors or size, interpolation,
// kept X/Y ratio; the choice is kept in the profile) and resamples the image
// with a scaled calibration; Zoom Image asks in the "Zoom image" dialog and
// resizes through the imaging kit. Both greyed while no image is displayed.

namespace host {

// Binds the library's functions; false when one is missing (the commands
// then stay greyed).
bool loadResizeCommands();
// Registers the commands with the plug-in host interface.
void registerResizeCommands();

}  // namespace host

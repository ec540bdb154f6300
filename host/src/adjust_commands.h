#pragma once
// Image > Adjust > Curves; Hue, Saturation, Intensity; Gamma, Brightness,
// Contrast; Red, Green, Blue: the image utility library's adjustments
// ("pixutil", bound by name) on the image of the focused view, which is
// both source and destination, without a mask. The dialog starts from the
// default settings and previews in the image's own view; OK and "Execute"
// leave the adjusted image in the buffer (and the chosen settings as the
// default), Cancel leaves it as it was. Each is greyed while no image is
// displayed.

namespace host {

// Binds the library's functions; false when one is missing (its command
// then stays greyed).
bool loadAdjustCommands();
// Registers the commands with the plug-in host interface.
void registerAdjustCommands();

}  // namespace host

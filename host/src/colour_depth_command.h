#pragma once
// Image > Change Color Depth: the image utility library's colour depth
// dialog ("pixutil", bound by name) on the image of the focused view. The
// displayed buffer is both source and destination; the dialog previews in a
// window of its own while the image window is minimised, and OK leaves the
// converted image in the buffer. Greyed while no image is displayed.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadColourDepthCommand();
// Registers the command with the plug-in host interface.
void registerColourDepthCommand();

}  // namespace host

#pragma once
// Image > Geometry > Copy Fitted to View and Copy Fitted to Clipboard: a
// resampled copy of the displayed image (bilinear, palette images by their
// nearest pixels) as large as fits the focused view whole. The first shows
// the copy in an image buffer of its own, the second puts it on the
// clipboard as a DIB, the displayed image left as it was. Both greyed while
// no image is displayed.

namespace host {

// Binds the image utility library's functions; false when one is missing
// (the commands then stay greyed).
bool loadFitCommands();
// Registers the commands with the plug-in host interface.
void registerFitCommands();

}  // namespace host

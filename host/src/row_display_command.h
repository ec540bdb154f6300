#pragma once
// Image > Row Display: the displayed image shown row by row in a row
// display window of the image utility library ("pixutil", bound by name),
// as a slow scanning source would fill it. The window is opened at the
// image's size with its kind, lookup table and, for 16-bit images, its
// display map, titled with the image's name; every row is read from the
// imaging engine and painted at once. The window stays open. Greyed while
// no image of one, two or three bytes a pixel is displayed.

namespace host {

// Binds the library's row display functions; false when one is missing
// (the command then stays greyed).
bool loadRowDisplayCommand();
// Registers the command with the plug-in host interface.
void registerRowDisplayCommand();

}  // namespace host

#pragma once
// Measure > Ellipse Fit: points clicked on the displayed image, each marked
// as it comes, and the least-squares ellipse through them drawn into the
// image's overlay (the image utility library's fit). The left button takes
// a point; any other button or Escape ends the input. Greyed while no image
// is displayed.

namespace host {

// Binds the image utility library's function; false when it is missing
// (the command then stays greyed).
bool loadEllipseFitCommand();
// Registers the command with the plug-in host interface.
void registerEllipseFitCommand();

}  // namespace host

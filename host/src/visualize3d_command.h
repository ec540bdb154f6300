#pragma once
// Image > Stack > Visualize 3D: the "Visualize 3D Image" sheet of the image
// utility library ("pixutil", bound by name) over the stack in Src (and
// Src 2 beside it when it has the same geometry): projections and slices
// shown in the viewport grid; OK copies the view into Dest (and the second
// one into the first empty buffer). Greyed while Src holds no image.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadVisualize3DCommand();
// Registers the command with the plug-in host interface.
void registerVisualize3DCommand();

}  // namespace host

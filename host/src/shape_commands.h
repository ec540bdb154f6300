#pragma once
// Image > Add Particles, Fill Shape, Crop to Shape and Shape Mask: the
// image utility library's particle dialog and shape functions ("pixutil",
// bound by name) on the image of the focused view. The shape is the
// displayed image's own particles: Add Particles draws them, Fill Shape
// paints them with a colour picked live, Crop to Shape copies their
// rectangle into the first free image buffer with a background colour
// picked live round them, Shape Mask makes their binary mask there. Greyed
// while no image is displayed (the last three also while it has no
// particles).

namespace host {

// Binds the library's functions and takes a shape handle; false when a
// function is missing (the commands then stay greyed).
bool loadShapeCommands();
// Registers the commands with the plug-in host interface.
void registerShapeCommands();
// Gives the shape handle back.
void unloadShapeCommands();

}  // namespace host

#pragma once
// Process > Gaussian Blur: the image utility library's Gaussian blur
// dialog ("pixutil", bound by name) on the image of the focused view, which
// is both source and destination: the dialog previews the blur within a
// rectangle on a copy, OK keeps the parameters, Execute blurs the image.
// Greyed while no image is displayed.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadGaussianBlurCommand();
// Registers the command with the plug-in host interface.
void registerGaussianBlurCommand();

}  // namespace host

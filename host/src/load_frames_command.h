#pragma once
// Image > Load Multi Frame Image: the user picks a multi-frame file (a
// multi-page TIFF, an animated GIF, an image stack) and its frames in the
// "Load Frames" dialog, and the chosen frames come into the first free image
// buffer as one stack, which is then shown. Greyed while no buffer is free.

namespace host {

// Binds the image utility library's function; false when it is missing
// (the command then stays greyed).
bool loadLoadFramesCommand();
// Registers the command with the plug-in host interface.
void registerLoadFramesCommand();

}  // namespace host

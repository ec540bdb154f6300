#pragma once
// Process > Remove Spikes: the image utility library's spike removal
// ("pixutil", bound by name) on the image of the focused view, which is
// source and destination. The dialog previews a rectangle of the image;
// OK removes spikes and overflows from the image with the parameters it
// left, Execute has removed them already, Cancel leaves the image alone.
// Greyed while no image is displayed.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadRemoveSpikesCommand();
// Registers the command with the plug-in host interface.
void registerRemoveSpikesCommand();

}  // namespace host

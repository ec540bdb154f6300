#pragma once
// Image > Save Sequence: the image manager's selected images in their
// order, or (with fewer than two selected) the frames of the stack in Src,
// written as one image sequence (animated GIF, AVI movie, multi-page TIFF
// or TIFF series) through the image utility library's multi-file handler
// ("pixutil", bound by name): its save-sequence dialog chooses the file and
// the settings, the frames are appended one by one ("Frame n/m" in the
// status bar) and a failure is reported when the file is closed. Greyed
// while there is nothing to write.

namespace host {

// Binds the library's functions; false when one is missing (the command
// then stays greyed).
bool loadSaveSequenceCommand();
// Registers the command with the plug-in host interface.
void registerSaveSequenceCommand();

}  // namespace host

#pragma once
// Image > New Image, Edit Palette, Select Colour and Load Palette: the image
// utility library's ("pixutil", bound by name) New Image dialog (the new
// image goes to the first free buffer and is displayed; the displayed image
// is the source whose properties it may copy), its palette editor and
// colour selection on the displayed image, and its palette file loading
// into the displayed palette or grey image.

namespace host {

// Binds the library's functions; false when one is missing (its command
// then stays greyed).
bool loadPaletteCommands();
// Registers the commands with the plug-in host interface.
void registerPaletteCommands();

}  // namespace host

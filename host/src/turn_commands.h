#pragma once
// Image > Rotate..., Shear... and Mirror/Rotate...: the image utility
// library's rotation and shear dialogs (previewed in a window of their own)
// and its Mirror/Rotate dialog (previewed in the view) on the image of the
// focused view, which is both source and destination. Greyed while no
// image is displayed.

namespace host {

// Binds the library's functions; false when one is missing (the commands
// then stay greyed).
bool loadTurnCommands();
// Registers the commands with the plug-in host interface.
void registerTurnCommands();

}  // namespace host

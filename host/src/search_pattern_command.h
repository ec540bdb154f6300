#pragma once
// Image > Alignment > Search Pattern: the pattern in a region of Src
// searched in a region of Src 2 (Src itself when Src 2 holds no image)
// through the image utility library ("pixutil", bound by name). The
// "Search Pattern Options" dialog edits the options and draws the regions;
// after OK the matches are drawn into Src 2's overlay, the best one is told
// in the status bar, and a verification image goes into Dest (the first
// free buffer when Dest is unset or a source). The options stay for the
// next search while the workbench runs. Greyed without an image in Src.

namespace host {

// Binds the library's functions; false when one is missing (the command
// then stays greyed).
bool loadSearchPatternCommand();
// Registers the command with the plug-in host interface.
void registerSearchPatternCommand();

}  // namespace host

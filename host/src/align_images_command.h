#pragma once
// Image > Alignment > Align Images: the image utility library's "Align
// Images" dialog ("pixutil", bound by name) aligns Src to Src 2; OK puts
// the result into Dest, or into the first free buffer when Dest is not set
// or is a source, and shows it. Src is the source operand (else the
// displayed image). The choices of the dialog stay for the next run while
// the workbench runs. Greyed until Src and Src 2 hold two different images.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadAlignImagesCommand();
// Registers the command with the plug-in host interface.
void registerAlignImagesCommand();

}  // namespace host

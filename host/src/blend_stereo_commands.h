#pragma once
// Image > Stack > Blend, Blend Series, Stereo Image and Shake Stereo: the
// image utility library's blending dialogs and stereo images ("pixutil",
// bound by name) on the image manager's operands. Src is the source
// operand (else the displayed image), Src 2 the second source; the result
// goes into Dest, or into the first free buffer when Dest is not set or is
// a source. Blend Series fills consecutive buffers from there. Stereo Image
// puts Src in red and Src 2 in green; Shake Stereo plays the displayed (or
// Src) stereo image until Escape. Each is greyed while its images do not
// fit.

namespace host {

// Binds the library's functions; false when one is missing (the commands
// then stay greyed).
bool loadBlendStereoCommands();
// Registers the commands with the plug-in host interface.
void registerBlendStereoCommands();

}  // namespace host

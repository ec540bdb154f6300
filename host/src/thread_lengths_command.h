#pragma once
// Measure > Fibre Thread Lengths: the lengths of the dark threads that cross
// a bright fibre running down the displayed 8-bit grey image, written with
// the fibre's edges and the traced threads into the image's overlay (the
// image utility library's measurement). Called as a macro function it takes
// up to three arguments: the valley width in rows (10), the sensitivity
// (1.0; a text such as "0.8" or a whole number) and whether every tracing
// step is shown at once (0). Greyed while no image is displayed.

namespace host {

// Binds the image utility library's function; false when it is missing
// (the command then stays greyed).
bool loadThreadLengthsCommand();
// Registers the command with the plug-in host interface.
void registerThreadLengthsCommand();

}  // namespace host

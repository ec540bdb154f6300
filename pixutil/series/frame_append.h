#pragma once
// Appending a loaded image to an image stack as its new last frame.
#include <windows.h>

namespace pixutil {

// Whether two images can be frames of one stack: the same size and kind,
// and for palette images the same colour table (a stack has one).
bool canBeFramesOfOneStack(WORD image, WORD stack);

// Appends `image` to `stack` as its new last frame, which becomes current,
// with the Z position the image's file gave it. Everything that can refuse
// comes before the frame is added, so a refusal leaves the stack as it was.
bool appendImageAsFrame(WORD image, WORD stack);

}  // namespace pixutil

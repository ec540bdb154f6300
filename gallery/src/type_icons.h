#pragma once
// The icons of the image types that the buffer list shows beside a buffer:
// a tile in the type's colour with its short name; the empty buffer's tile
// is hatched. Made once and kept until the library ends.
#include <windows.h>

namespace zylgal {

// The icon of an engine image type; the system's question mark for a type
// the engine does not have.
HICON imageTypeIcon(int type);
// Destroys the icons made so far (the display changed, the library ends).
void releaseTypeIcons();

}  // namespace zylgal

#pragma once
// Functions of other libraries that the core calls only when they are
// there: each is looked up by name in its library at the call, and the
// call does nothing (or answers 0) when the library or function is absent.
#include <windows.h>

namespace zylmain {

// The viewport library: the main frame moved.
void notifyViewportsMoved();

}  // namespace zylmain

namespace zylmain {

// The image manager: the number of items of a type (1 image buffers,
// 2 graphs); 0 without the image manager.
WORD imageManagerItemCount(WORD type);

}  // namespace zylmain

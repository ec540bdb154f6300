// The frame append of the handle interface under a C name, for libraries
// that bind the movie writer by name (C++ overloads cannot be).
#include "amv_library.h"

#include <avimaker/avimaker.h>

extern "C" int aviAppendDIB(int handle, HGLOBAL dib) { return aviAppend(handle, dib); }

#pragma once
// The operand buffers of image operations: where results go.
#include <windows.h>

extern "C" {

// The destination buffer of image operations (1 until set).
WORD opGetDest(void);
// Sets it; the previous one.
WORD opSetDest(WORD buffer);

}  // extern "C"

#pragma once
// The worker threads the engine's heavy pixel loops spread their rows over.
#include "kpx/types.h"

extern "C" {

// At most `threads` threads a call from now on (1: every loop on the calling
// thread; 0: as many as the machine has, at most eight). Returns the
// previous limit (0 for the machine's), or -1 for a negative count.
int kpxSetThreadLimit(int threads);

}  // extern "C"

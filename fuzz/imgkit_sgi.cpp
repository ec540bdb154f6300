// The imaging kit's reader of SGI.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\x01\xda", 0)

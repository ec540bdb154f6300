// The imaging kit's reader of X window dumps.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\x00\x00\x00\x07", 4)

// The imaging kit's reader of PICT.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\x00\x11\x02\xff", 522)

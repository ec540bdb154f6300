// The imaging kit's reader of Sun raster.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\x59\xa6\x6a\x95", 0)

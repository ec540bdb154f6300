// The imaging kit's reader of TIFF (libtiff).
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("II*\x00", 0)

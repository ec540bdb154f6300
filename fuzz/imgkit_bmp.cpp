// The imaging kit's reader of BMP.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("BM", 0)

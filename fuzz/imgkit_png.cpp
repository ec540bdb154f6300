// The imaging kit's reader of PNG (libpng).
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\x89PNG\r\n\x1a\n", 0)

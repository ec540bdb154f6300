// The imaging kit's reader of GIF file information.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("GIF89a", 0)

// The imaging kit's reader of PCX.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\x0a\x05\x01", 0)

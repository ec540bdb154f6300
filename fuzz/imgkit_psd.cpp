// The imaging kit's reader of PSD.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("8BPS\x00\x01", 0)

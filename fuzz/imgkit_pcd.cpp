// The imaging kit's reader of Photo CD image packs.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("PCD_IPI", 2048)

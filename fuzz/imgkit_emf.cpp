// The imaging kit's reader of enhanced metafiles.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET(" EMF", 40)

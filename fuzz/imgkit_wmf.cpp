// The imaging kit's reader of placeable Windows metafiles.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\xd7\xcd\xc6\x9a", 0)

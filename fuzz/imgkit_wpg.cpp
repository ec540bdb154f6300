// The imaging kit's reader of WordPerfect graphics.
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\xffWPC", 0)

// The imaging kit's reader of JPEG 2000 code streams (OpenJPEG).
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\xff\x4f\xff\x51", 0)

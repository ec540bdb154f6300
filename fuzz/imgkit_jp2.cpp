// The imaging kit's reader of JPEG 2000 files (OpenJPEG).
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\x00\x00\x00\x0cjP  \r\n\x87\n", 0)

// The imaging kit's reader of JPEG (libjpeg-turbo).
#include "imgkit_fuzz.h"

KIT_FUZZ_TARGET("\xff\xd8\xff", 0)

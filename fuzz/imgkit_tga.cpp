// The imaging kit's reader of TGA files, which have no signature: the data
// go as they are (every other reader declines them first).
#include "imgkit_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kitFuzzLoad(data, size, "", 0, 0);
    return 0;
}

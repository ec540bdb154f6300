// The animation control's reader of AVI clips (resources of a module).
#include <cstddef>
#include <cstdint>
#include <vector>
#include <windows.h>
#include <win/animate.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::vector<BYTE>> frames;
    DWORD microseconds = 0;
    winReadAviClip(data, size, frames, microseconds);
    return 0;
}

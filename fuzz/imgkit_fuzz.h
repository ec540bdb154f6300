#pragma once
// What the kit's fuzz targets share: the data get the format's signature
// written at its place, so that mutations stay with one reader, and go
// through file information and loading at the file's own depth and at 8
// bits (which reduces colours). A small memory limit keeps huge sizes from
// the sanitizers' allocation limits.
#include <imgkit/imgkit.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline void kitFuzzLoad(const uint8_t* data, size_t size, const void* signature, size_t length, size_t offset)
{
    static const bool limited = (kitSetMemoryLimit(SIZE_T(64) << 20), true);
    (void)limited;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() < offset + length)
        bytes.resize(offset + length);
    if (length > 0)
        std::memcpy(bytes.data() + offset, signature, length);
    KITFILEINFO info{};
    kitFileInfoMemory(bytes.data(), bytes.size(), &info, KIT_FILEINFO_TOTALPAGES, nullptr);
    for (int bits : {0, 8}) {
        KITBITMAP bitmap{};
        KITLOADOPTIONS second{2};
        kitLoadMemory(bytes.data(), bytes.size(), &bitmap, bits, KIT_ORDER_BGR, bits == 0 ? nullptr : &second, nullptr);
        kitFreeBitmap(&bitmap);
    }
}

// A target for the reader whose files carry `signature` (a string literal,
// without its terminating zero) at `offset`.
#define KIT_FUZZ_TARGET(signature, offset)                                     \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)   \
    {                                                                          \
        kitFuzzLoad(data, size, signature, sizeof(signature) - 1, offset);     \
        return 0;                                                              \
    }

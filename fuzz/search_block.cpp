// The stored form of an archive's search rows, as the stored-query table of
// a shared archive hands it over. The first input byte is the size of the
// field table it is checked against; the rest is the block.
#include <cstdint>
#include <cstring>
#include <vector>

#include "search_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int fieldCount = data[0];
    ArcSearchBlock block;
    if (!arcSearchBlockFromBytes(data + 1, size - 1, fieldCount, &block)) return 0;
    for (const ArcSearchRow* rows : {block.first, block.second}) {
        for (int n = 0; n < kSearchRows; ++n) {
            const ArcSearchRow& row = rows[n];
            if (row.fieldPosition < 0 || row.fieldPosition >= fieldCount) __builtin_trap();
            if (row.op < 0 || row.op >= kSearchOperatorCount) __builtin_trap();
            if (!std::memchr(row.value, 0, sizeof row.value)) __builtin_trap();
        }
    }
    for (int16_t connector : block.connector)
        if (connector != 0 && connector != 1) __builtin_trap();
    // What was taken is written back and read again unchanged.
    const std::vector<uint8_t> bytes = arcSearchBlockToBytes(block);
    ArcSearchBlock again;
    if (!arcSearchBlockFromBytes(bytes.data(), bytes.size(), fieldCount, &again)) __builtin_trap();
    if (arcSearchBlockToBytes(again) != bytes) __builtin_trap();
    return 0;
}

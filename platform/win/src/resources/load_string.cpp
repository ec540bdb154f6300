// LoadString: string tables hold 16 counted UTF-16 strings per block;
// string id n lives in block n / 16 + 1 at index n % 16.
#include <cstring>

#include "resource_data.h"
#include "text_convert.h"
#include "win/resource.h"

namespace {

constexpr UINT kStringsPerBlock = 16;

// The string at `index` of a block, or nullopt when the block is damaged.
std::optional<std::u16string> stringOfBlock(std::span<const BYTE> block, UINT index) {
    // at never passes block.size(), which keeps the subtraction in the length check from wrapping.
    size_t at = 0;
    for (UINT i = 0;; ++i) {
        if (at + 2 > block.size()) return std::nullopt;
        // The prefix counts UTF-16 units, not bytes: a length of 3 is followed by 6 bytes.
        size_t length = block[at] | (block[at + 1] << 8);
        at += 2;
        if (length * 2 > block.size() - at) return std::nullopt;
        if (i == index) {
            std::u16string text(length, u'\0');
            for (size_t k = 0; k < length; ++k) text[k] = static_cast<char16_t>(block[at + 2 * k] | (block[at + 2 * k + 1] << 8));
            return text;
        }
        at += length * 2;
    }
}

}  // namespace

// Returns the number of UTF-8 bytes written without the terminator. An empty string in the table
// also gives 0, but sets no error here.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Every later failure leaves the caller with an empty string.
    buffer[0] = '\0';
    if (id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // Id 35 is in block 35 / 16 + 1 = 3 at index 3. The highest id, 0xFFFF, gives block 4096,
    // index 15.
    auto block = orv_win_res::resourceBytes(instance, RT_STRING, MAKEINTRESOURCE(id / kStringsPerBlock + 1));
    if (!block) return 0;
    auto text = stringOfBlock(*block, id % kStringsPerBlock);
    if (!text) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    std::string utf8 = orv_win_res::utf8FromUtf16(*text);
    // One byte is held back for the terminator; bufferMax is at least 1 here, so the subtraction
    // cannot wrap.
    size_t length = orv_win_res::utf8PrefixLength(utf8, static_cast<size_t>(bufferMax) - 1);
    std::memcpy(buffer, utf8.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    return LoadString(instance, id, buffer, bufferMax);
}

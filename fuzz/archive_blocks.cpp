// The image database module's readers of outside bytes: the database link
// block an image file carries and the volume marker a directory holds. The
// first input byte chooses the reader; the rest is the block.
#include <cstdint>
#include <cstring>
#include <string>

#include "link_block.h"
#include "volumes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string block(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        std::string name, label;
        if (CArcVolumes::DecodeRecord(block, &name, &label) && (name.size() > 20 || label.size() > 40)) __builtin_trap();
    } else {
        tagDBLINK link{};
        if (arcDecodeLinkBlock(block, &link)) {
            // Texts stay terminated within their fields.
            if (!std::memchr(link.databasePath, 0, sizeof link.databasePath) ||
                !std::memchr(link.archiveId, 0, sizeof link.archiveId) || !std::memchr(link.auxPath, 0, sizeof link.auxPath))
                __builtin_trap();
        }
    }
    return 0;
}

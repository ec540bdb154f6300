/*
 * Converts a database link between its in-memory struct with UTF-8 texts and the stored block with
 * little-endian numbers and UTF-16 texts at fixed offsets. Decoding checks the block's size and
 * version before reading fields, and accepts the shorter old layout as well as the current one;
 * encoding writes only the current one. The two directions must agree on every offset and field
 * width, so a change to one needs the same change in the other.
 */
#include "link_block.h"

#include <cstring>

namespace arc_link_block {

// The casts through unsigned char stop a byte such as 0x80 from being sign-extended into the
// higher bytes. The caller must make sure that four bytes exist at the offset.
uint32_t readU32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Lowest byte first: 1060 is 0x424 and is stored as 24 04 00 00.
void writeU32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// A UTF-16 field into UTF-8 text, cut at a whole character within the
// room of the target without its terminator.
void narrow(const std::string& b, size_t at, size_t units, char* target, size_t room) {
    size_t out = 0;
    for (size_t i = 0; i < units; ++i) {
        uint32_t c = static_cast<unsigned char>(b[at + 2 * i]) | static_cast<unsigned char>(b[at + 2 * i + 1]) << 8;
        if (c == 0) break;
        // Joins a surrogate pair into one character: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The second unit is read only if it still lies within the field.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const uint32_t low =
                static_cast<unsigned char>(b[at + 2 * i + 2]) | static_cast<unsigned char>(b[at + 2 * i + 3]) << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // Half a pair has no valid UTF-8 form.
        if (c >= 0xD800 && c < 0xE000) c = '?';
        char bytes[4];
        size_t n = 0;
        if (c < 0x80) bytes[n++] = static_cast<char>(c);
        else if (c < 0x800) bytes[n++] = static_cast<char>(0xC0 | c >> 6), bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
        else if (c < 0x10000)
            bytes[n++] = static_cast<char>(0xE0 | c >> 12), bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
        else
            bytes[n++] = static_cast<char>(0xF0 | c >> 18), bytes[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F)), bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
        // The extra 1 reserves the terminator. A character that doesn't fit whole ends the text,
        // so the target never holds part of a sequence.
        if (out + n + 1 > room) break;
        std::memcpy(target + out, bytes, n);
        out += n;
    }
    target[out] = 0;
}

// UTF-8 text (at most textRoom bytes) into a UTF-16 field of units
// (keeping a terminator); a malformed byte becomes '?'.
void widen(std::string& b, size_t at, size_t units, const char* text, size_t textRoom) {
    // Writes no terminator itself: the rest of the field must already be zero, as it is in the
    // fresh block of arcEncodeLinkBlock.
    size_t i = 0, unit = 0;
    const auto put = [&](uint32_t u) {
        b[at + 2 * unit] = static_cast<char>(u & 0xFF);
        b[at + 2 * unit + 1] = static_cast<char>(u >> 8);
        ++unit;
    };
    // Stops one unit early, so a field of 10 units takes at most 9 and its last stays zero.
    while (i < textRoom && text[i] && unit + 1 < units) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. A stray
        // continuation byte such as 0x80 gives 0 and counts as malformed.
        size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        uint32_t c = n == 1 ? lead : n == 2 ? lead & 0x1F : n == 3 ? lead & 0x0F : lead & 0x07;
        // A sequence running past the array is refused before its bytes are read; a terminator
        // inside one fails the continuation test.
        bool ok = n != 0 && i + n <= textRoom;
        for (size_t k = 1; ok && k < n; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        // Skips just one byte, so the text after it survives: C3 41 becomes "?A".
        if (!ok) {
            c = '?';
            n = 1;
        }
        if (c >= 0x10000) {
            // A pair needs two units plus the terminator. At unit 7 of 10 it fits, at unit 8 the
            // text ends rather than store half a pair.
            if (unit + 2 >= units) break;
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
        i += n;
    }
}

}  // namespace arc_link_block

bool arcDecodeLinkBlock(const std::string& block, tagDBLINK* out) {
    using namespace arc_link_block;
    // Fixes the size before any offset is used. The last field of the short block ends at 540 + 4
    // = 544, that of the long one at 548 + 512 = 1060.
    if (block.size() != kLinkBlock256 && block.size() != kLinkBlock257) return false;
    const uint32_t version = readU32(block, 4);
    if (version != 256 && version != 257) return true;
    // The short block has no room for the auxiliary fields that version 257 promises.
    if (version == 257 && block.size() != kLinkBlock257) return false;
    std::memset(out, 0, sizeof *out);
    out->size = sizeof(tagDBLINK);
    // Set for old blocks too, with their auxiliary fields left zero, so a decoded link can be
    // handed straight to dbSetImageDatabaseLink, which takes only 257.
    out->version = 257;
    narrow(block, 8, 256, out->databasePath, sizeof out->databasePath);
    narrow(block, 520, 10, out->archiveId, sizeof out->archiveId);
    out->recordId = readU32(block, 540);
    if (version == 257) {
        out->auxValue = readU32(block, 544);
        narrow(block, 548, 256, out->auxPath, sizeof out->auxPath);
    }
    return true;
}

std::string arcEncodeLinkBlock(const tagDBLINK& link) {
    using namespace arc_link_block;
    std::string block(kLinkBlock257, '\0');
    // The block starts with its own length. Decoding goes by the real size of the data and does
    // not read this number.
    writeU32(block, 0, static_cast<uint32_t>(kLinkBlock257));
    writeU32(block, 4, 257);
    widen(block, 8, 256, link.databasePath, sizeof link.databasePath);
    widen(block, 520, 10, link.archiveId, sizeof link.archiveId);
    writeU32(block, 540, link.recordId);
    writeU32(block, 544, link.auxValue);
    widen(block, 548, 256, link.auxPath, sizeof link.auxPath);
    return block;
}

// BITMAP, ICON and CURSOR from files. An icon or cursor file becomes one
// resource per image plus a group resource that lists them.
#include "parser.h"

namespace orvrc {

namespace {

// Both readers take little-endian values and do no bounds check, so callers must first make sure
// that the bytes exist.
uint32_t read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t read32(const std::vector<uint8_t>& b, size_t at) { return read16(b, at) | (read16(b, at + 2) << 16); }

constexpr size_t kFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr size_t kDirHeaderSize = 6;
constexpr size_t kDirEntrySize = 16;

}  // namespace

// A bitmap resource starts at the info header, so the 14 bytes of file header are checked for "BM"
// and then cut off.
void Parser::bitmap(const ResId& name) {
    Options o = options();
    const Token& file = peek();
    if (file.kind != TokenKind::String) fail("bitmap file name expected");
    next();
    std::vector<uint8_t> bytes = readFile(file);
    if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        throw Error(file.where, file.text + " is not a bitmap file");
    bytes.erase(bytes.begin(), bytes.begin() + kFileHeaderSize);
    add(ResId::fromNumber(2), name, o, std::move(bytes));
}

// Image ids come from counters that run through the whole script, so a second icon file continues
// where the first one stopped. The script's own name goes to the group, which refers to the images
// by these ids.
void Parser::iconOrCursor(const ResId& name, bool cursor) {
    Options o = options(kMoveable | kDiscardable);  // icons and cursors are not shared
    const Token& file = peek();
    if (file.kind != TokenKind::String) fail("icon or cursor file name expected");
    next();
    std::vector<uint8_t> bytes = readFile(file);
    const uint32_t kind = cursor ? 2 : 1;
    if (bytes.size() < kDirHeaderSize || read16(bytes, 0) != 0 || read16(bytes, 2) != kind)
        throw Error(file.where, file.text + (cursor ? " is not a cursor file" : " is not an icon file"));
    uint32_t count = read16(bytes, 4);
    // Two images need at least 6 + 2 * 16 = 38 bytes. This check covers the directory reads in the
    // loop below.
    if (bytes.size() < kDirHeaderSize + count * kDirEntrySize) throw Error(file.where, file.text + " is truncated");

    Bytes group;
    group.u16(0);
    group.u16(kind);
    group.u16(count);
    for (uint32_t i = 0; i < count; ++i) {
        size_t e = kDirHeaderSize + i * kDirEntrySize;
        uint32_t width = bytes[e], height = bytes[e + 1], colors = bytes[e + 2];
        uint32_t field1 = read16(bytes, e + 4), field2 = read16(bytes, e + 6);  // planes/bits or hot spot
        uint32_t size = read32(bytes, e + 8), offset = read32(bytes, e + 12);
        // Adding offset and size could wrap in 32 bits: 0xFFFFFFF0 + 0x20 gives 0x10. Testing the
        // offset first keeps the subtraction from going below zero.
        if (offset > bytes.size() || size > bytes.size() - offset)
            throw Error(file.where, file.text + ": image " + std::to_string(i) + " lies outside the file");
        std::vector<uint8_t> image(bytes.begin() + offset, bytes.begin() + offset + size);
        uint16_t imageId = cursor ? ++cursorCount_ : ++iconCount_;
        if (cursor) {
            // A cursor image starts with its hot spot; its group entry gives the
            // height of image and mask together.
            Bytes withHotSpot;
            withHotSpot.u16(field1);
            withHotSpot.u16(field2);
            withHotSpot.raw(image);
            group.u16(width);
            group.u16(height * 2);
            group.u16(1);
            group.u16(1);
            // The size counts the four bytes of hot spot put in front of the image, so it is 4
            // more than the size in the file.
            group.u32(static_cast<uint32_t>(withHotSpot.size()));
            add(ResId::fromNumber(1), ResId::fromNumber(imageId), o, std::move(withHotSpot.data));
        } else {
            group.u8(static_cast<uint8_t>(width));
            group.u8(static_cast<uint8_t>(height));
            group.u8(static_cast<uint8_t>(colors));
            group.u8(0);
            group.u16(field1);
            group.u16(field2);
            group.u32(size);
            add(ResId::fromNumber(3), ResId::fromNumber(imageId), o, std::move(image));
        }
        // The id takes the place of the 4-byte file offset, so an entry has 14 bytes here against
        // 16 in the file.
        group.u16(imageId);
    }
    // A group's type number is that of its images plus 11: 1 becomes 12 for cursors, 3 becomes 14
    // for icons.
    add(ResId::fromNumber(cursor ? 12 : 14), name, o, std::move(group.data));
}

}  // namespace orvrc

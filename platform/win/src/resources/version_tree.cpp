/*
 * Reads the nodes of a version resource in either layout and rewrites a wide tree as a narrow one.
 * rootLayout tells the layout from the place of the root key, readNode decodes one node and checks
 * its bounds, and childrenOf runs readNode along a node's child range. narrowFromWide reads the
 * root and hands it to appendNarrow, which recurses through the children. Offsets in a node count
 * from the start of its block, so it must be used with that same block.
 */
#include "version_tree.h"

#include <cstring>

#include "text_convert.h"

namespace orv_win_res {

namespace {

constexpr char kRootKey[] = "VS_VERSION_INFO";
constexpr size_t kRootKeyLength = sizeof(kRootKey);  // with the NUL
// Bounds the recursion on hostile or damaged nesting; the root is depth 0, so 17 levels pass.
constexpr int kMaxDepth = 16;

void put16(std::vector<uint8_t>& out, uint64_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void pad4(std::vector<uint8_t>& out) {
    while (out.size() % 4) out.push_back(0);
}

// Appends one node and its subtree to `out`. When it returns false, `out` holds a partial tree
// that must be thrown away.
bool appendNarrow(Bytes wide, const VersionNode& node, std::vector<uint8_t>& out, int depth) {
    if (depth > kMaxDepth) return false;
    pad4(out);
    // Taken after the padding, so the padding counts towards the parent's length and not this
    // node's.
    uint64_t start = out.size();
    // Room for the two lengths, filled in at the end once the children are written. A childless
    // node "Translation" with a 4-byte value takes 4 + 12 + 4 = 20 bytes.
    out.insert(out.end(), 4, 0);
    out.insert(out.end(), node.key.begin(), node.key.end());
    out.push_back(0);
    pad4(out);
    uint64_t valueLength;
    if (node.text) {
        std::u16string text;
        for (uint64_t i = 0; i + 1 < node.valueBytes; i += 2) {
            char16_t c = static_cast<char16_t>(wide[node.valueOffset + i] | (wide[node.valueOffset + i + 1] << 8));
            if (c == 0) break;
            text += c;
        }
        std::string utf8 = utf8FromUtf16(text);
        out.insert(out.end(), utf8.begin(), utf8.end());
        out.push_back(0);
        // Counted in bytes with the NUL: "1.0" gives 4.
        valueLength = utf8.size() + 1;
    } else {
        Bytes value = wide.subspan(node.valueOffset, node.valueBytes);
        out.insert(out.end(), value.begin(), value.end());
        valueLength = value.size();
    }
    auto children = childrenOf(wide, node, TreeLayout::Wide);
    if (!children) return false;
    for (const auto& child : *children)
        if (!appendNarrow(wide, child, out, depth + 1)) return false;
    uint64_t length = out.size() - start;
    // Both lengths are 16-bit fields, and put16 would silently drop the higher bits.
    if (length > 0xFFFF || valueLength > 0xFFFF) return false;
    put16(out, start, static_cast<uint32_t>(length));
    put16(out, start + 2, static_cast<uint32_t>(valueLength));
    return true;
}

}  // namespace

// The key starts at byte 4 in the narrow layout and at byte 6 in the wide one, after the type
// word. The NUL is compared too, so a longer key with the same beginning does not match.
std::optional<TreeLayout> rootLayout(Bytes block) {
    if (fits(block, 4, kRootKeyLength) && std::memcmp(block.data() + 4, kRootKey, kRootKeyLength) == 0)
        return TreeLayout::Narrow;
    if (!fits(block, 6, kRootKeyLength * 2)) return std::nullopt;
    for (size_t i = 0; i < kRootKeyLength; ++i)
        if (block[6 + 2 * i] != static_cast<uint8_t>(kRootKey[i]) || block[7 + 2 * i] != 0) return std::nullopt;
    return TreeLayout::Wide;
}

std::optional<VersionNode> readNode(Bytes block, uint64_t offset, uint64_t limit, TreeLayout layout) {
    bool wide = layout == TreeLayout::Wide;
    uint64_t headerSize = wide ? 6 : 4;
    auto length = read16(block, offset);
    auto valueLength = read16(block, offset + 2);
    // A node must cover its own header and end within `limit`, which is the parent's end for a
    // child. The minimum length also makes childrenOf move forward on every round.
    if (!length || !valueLength || *length < headerSize || offset + *length > limit || !fits(block, offset, *length))
        return std::nullopt;
    VersionNode node;
    node.offset = offset;
    node.end = offset + *length;
    node.valueLength = *valueLength;
    uint64_t at = offset + headerSize;
    if (wide) {
        node.text = *read16(block, offset + 4) == 1;
        std::u16string key;
        for (;;) {
            if (at + 2 > node.end) return std::nullopt;
            char16_t c = static_cast<char16_t>(*read16(block, at));
            at += 2;
            if (c == 0) break;
            key += c;
        }
        node.key = utf8FromUtf16(key);
    } else {
        const char* start = reinterpret_cast<const char*>(block.data()) + at;
        size_t n = strnlen(start, node.end - at);
        if (at + n >= node.end) return std::nullopt;
        node.key.assign(start, n);
        at += n + 1;
    }
    // Alignment counts from the block's start. It can pass node.end when the key ends the node,
    // which leaves no room for a value.
    node.valueOffset = align4(at);
    uint64_t room = node.valueOffset <= node.end ? node.end - node.valueOffset : 0;
    // Wide text lengths count characters: 5 means 10 bytes.
    uint64_t bytes = wide && node.text ? uint64_t{*valueLength} * 2 : *valueLength;
    // Text lengths are often off by a little in files: keep them inside the node.
    if (bytes > room) {
        if (!node.text) return std::nullopt;
        bytes = room;
    }
    node.valueBytes = bytes;
    node.childrenOffset = std::min(align4(node.valueOffset + bytes), node.end);
    return node;
}

std::optional<std::vector<VersionNode>> childrenOf(Bytes block, const VersionNode& node, TreeLayout layout) {
    std::vector<VersionNode> children;
    uint64_t at = node.childrenOffset;
    while (at < node.end) {
        // Padding of fewer bytes than a header ends the list.
        if (node.end - at < (layout == TreeLayout::Wide ? 6u : 4u)) break;
        auto child = readNode(block, at, node.end, layout);
        if (!child) return std::nullopt;
        at = align4(child->end);
        children.push_back(std::move(*child));
    }
    return children;
}

std::optional<std::vector<uint8_t>> narrowFromWide(Bytes wide) {
    auto length = read16(wide, 0);
    if (!length || rootLayout(wide) != TreeLayout::Wide) return std::nullopt;
    // A root length beyond the data makes readNode fail; bytes after a shorter root are ignored.
    auto root = readNode(wide, 0, std::min<uint64_t>(*length, wide.size()), TreeLayout::Wide);
    if (!root) return std::nullopt;
    std::vector<uint8_t> out;
    if (!appendNarrow(wide, *root, out, 0)) return std::nullopt;
    return out;
}

}  // namespace orv_win_res

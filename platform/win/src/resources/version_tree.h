#pragma once
// The tree of a version resource. Each node is {length, value length,
// [type,] key, value, children}, nodes aligned to 4 bytes.
//
// Two layouts exist: the wide one of 32-bit files (a type word, UTF-16 key
// and text, text value lengths in characters) and the narrow one of 16-bit
// files (no type word, 8-bit key and text, value lengths in bytes). The
// blocks that GetFileVersionInfo hands out use the narrow layout with UTF-8
// text, so every text VerQueryValue returns lies inside the caller's block.
#include <optional>
#include <string>
#include <vector>

#include "byte_reader.h"

namespace orv_win_res {

enum class TreeLayout { Wide, Narrow };

struct VersionNode {
    uint64_t offset = 0;
    uint64_t end = 0;  // offset + length
    uint16_t valueLength = 0;
    bool text = false;  // wide layout: type 1
    std::string key;    // UTF-8
    uint64_t valueOffset = 0;
    uint64_t valueBytes = 0;
    uint64_t childrenOffset = 0;
};

// The layout of the block's root node ("VS_VERSION_INFO"), nullopt when it
// is neither.
std::optional<TreeLayout> rootLayout(Bytes block);
std::optional<VersionNode> readNode(Bytes block, uint64_t offset, uint64_t limit, TreeLayout layout);
// The node's children; nullopt when one of them is damaged.
std::optional<std::vector<VersionNode>> childrenOf(Bytes block, const VersionNode& node, TreeLayout layout);

// Rewrites a wide tree in the narrow layout with UTF-8 text; nullopt when
// the tree is damaged or the result would not fit the 16-bit lengths.
std::optional<std::vector<uint8_t>> narrowFromWide(Bytes wide);

}  // namespace orv_win_res

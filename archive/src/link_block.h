#pragma once
// The stored form of a database link (little-endian, UTF-16 texts): 544
// bytes for version 256, 1060 for version 257.
#include <string>

#include "archive/links.h"

constexpr size_t kLinkBlock256 = 544;
constexpr size_t kLinkBlock257 = 1060;

// The exchange form of a stored block; false for a block of another size.
// A block of an unknown version leaves out untouched and answers true.
bool arcDecodeLinkBlock(const std::string& block, tagDBLINK* out);
// The 1060-byte block of an exchange form.
std::string arcEncodeLinkBlock(const tagDBLINK& link);

#pragma once
// Finding a named section in an ELF file (32 or 64 bit, little-endian).
#include <optional>
#include <string_view>

#include "byte_reader.h"

namespace orv_win_res {

// The section's bytes; nullopt when the file is not a readable ELF file or
// has no such section with contents.
std::optional<Bytes> findElfSection(Bytes file, std::string_view name);
bool isElf(Bytes file);

}  // namespace orv_win_res

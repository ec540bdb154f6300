#pragma once
// What the fuzz targets share: a scratch folder of the process for the
// parsers that read files, with the configuration folder inside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvfuzz {

// The scratch folder, created on first use (in /dev/shm when there is one,
// so that writing and syncing files costs little) and removed when the
// process ends. ORVANTIX_HOME then names its subfolder "home".
const std::string& scratchFolder();

// Writes the bytes to the named file in the scratch folder (replacing it)
// and gives its path.
std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size);

// The first `most` names of a list of zero-terminated strings that ends in a
// second zero (or after `length` bytes), as the profile functions give them.
std::vector<std::string> namesOfList(const char* list, size_t length, size_t most);

}  // namespace orvfuzz

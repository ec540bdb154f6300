#pragma once
// The table of file types: the types the modules register, then the base
// library's own image types; what the filters and docIsImageFile read.
#include "zylbase/file_types.h"

#include <string>
#include <vector>

namespace zylbase_types {

struct Entry {
    tagSYSFILETYPE record;
    bool group;
    std::vector<std::string> extensions;  // with their dots; none for a group
    std::string description;
    std::string name;
    tagSYSFILETYPEINFO info;  // points into the strings above
};

// The entries the mask selects (groups too when it asks for them), in
// table order.
std::vector<const Entry*> typesOf(DWORD mask);
// The patterns of an entry's extensions ("*.tif;*.tiff"), or of the types
// of a group's category that load.
std::string patternsOf(const Entry& entry);
// The entry of an id; null when none.
const Entry* entryOf(WORD type);

// The description and patterns of a type or group; false for an unknown id.
bool fileTypeFilterLine(WORD type, std::string& description, std::string& patterns);

}  // namespace zylbase_types

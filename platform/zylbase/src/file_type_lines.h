#pragma once
// A registered file type's line in a dialog filter.
#include <windows.h>

#include <string>

namespace zylbase_types {

// The description and patterns of a registered type ("*.msa") or group
// (the extensions of its kind, for loading); false for an unknown id.
bool fileTypeFilterLine(WORD type, std::string& description, std::string& patterns);

}  // namespace zylbase_types

#pragma once
// The resources of a Windows PE file (32 or 64 bit): headers, section table
// and the three-level resource directory, every offset, length and count
// checked against the file; directories that point back into the tree are
// refused.
#include <optional>

#include "resource_table.h"

namespace orv_win_res {

bool isPe(Bytes file);  // starts with "MZ"
// nullopt when the file is not a well-formed PE file; an empty list when it
// has no resources. The entries point into `file`.
std::optional<ResourceList> parsePeResources(Bytes file);

}  // namespace orv_win_res

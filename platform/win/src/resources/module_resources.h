#pragma once
// The cached resource list of each module file.
#include "resource_table.h"
#include "win/kernel.h"

namespace orv_win_res {

// The module's resources (an empty list when it has none), or null with
// ERROR_RESOURCE_DATA_NOT_FOUND set for an unknown handle or a file whose
// resource section is damaged.
const ResourceList* moduleResources(HMODULE module);
// Whether `entry` is one of the entries handed out for some module.
bool isKnownEntry(const ResourceEntry* entry);
// For tests and fuzz targets: the module's resources become those of the
// .res bytes, as if its file's ".rsrc" section held them (none when they do
// not parse). Whatever was handed out for the module before is gone.
void replaceModuleResources(HMODULE module, std::vector<uint8_t> resBytes);

}  // namespace orv_win_res

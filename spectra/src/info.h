#pragma once
// The information blocks of a slot: named binary blocks in the slot's
// named-block list. Six names are known (module strings 1220 to 1225) with
// fixed sizes; any other name may hold any size.
#include <windows.h>

#include <string>

#include "slot_types.h"

#define SPCINFO_EFTEM 1220
#define SPCINFO_MICRO 1221
#define SPCINFO_STAGE 1222
#define SPCINFO_MAS 1223
#define SPCINFO_MASOPT 1224
#define SPCINFO_TAD 1225

// The memory size of a known block (string id 1220 to 1225); 0 for another id.
DWORD vurInfoMemorySize(UINT kind);
// The name of a known block (its module string).
std::string vurInfoName(UINT kind);
// 1220 to 1225 when the name is that of a known block, else 0.
UINT vurInfoKind(const char* name);
// The size a block takes in the current native file.
DWORD vurInfoFileSize(UINT kind, DWORD size);

// Merges the source's blocks into the target: blocks the target has keep
// the target's contents.
void vurCopyInfo(tagSPCSLOT& target, const tagSPCSLOT& source);

// Copies a known block of a slot into `buffer` (its memory size); false
// when the slot has none.
bool vurGetKnownBlock(const tagSPCSLOT& slot, UINT kind, void* buffer);
// Stores a block in a slot's list; false (the out-of-memory message shown)
// when the list refuses it.
bool vurStoreBlock(tagSPCSLOT& slot, const char* name, const void* data, DWORD size);

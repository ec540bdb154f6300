#pragma once
// The module's buffers of the known information blocks: the getters copy a
// slot's block into them, the stamped and EMSA/MAS readers assemble blocks
// in them before storing them in a slot.
#include <windows.h>

#include "slot_types.h"

struct SpcBlockBuffers {
    BYTE eftem[392];
    BYTE micro[346];
    BYTE stage[40];
    BYTE mas[262];
    BYTE masOpt[200];
    BYTE tad[1180];
};

SpcBlockBuffers& vurBlocks();

// The slot's block in the module buffer, or null when it has none.
BYTE* vurGetEftemInfo(const tagSPCSLOT& slot);
BYTE* vurGetMicroInfo(const tagSPCSLOT& slot);
BYTE* vurGetStageInfo(const tagSPCSLOT& slot);
BYTE* vurGetMasInfo(const tagSPCSLOT& slot);
BYTE* vurGetMasOptInfo(const tagSPCSLOT& slot);

// Fields of a block in memory.
double vurBlockDouble(const BYTE* block, size_t offset);
void vurSetBlockDouble(BYTE* block, size_t offset, double value);
const char* vurBlockText(const BYTE* block, size_t offset);  // NUL-terminated within its field by the writers

// Text of a line up to its CR (or the end): the line and where the next one
// begins (after CR or CR LF); null at the end of the text. Lines longer than
// the buffer are cut.
const char* vurNextLine(const char* at, char* line, size_t size);
// A number after at most 100 white-space characters: "%d"/"%ld" as a
// 32-bit integer, any other format as a double. The position after it, or
// null when the text ends there or holds no number.
const char* vurReadNumber(const char* at, const char* format, void* out);

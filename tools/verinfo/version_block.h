#pragma once
// The version block of one file and the queries the report makes of it.
#include "win/version.h"

// The fixed version record at the block's root; FALSE when the query failed,
// *length 0 when the block holds none.
BOOL QueryFixedInfo(const void* block, VS_FIXEDFILEINFO* info, UINT* length);

// The first entry and the count of the translation table (language id in the
// low 16 bits, code page in the high 16 bits of each entry).
struct TranslationTable {
    const unsigned char* entries = nullptr;
    UINT count = 0;
    DWORD entry(UINT index) const;
};
BOOL QueryTranslations(const void* block, TranslationTable* table, UINT* length);

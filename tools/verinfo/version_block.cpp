/*
 * Wraps the version queries so that their outputs are zeroed first and hold no stale values after
 * a failure. Translation entries point into the caller's block, which must outlive the table.
 */
#include "version_block.h"

#include "le_bytes.h"

#include <algorithm>
#include <cstring>

BOOL QueryFixedInfo(const void* block, VS_FIXEDFILEINFO* info, UINT* length) {
    void* value = nullptr;
    *length = 0;
    *info = {};
    if (!VerQueryValue(block, "\\", &value, length)) return FALSE;
    // A shorter record leaves the remaining fields zero.
    std::memcpy(info, value, std::min<size_t>(*length, sizeof *info));
    return TRUE;
}

BOOL QueryTranslations(const void* block, TranslationTable* table, UINT* length) {
    void* value = nullptr;
    *length = 0;
    *table = {};
    if (!VerQueryValue(block, "\\VarFileInfo\\Translation", &value, length)) return FALSE;
    table->entries = static_cast<const unsigned char*>(value);
    table->count = *length / 4;
    return TRUE;
}

DWORD TranslationTable::entry(UINT index) const { return readDword(entries + 4 * index); }

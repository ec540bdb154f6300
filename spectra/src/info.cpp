// Information blocks of slots and the four exports that reach them.
#include "info.h"

#include <cstring>

#include "helpers.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylutil/messages.h"

namespace spectra_info {

// Reads, stores, merges and deletes the named binary blocks of spectrum slots. The functions that
// take a spectrum number pass it through slotOf, which beeps and gives null for a refused number,
// so they then answer FALSE or 0. The others work on a slot or a kind directly. Both size tables
// are indexed by kind minus SPCINFO_EFTEM, so their order must follow the ids: kind 1222 reads
// entry 2.
constexpr DWORD kMemorySize[6] = {392, 346, 40, 262, 200, 1180};
constexpr DWORD kFileSize[6] = {728, 578, 40, 292, 400, 2192};

tagSPCSLOT* slotOf(WORD number) {
    // Zero is refused before the subtraction below, where it would wrap to 65535.
    if (number == 0 || number > vurSlotCount() + 1 || !vurTableExists()) {
        MessageBeep(0);
        return nullptr;
    }
    return vurSlot(static_cast<WORD>(number - 1));
}

}  // namespace spectra_info

DWORD vurInfoMemorySize(UINT kind) {
    return kind >= SPCINFO_EFTEM && kind <= SPCINFO_TAD ? spectra_info::kMemorySize[kind - SPCINFO_EFTEM] : 0;
}

std::string vurInfoName(UINT kind) { return vurString(kind); }

UINT vurInfoKind(const char* name) {
    if (!name) return 0;
    for (UINT kind = SPCINFO_EFTEM; kind <= SPCINFO_TAD; ++kind)
        if (vurInfoName(kind) == name) return kind;
    return 0;
}

DWORD vurInfoFileSize(UINT kind, DWORD size) {
    // For an unknown kind the caller's own size comes back unchanged.
    return kind >= SPCINFO_EFTEM && kind <= SPCINFO_TAD ? spectra_info::kFileSize[kind - SPCINFO_EFTEM] : size;
}

void vurCopyInfo(tagSPCSLOT& target, const tagSPCSLOT& source) {
    if (!source.info || lisGetTotalSize(source.info) == 0) return;
    if (!target.info) {
        target.info = lisDuplicate(source.info);
        if (!target.info) OutOfMemoryError();
        return;
    }
    // Counted before the loop adds anything, so a source block is compared with the blocks the
    // target held at the start.
    const DWORD m = lisGetElementCount(target.info);
    const DWORD count = lisGetElementCount(source.info);
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* element = static_cast<const BYTE*>(lisGetPointerToElement(source.info, i));
        // The name stands 4 bytes into a list element and is compared over at most LIS_NAME_SIZE
        // characters.
        const char* name = reinterpret_cast<const char*>(element + 4);
        bool present = false;
        for (DWORD k = 0; k < m && !present; ++k) {
            const BYTE* other = static_cast<const BYTE*>(lisGetPointerToElement(target.info, k));
            present = std::strncmp(reinterpret_cast<const char*>(other + 4), name, LIS_NAME_SIZE) == 0;
        }
        if (!present && !lisAdd(target.info, element)) OutOfMemoryError();
    }
}

bool vurGetKnownBlock(const tagSPCSLOT& slot, UINT kind, void* buffer) {
    const DWORD size = vurInfoMemorySize(kind);
    const std::string name = vurInfoName(kind);
    // Tested before the buffer is cleared, so an unknown kind or an absent block leaves the
    // caller's buffer untouched.
    if (!size || infGetSize(slot.info, name.c_str()) == 0) return false;
    // Bytes that infGet does not fill then read as zero.
    std::memset(buffer, 0, size);
    return infGet(slot.info, name.c_str(), buffer, size) != FALSE;
}

bool vurStoreBlock(tagSPCSLOT& slot, const char* name, const void* data, DWORD size) {
    if (infSet(&slot.info, name, data, size)) return true;
    OutOfMemoryError();
    return false;
}

BOOL vurSetInfo(WORD number, const char* name, const void* data, DWORD size) {
    tagSPCSLOT* slot = spectra_info::slotOf(number);
    if (!slot) return FALSE;
    return vurStoreBlock(*slot, name, data, size) ? TRUE : FALSE;
}

BOOL vurGetInfo(WORD number, const char* name, void* buffer, DWORD size) {
    tagSPCSLOT* slot = spectra_info::slotOf(number);
    return slot ? infGet(slot->info, name, buffer, size) : FALSE;
}

DWORD vurGetInfoSize(WORD number, const char* name) {
    tagSPCSLOT* slot = spectra_info::slotOf(number);
    return slot ? infGetSize(slot->info, name) : 0;
}

BOOL vurDeleteInfo(WORD number, const char* name) {
    tagSPCSLOT* slot = spectra_info::slotOf(number);
    return slot ? infDelete(&slot->info, name) : FALSE;
}

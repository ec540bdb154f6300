// The stack of coordinate systems: records of a matrix and a flags word,
// back to back in a storage block, the top last.
#include <zylutil/messages.h>

#include <cstddef>
#include <cstring>

#include "mouse_tracker.h"

namespace {

// Any of the low 16 bits of a storage answer set means the call failed.
bool failed(DWORD status) { return (status & 0xFFFF) != 0; }

}  // namespace

CCoordSysStack::CCoordSysStack() : m_block{} {}

CCoordSysStack::~CCoordSysStack() { WEM_FreeStorage(&m_block); }

unsigned CCoordSysStack::Count() const { return m_block.used / sizeof(BMPX_COORDSYS_RECORD); }

unsigned CCoordSysStack::Push(const double matrix[16], DWORD flags) {
    DWORD status = WEM_OK;
    if (m_block.data == nullptr) status = WEM_GetStorage(&m_block, sizeof(BMPX_COORDSYS_RECORD), 1, 0xFFFF0000);
    if (!failed(status)) WEM_PushObjectOnBlock(&m_block, matrix, sizeof(double) * 16, 1, 0, &status);
    if (!failed(status)) WEM_PushObjectOnBlock(&m_block, &flags, sizeof(DWORD), 1, 0, &status);
    if (failed(status)) {
        // A half-written record would shift every record after it: drop all.
        WEM_FreeStorage(&m_block);
        OutOfMemoryError();
    }
    return Count();
}

unsigned CCoordSysStack::Pop() {
    if (Count() == 0) return 0;
    m_block.used -= sizeof(BMPX_COORDSYS_RECORD);
    return Count();
}

int CCoordSysStack::Top(void* record, DWORD* flags) const {
    if (Count() == 0) return 0;
    const BYTE* top = m_block.data + m_block.used - sizeof(BMPX_COORDSYS_RECORD);
    std::memcpy(record, top, sizeof(BMPX_COORDSYS_RECORD));
    if (flags != nullptr) std::memcpy(flags, top + offsetof(BMPX_COORDSYS_RECORD, flags), sizeof(DWORD));
    return 1;
}

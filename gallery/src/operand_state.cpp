/*
 * Finds an operand's slot by searching kSlotRoles, so role 3 gives slot 1, and converts the
 * constant to and from decimal text; repainting is left to the caller.
 */
#include "operand_state.h"

#include <cstdio>

namespace zylgal {

int slotOfRole(WORD role) {
    for (int slot = 0; slot < 4; ++slot)
        if (kSlotRoles[slot] == role) return slot;
    return -1;
}

void OperandState::constText(char* buffer, size_t size) const {
    if (buffer && size) std::snprintf(buffer, size, "%ld", static_cast<long>(constValue));
}

LONG OperandState::setConstText(const char* text) {
    const LONG old = constValue;
    long value = 0;
    if (text && std::sscanf(text, "%ld", &value) == 1) constValue = static_cast<LONG>(value);
    return old;
}

}  // namespace zylgal

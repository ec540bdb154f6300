#pragma once
// The operand settings a page keeps: the items of the four operand slots
// (Src, Dest, Src 2, Mask; 0-based, -1 the constant), the constant and its
// base, constant mode and the mask switches.
#include <windows.h>

namespace zylgal {

// The operand role of each slot, left to right.
constexpr WORD kSlotRoles[4] = {1, 3, 2, 11};
// The slot of a role (1, 2, 3, 11); -1 for other roles.
int slotOfRole(WORD role);

struct OperandState {
    SHORT operands[4] = {0, 1, 0, 7};
    DWORD constMode = 0;
    DWORD maskActive = 0;
    DWORD maskMode = 0;
    DWORD constBase = 1;
    LONG constValue = 0;

    // The constant as "%ld" text into a buffer of `size` bytes.
    void constText(char* buffer, size_t size) const;
    // Reads a signed decimal number at the start of the text (after white
    // space); a text that does not begin with one leaves the constant
    // unchanged. Returns the old value.
    LONG setConstText(const char* text);
};

}  // namespace zylgal

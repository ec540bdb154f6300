#pragma once
// The global atom table: strings shared between programs by a 16-bit
// number. Names compare without regard to case; each add counts a
// reference that a delete takes back.
#include "win/types.h"

ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);
// The atom's name, cut to size - 1 characters; its length, 0 for an atom
// not in the table.
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);

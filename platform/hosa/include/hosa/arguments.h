#pragma once
// The arguments of a command called as a macro function: whole numbers and
// texts, in order. A handler reaches them through its command record.
#include "hosa/records.h"

// The command record's pArgs points at this list when the call carried
// arguments (HOSASendCommand: nFlags HOSACMD_ARGUMENTS with lArgument the
// list's address).
#define HOSACMD_ARGUMENTS 0x01000000

struct tagHOSAARG {
    BOOL bText;
    LONG_PTR nValue;  // a whole number
    LPCSTR pszText;   // a text
};

struct tagHOSAARGS {
    UINT nCount;
    const tagHOSAARG* pArgs;
};

extern "C" {

// The number of arguments of the running command record; 0 without.
UINT HOSAGetArgCount(const tagHOSACMD* command);
// The argument at the index as a number (FALSE when there is none or it is a text).
BOOL HOSAGetArgInt(const tagHOSACMD* command, UINT index, LONG_PTR* value);
// The argument at the index as a text (NULL when there is none or it is a number).
LPCSTR HOSAGetArgText(const tagHOSACMD* command, UINT index);

}  // extern "C"

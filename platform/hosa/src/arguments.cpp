// The arguments of a command called as a macro function.
#include "hosa/arguments.h"

namespace hosa_arguments {

// Reads a macro call's arguments out of the command record; both typed getters go through one
// bounds-checked lookup, so a missing record, a missing list and an index past the end give the
// same answer as an argument of the wrong kind.
const tagHOSAARG* argument(const tagHOSACMD* command, UINT index) {
    if (!command || !command->pArgs) return nullptr;
    const auto* list = static_cast<const tagHOSAARGS*>(command->pArgs);
    return index < list->nCount && list->pArgs ? &list->pArgs[index] : nullptr;
}

}  // namespace hosa_arguments

UINT HOSAGetArgCount(const tagHOSACMD* command) {
    return command && command->pArgs ? static_cast<const tagHOSAARGS*>(command->pArgs)->nCount : 0;
}

BOOL HOSAGetArgInt(const tagHOSACMD* command, UINT index, LONG_PTR* value) {
    const tagHOSAARG* a = hosa_arguments::argument(command, index);
    // Text is refused rather than converted, and `value` then keeps what it held.
    if (!a || a->bText) return FALSE;
    if (value) *value = a->nValue;
    return TRUE;
}

LPCSTR HOSAGetArgText(const tagHOSACMD* command, UINT index) {
    const tagHOSAARG* a = hosa_arguments::argument(command, index);
    return a && a->bText ? a->pszText : nullptr;
}

// Macro commands that change the host's commands, and the host's named
// menu commands.
#include <hosa/bars.h>
#include <hosa/host.h>

#include "zylbase/macro_commands.h"

BOOL macModify(UINT id, UINT newID, UINT what, LPCSTR text, UINT bitmap, UINT image, DWORD, DWORD, DWORD, DWORD) {
    if (id == 0) return FALSE;
    // Label and image can be changed in one call. The result is TRUE as soon as one of them
    // succeeded, so a failed button change does not hide a changed label.
    BOOL changed = FALSE;
    if (what & MACMODIFY_LABEL) {
        hosa::setCommandLabel(id, text ? text : "");
        changed = TRUE;
    }
    if (what & MACMODIFY_IMAGE) {
        const tagHOSABUTTON from{0, 0, id};
        // A newID of 0 keeps the command's present id.
        const tagHOSABUTTON to{bitmap, image, newID ? newID : id};
        if (HOSAModifyButton(&from, &to)) changed = TRUE;
    }
    return changed;
}

UINT mapiID2MenuID(UINT menuID, LPCSTR name, DWORD) { return name ? hosa::namedCommand(menuID, name) : 0; }

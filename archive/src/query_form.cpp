#include "query_form.h"

LRESULT CALLBACK arcRunQueryForm(tagHOSACMD* command) {
    if (command && (command->nFlags & HOSACMD_QUERYSTATE))
        return HOSASTATE_DISABLED;
    return 0;
}

// Commands 3468 (search) and 3512 (show all records).
#include "document.h"
#include "hosa/commands.h"
#include "search_state.h"
#include "util.h"

LRESULT CALLBACK arcCmdSearch(tagHOSACMD* command) {
    CArcDoc* document = CArcUtil::GetValidActiveDoc();
    if (HOSAAsksForState(command)) return document ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    return 0;
}

LRESULT CALLBACK arcCmdShowAllRecords(tagHOSACMD* command) {
    CArcDoc* document = CArcUtil::GetValidActiveDoc();
    if (HOSAAsksForState(command)) return document ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!document) return 0;
    return document->ApplyFilter("") == 0 ? 1 : 0;
}

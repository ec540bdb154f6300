// Commands 3468 (search) and 3512 (show all records).
#include "document.h"
#include "hosa/commands.h"
#include "macro_lines.h"
#include "module_state.h"
#include "search_dialog.h"
#include "search_state.h"
#include "texts.h"
#include "util.h"
#include "zylutil/macro_recording.h"
#include "zylutil/messages.h"

LRESULT CALLBACK arcCmdSearch(tagHOSACMD* command) {
    CArcDoc* archive = CArcUtil::GetValidActiveDoc();
    if (HOSAAsksForState(command)) return archive ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!archive) return 0;
    arc::setLastQueryKind(arc::kQuerySearch);
    if (!archive->SearchState().Block()) {
        OutOfMemoryError();
        return 0;
    }
    // The search records the filter it applies, not a call of its own.
    CEnableRecorder recorder(!command || !command->pArgs);
    for (;;) {
        INT_PTR result = 0;
        std::string condition;
        {
            arc::ResourceScope resources;
            CArcDlgSearch dialog(archive, CArcUtil::GetDocFrame(archive));
            result = dialog.DoModal();
            condition = dialog.Condition();
        }
        if (result != CArcDlgSearch::kSearchId) return result;
        // No match, or a condition the database cannot run: the archive has
        // told the user, who gets the rows again.
        if (archive->ApplyFilter(condition) == 0) {
            arcRecordCommand(3459, {condition});
            return result;
        }
    }
}

LRESULT CALLBACK arcCmdShowAllRecords(tagHOSACMD* command) {
    CArcDoc* archive = CArcUtil::GetValidActiveDoc();
    if (HOSAAsksForState(command)) return archive ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!archive || archive->ApplyFilter("") != 0) return 0;
    arcRecordCommand(3512, {});
    return 1;
}

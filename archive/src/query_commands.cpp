// The commands that choose which records an archive shows: the filter
// expression and the repetition of the last query.
#include "commands.h"
#include "document.h"
#include "expression_dialog.h"
#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "macro_lines.h"
#include "module_state.h"
#include "texts.h"
#include "util.h"
#include "zylutil/macro_recording.h"

LRESULT CALLBACK arcCmdFilter(tagHOSACMD* command) {
    if (HOSAAsksForState(command)) return HOSASTATE_ENABLED;
    CArcDoc* document = CArcUtil::GetActiveDoc();
    if (!document) return 0;
    const bool fromMacro = HOSAGetArgCount(command) > 0;
    const bool showDialog = !fromMacro || (command->nArgFlags & 1);
    // A macro's text, or the filter in force for its empty one; the user
    // starts from the text that failed last, if any.
    const char* given = HOSAGetArgText(command, 0);
    std::string expression = given && *given ? std::string(given)
                             : fromMacro || document->FailedFilter().empty() ? document->Filter()
                                                                              : document->FailedFilter();
    LRESULT result = 0;
    for (;;) {
        if (showDialog) {
            arc::ResourceScope resources;
            CArcDlgExpression dialog(document);
            dialog.m_expression = expression.c_str();
            const INT_PTR answer = dialog.DoModal();
            if (answer != IDOK) {
                result = answer;
                break;
            }
            expression = dialog.m_expression.GetString();
        }
        if (document->ApplyFilter(expression) == 0) {
            arcRecordCommand(3459, {expression});
            document->SetFailedFilter("");
            result = 1;
            break;
        }
        document->SetFailedFilter(expression);
        // A macro ends with the failure; the user is asked again with the
        // expression that failed.
        if (fromMacro) break;
    }
    HOSASetCommandReturnValue(3459, result, 1);
    arc::setLastQueryKind(arc::kQueryFilter);
    return result;
}

LRESULT CALLBACK arcCmdRepeatQuery(tagHOSACMD* command) {
    static const UINT kQueryCommands[] = {0, 3469, 3468, 3459};
    const int kind = arc::lastQueryKind();
    const bool known = kind >= arc::kQueryForm && kind <= arc::kQueryFilter;
    const bool allowed = known && CArcUtil::GetActiveDoc();
    if (HOSAAsksForState(command)) return allowed ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!allowed) return 0;
    tagHOSASENDCMD record{};
    record.nSize = sizeof record;
    record.nID = kQueryCommands[kind];
    // Only the origin of the call goes on: neither its state query nor its
    // macro arguments.
    record.nFlags = command ? command->nFlags & 0xFBC : 0;
    record.nRecording = recIsEnabled();
    // The query records itself when it runs.
    recMarkAsRecorded(TRUE);
    return HOSASendCommand(&record);
}

/*
 * Switches the tool of the open report by sending a command to its page controller. Each export
 * takes its command number from a constant or, for a drawing kind, from the kind table, and passes
 * it to sendToController, which also sets the pan offer where asked and turns a caught CException
 * into an error number.
 */
#include "exports_tools.h"

#include "report_accessors.h"
#include "report_controller.h"
#include "report_errors.h"


namespace {

constexpr UINT kSelectCommand = 44525;
constexpr UINT kImageFrameTool = 1602, kRecordTool = 1603, kFieldTool = 1604, kAutoTextTool = 1605;
constexpr UINT kDetailZoomTool = 1610;
constexpr LONG kFailed = 1001;

struct KindCommand {
    UINT kind;
    UINT command;
};
constexpr KindCommand kKindCommands[] = {
    {1, 44524},  {2, 1606},   {3, 1602},   {4, 1617},   {8, 44512},  {9, 44513},  {10, 44514},
    {11, 44515}, {12, 44516}, {13, 44519}, {14, 44520}, {15, 44521}, {16, 44522}, {17, 44523},
    {18, 44525}, {19, 44527}, {22, 1607},  {23, 1608},  {24, 1609},
};

enum class Pan { Unchanged, Off, On };

// Sends the command to the open report's controller and waits until it
// was handled; errors are reported once and answered by their number.
LONG sendToController(UINT command, Pan pan = Pan::Unchanged) {
    try {
        // The result is not used: the call is here to raise the error for a missing report before
        // the controller is asked for.
        repGetCurrentDoc(FALSE);
        CZylReportController* controller = repGetCurrentController(FALSE);
        // Set before the command goes out, so the controller handles the select command with the
        // new offer in place. The other tools leave the offer as it was.
        if (pan != Pan::Unchanged) controller->SetPanOffer(pan == Pan::On);
        ::SendMessage(controller->GetWindow(), WM_COMMAND, command, 0);
        return 0;
    } catch (CException* e) {
        // A failure is never answered as success, also when it carries no
        // report error number.
        const int error = repErrorNumber(e);
        repReportException(e);
        return error != 0 ? error : kFailed;
    }
}

}  // namespace

// Kind 4 gives 1617 from its row; kind 5 has no row and falls through to the select command,
// 44525.
UINT repToolCommandOfKind(UINT kind) {
    for (const KindCommand& row : kKindCommands)
        if (row.kind == kind) return row.command;
    return kSelectCommand;
}

extern "C" {

LONG WINAPI rtInsertObjectI(UINT kind) { return sendToController(repToolCommandOfKind(kind)); }
LONG WINAPI rtSelectI() { return sendToController(kSelectCommand, Pan::Off); }
LONG WINAPI rtAllowPanI() { return sendToController(kSelectCommand, Pan::On); }
LONG WINAPI rtInsertAutoTextI(LPCSTR) { return sendToController(kAutoTextTool); }
LONG WINAPI rtInsertImageI(UINT) { return sendToController(kImageFrameTool); }
LONG WINAPI rtInsertRecordI() { return sendToController(kRecordTool); }
LONG WINAPI rtInsertFieldI() { return sendToController(kFieldTool); }
LONG WINAPI rtInsertDetailzoomI() { return sendToController(kDetailZoomTool); }

}  // extern "C"

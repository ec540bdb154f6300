/*
 * Shows a property sheet filled through a hook: one record goes out before the sheet runs and
 * again afterwards with the close phase.
 */
#include "options_sheet.h"

#include <afx/propsheet.h>
#include <hosa/hooks.h>
#include <hosa/option_events.h>

namespace host {

namespace {

void showSheet(HWND owner, DWORD kind, const char* caption) {
    CPropertySheet sheet(caption);
    tagMHOPTIONSHEET record{&sheet, nullptr, kind, OPTIONSHEET_OPEN, 0};
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record));
    if (sheet.GetPageCount() > 0)
        sheet.DoModal();
    else
        MessageBox(owner, "No library offers options.", caption, MB_OK | MB_ICONINFORMATION);
    record.nPhase = OPTIONSHEET_CLOSE;
    // The close call is made even when no page was added, and the sheet still exists during it.
    record.nNumber = DWORD(sheet.GetPageCount());
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record));
}

}  // namespace

void showOptionsSheet(HWND owner) { showSheet(owner, OPTIONSHEET_OPTIONS, "Options"); }

void showSendOptionsSheet(HWND owner) { showSheet(owner, OPTIONSHEET_SEND, "Send Options"); }

}  // namespace host

#include "options_sheet.h"

#include <afx/propsheet.h>
#include <hosa/hooks.h>
#include <hosa/option_events.h>

namespace host {

void showOptionsSheet(HWND owner) {
    CPropertySheet sheet("Options");
    tagMHOPTIONSHEET record{&sheet, nullptr, OPTIONSHEET_OPTIONS, OPTIONSHEET_OPEN, 0};
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record));
    if (sheet.GetPageCount() > 0)
        sheet.DoModal();
    else
        MessageBox(owner, "No library offers options.", "Options", MB_OK | MB_ICONINFORMATION);
    record.nPhase = OPTIONSHEET_CLOSE;
    record.nNumber = DWORD(sheet.GetPageCount());
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record));
}

}  // namespace host

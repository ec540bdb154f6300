/*
 * Places the active result sheet through two functions of pixutil.dll: one finds the sheet's
 * window, the other moves it. The handler asks for the sheet anew on each query and each run, so
 * the state follows the active window.
 */
#include "result_sheet_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "hosa/commands.h"
#include "host_commands.h"
#include "named_exports.h"
#include "resource.h"

namespace host {
// Named: the host's sources are compiled together.
namespace result_sheet_local {

constexpr WORD kSheetTag = 0x7A03;

using ActiveSheet = HWND (*)();
using MoveSheet = BOOL (*)(HWND);
ActiveSheet g_activeSheet = nullptr;
MoveSheet g_moveSheet = nullptr;

LRESULT CALLBACK onPlaceResultSheet(tagHOSACMD* command) {
    HWND sheet = g_activeSheet ? g_activeSheet() : nullptr;
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(sheet != nullptr);
    // The mover is called only with a real window, and its BOOL is reduced to 1 or 0.
    return sheet != nullptr && g_moveSheet(sheet) ? 1 : 0;
}

}  // namespace result_sheet_local

bool loadResultSheetCommand() {
    namespace local = result_sheet_local;
    std::string missing;
    HMODULE library = LoadLibrary("pixutil.dll");
    bindExport(library, "bshtGetActiveSheet", local::g_activeSheet, missing);
    bindExport(library, "bshtMoveSheetWindow", local::g_moveSheet, missing);
    // g_activeSheet doubles as the sign that both functions are bound. Clearing it leaves the
    // handler without a sheet, so it never reaches an unbound g_moveSheet.
    if (!missing.empty()) local::g_activeSheet = nullptr;
    return missing.empty();
}

void registerResultSheetCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_MEASURE_PLACE_RESULT_SHEET, 0, 0, IDS_MEASURE_PLACE_RESULT_SHEET, result_sheet_local::kSheetTag,
         &result_sheet_local::onPlaceResultSheet},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host

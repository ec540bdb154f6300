// The module's registration with the host: its command table and the
// image-insertion hook it defines.
#include "module.h"

#include <iterator>

#include "archive/insertion.h"
#include "change_password.h"
#include "commands.h"
#include "hosa/commands.h"
#include "hosa/string_table_texts.h"
#include "hosa/hooks.h"
#include "hosa/ui.h"
#include "module_state.h"
#include "main_window.h"
#include "move_dialog.h"
#include "open_documents.h"
#include "record_bar.h"
#include "options_page.h"
#include "settings_dialog.h"
#include "texts.h"
#include "thumbnails.h"
#include "vault.h"

namespace arc_module {

constexpr WORD kTag = 0x4152;  // the module's command group
// The archive window's context menu; its target keeps it out of the menu bar.
constexpr tagHOSAMENU kContextMenu{20100, -1, 0, 20100};

HHOSAHOOK g_funcs = nullptr, g_ui = nullptr;

const tagHOSAFUNC kCommands[] = {
    {3459, 32059, 0x1001000, 5000, kTag, &arcCmdFilter},
    {3456, 32056, 0x1001000, 5012, kTag, &arcCmdInsertImage},
    {3461, 32061, 0x1001000, 5003, kTag, &arcCmdOpenArchive},
    {3462, 32062, 0x1001000, 5006, kTag, &arcCmdNewArchive},
    {3471, 32071, 0x1001000, 5018, kTag, &arcCmdDeleteSelected},
    {3504, 32104, 0x1001000, 5009, kTag, &arcCmdRequery},
    {3505, 32105, 0x1001000, 5021, kTag, &arcCmdDeleteArchive},
    {3510, 32110, 0x1001000, 5015, kTag, &arcCmdGotoLinkedRecord},
    {3474, 32074, 0x1001000, 5024, kTag, &arcCmdChangePassword},
    {3476, 32076, 0x1001000, 5027, kTag, &arcCmdArchiveSettings},
    {3501, 32101, 0x1001000, 5030, kTag, &arcCmdMoveFiles},
    {3515, 32115, 0x1001000, 5090, kTag, &arcCmdCheckInDocuments},
    {3470, 32070, 0x1001000, 5093, kTag, &arcCmdOpenDocuments},
    {3479, 32079, 0x1001000, 5033, kTag, &arcCmdRepeatQuery},
    {3473, 32073, 0x0, 10110, kTag, &arcCmdKeepRecordBarOpen},
    {3484, 32084, 0x200, 10210, kTag, &arcCmdRecordBar},
};

// A command's texts follow its menu string: the kind asked for is the
// offset (0 the menu text, 1 the tool tip, 2 the description).
LRESULT CALLBACK commandCallback(tagHOSASTRREQ* r) {
    if (!r || r->nRequest != HOSA_REQ_TEXT) return HOSAAnswerFromStringTable(r, arc::resourceInstance(), 5100);
    auto* buffer = reinterpret_cast<char*>(r->params[2]);
    const int size = static_cast<int>(r->params[3]);
    if (!buffer || size <= 0) return 0;
    return LoadString(arc::resourceInstance(), static_cast<UINT>(r->params[0] + r->params[1]), buffer, size) > 0;
}

LRESULT CALLBACK onRegisterFuncs(LPARAM argument) {
    if (!HOSARegisterFuncs(&commandCallback, kCommands, static_cast<UINT>(std::size(kCommands)), 0)) return 0;
    return menuCallNextHook(g_funcs, argument);
}

LRESULT CALLBACK onRegisterUI(LPARAM argument) {
    if (!menuCallNextHook(g_ui, argument)) return 0;
    HOSARegisterMenus(arc::resourceInstance(), &kContextMenu, 1);
    arcRegisterRecordToolBar();
    arcRecordBarUpdateButton();
    return 1;
}

}  // namespace arc_module

// Directly, for hosts already past their registration events, and for tests.
BOOL arcRegisterCommands() {
    return HOSARegisterFuncs(&arc_module::commandCallback, arc_module::kCommands,
                             static_cast<UINT>(std::size(arc_module::kCommands)), 0);
}

DWORD arcModuleInit(HINSTANCE instance) {
    arc::setModuleInstance(instance);
    arcInitFdaSecurity(true);
    arc_module::g_funcs = menuSetHook(MH_REGISTERFUNCS, &arc_module::onRegisterFuncs);
    arc_module::g_ui = menuSetHook(MH_REGISTERUI, &arc_module::onRegisterUI);
    menuInitHook(ARC_HOOK_INSERTION, nullptr);
    arcInitOptionsPage();
    return arc_module::g_funcs && arc_module::g_ui ? 1 : 0;
}

void arcModuleExit() {
    arcCloseAllArchives();
    arcRecordBarDestroy();
    arcExitOptionsPage();
    // The template and its windows are the application's.
    arcForgetDocTemplate();
    for (HHOSAHOOK* hook : {&arc_module::g_funcs, &arc_module::g_ui}) {
        if (*hook) menuRemoveHook(*hook);
        *hook = nullptr;
    }
    menuExitHook(ARC_HOOK_INSERTION);
    arcFreeCompression();
    arc::closeEngine();
}

// The module's registration with the host: its command table and the
// image-insertion hook it defines.
#include "module.h"

#include <iterator>

#include "change_password.h"
#include "commands.h"
#include "hosa/commands.h"
#include "hosa/string_table_texts.h"
#include "hosa/hooks.h"
#include "module_state.h"
#include "main_window.h"
#include "move_dialog.h"
#include "open_documents.h"
#include "options_page.h"
#include "settings_dialog.h"
#include "texts.h"
#include "thumbnails.h"
#include "vault.h"

namespace arc_module {

constexpr WORD kTag = 0x4152;  // the module's command group
constexpr UINT kInsertionHook = 14062;

HHOSAHOOK g_funcs = nullptr;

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

}  // namespace arc_module

// Registers the module's commands directly (for hosts already past their
// registration events, and for tests).
BOOL arcRegisterCommands() {
    return HOSARegisterFuncs(&arc_module::commandCallback, arc_module::kCommands,
                             static_cast<UINT>(std::size(arc_module::kCommands)), 0);
}

DWORD arcModuleInit(HINSTANCE instance) {
    arc::setResourceInstance(instance);
    arcInitFdaSecurity(true);
    arc_module::g_funcs = menuSetHook(MH_REGISTERFUNCS, &arc_module::onRegisterFuncs);
    menuInitHook(arc_module::kInsertionHook, nullptr);
    arcInitOptionsPage();
    return arc_module::g_funcs ? 1 : 0;
}

void arcModuleExit() {
    arcCloseAllArchives();
    arcExitOptionsPage();
    // The template and its windows are the application's.
    arcForgetDocTemplate();
    if (arc_module::g_funcs) menuRemoveHook(arc_module::g_funcs);
    arc_module::g_funcs = nullptr;
    menuExitHook(arc_module::kInsertionHook);
    arcFreeCompression();
    arc::closeEngine();
}

/*
 * Each handler serves two kinds of call: when HOSAAsksForState accepts the command record it
 * answers with state bits, otherwise it carries out the command and returns a result. The
 * document, menu and profile work lies in the functions they call, and nothing is kept here
 * between calls.
 */
#include "module_commands.h"

#include "module.h"
#include "main_window.h"
#include "zylbase/application.h"
#include "zylmain/documents.h"

namespace arc_module_commands {

constexpr WORD kArchiveWindow = 12;
constexpr LRESULT kEnabled = 1, kDisabled = 2, kChecked = 4, kUnchecked = 8;


}  // namespace arc_module_commands

using namespace arc_module_commands;

LRESULT CALLBACK arcCmdActivateLastArchive(tagHOSACMD* command) {
    if (HOSAAsksForState(command)) return docGetCount(kArchiveWindow, FALSE) > 0 ? kEnabled : kDisabled;
    const std::string title = arcLastArchiveWindowText();
    if (title.empty()) return 0;
    return docActivate(title.c_str(), kArchiveWindow, nullptr) ? 1 : 0;
}

LRESULT CALLBACK arcCmdRecentDatabase(tagHOSACMD* command) {
    if (!command) return 0;
    if (HOSAAsksForState(command))
        return filLoadFromFileMenu(arcRecentDatabases(), command->nID, TRUE) == 1 ? kEnabled : kDisabled;
    return filLoadFromFileMenu(arcRecentDatabases(), command->nID, FALSE);
}

LRESULT CALLBACK arcCmdEasyMenu(tagHOSACMD* command) {
    // The two halves are separate bits: with the easy menu on the answer is 1 | 4 = 5, with it off
    // 1 | 8 = 9.
    if (HOSAAsksForState(command)) return kEnabled | (arcEasyMenu() ? kChecked : kUnchecked);
    arcSetEasyMenu(!arcEasyMenu());
    // The switch holds from the next start when the host cannot rebuild now.
    appReloadConfig();
    return 1;
}


// Script verb of popup menus (context and drop menus): `menu ITEM` makes
// the next popup menu that opens choose the item with that text (its '&'
// marks left out) or that command id, as the user's click on it would.
#include <windows.h>

#include <string>

#include "script_runner.h"
#include "script_verbs.h"

namespace host {
namespace {

std::string wantedMenuItem;

std::string withoutMarks(const char* text) {
    std::string plain;
    for (const char* c = text; *c != '\0' && *c != '\t'; ++c)
        if (*c != '&') plain += *c;
    return plain;
}

// Chooses once: the menus after that are dismissed again.
UINT chooseWantedItem(HMENU menu, void*) {
    winSetPopupMenuChooser(nullptr, nullptr);
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        const UINT id = ::GetMenuItemID(menu, i);
        char text[256] = "";
        ::GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (id != UINT(-1) && (std::to_string(id) == wantedMenuItem || withoutMarks(text) == wantedMenuItem)) return id;
    }
    return 0;
}

bool runMenu(ScriptRunner& runner, const ScriptCommand& command) {
    wantedMenuItem = command.args[0];
    winSetPopupMenuChooser(&chooseWantedItem, nullptr);
    runner.Out() << command.text << ": the next popup menu chooses \"" << wantedMenuItem << "\"\n";
    return true;
}

const bool kPopupVerbsRegistered = addScriptVerbs({
    {"menu", 1, 1, false, nullptr, &runMenu},
});

}  // namespace
}  // namespace host

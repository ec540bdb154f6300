#pragma once
// The host program's side of the plug-in host interface: what the modules
// registered, the host's switches, and the commands' states. Events are
// defined and raised with menuInitHook and menuCallFirstHook (hosa/hooks.h).
#include <string>
#include <utility>
#include <vector>

#include "hosa/records.h"

class CToolBar;

namespace hosa {

struct RegisteredCommand {
    tagHOSAFUNC row;
    HOSASTRPROC callback;
};

struct RegisteredMenu {
    HINSTANCE instance;
    tagHOSAMENU record;
    HMENU menu;  // owned by the host state
};

struct RegisteredBar {
    HINSTANCE instance;
    UINT barID, titleID, flags, command;
    std::vector<tagHOSABUTTON> buttons;
};

// What modules registered, commands in id order, the rest in registration order.
std::vector<RegisteredCommand> registeredCommands();
std::vector<RegisteredMenu> registeredMenus();
std::vector<std::pair<UINT, UINT>> registeredToolTips();  // {menu id, string id}
std::vector<RegisteredBar> registeredBars();
std::vector<UINT> registeredBitmaps();
std::vector<tagHOSAACCEL> registeredAccels();
std::vector<tagHOSADYNMENU> registeredDynMenus();
// The label of a dynamic menu's command through its label procedure; empty
// when no dynamic menu holds the command or its procedure gives none.
std::string dynamicMenuLabel(UINT id);
// The title string of a menu or bar (HOSASetMenuResourceIDs,
// HOSASetBarNameResourceID); 0 when none was given.
UINT menuTitleID(UINT menuID);
UINT barTitleID(UINT barID);
// The label kind stored for a command; 0 when none was stored.
UINT labelKind(UINT id);

// The accelerator table of the registered short-cut keys (owned by the host
// state, rebuilt after each registration); null without keys.
HACCEL acceleratorTable();

// The host's start-up stage (HOSA_STATE_* of hosa/hosa.h), which
// HOSAGetState answers; the host program sets it as it starts.
void setHostState(DWORD stage);

// The configured state of a command (HOSAGetModuleState); 1 unless set.
void setModuleState(UINT id, DWORD state);
// The window that gets commands without a handler or owner.
void setMainWindow(HWND window);
HWND mainWindow();
// Short-cut keys on or off (on at start).
void enableShortCuts(bool on);
bool shortCutsEnabled();

// The state word of a command (HOSASTATE_*): its handler's answer to a state
// query (enabled for a command without handler), with what the host disabled
// or checked. Bits stay clear where nothing is known: 0 for a command that
// nobody registered, disabled or checked.
DWORD commandState(UINT id);
// The text of a command through its module's string callback: kind 0 the
// menu text, 2 the description. Empty when the module gives none.
std::string commandText(UINT id, UINT kind);

// Events defined, and the handlers joined to one.
bool eventDefined(UINT id);
size_t joinedHandlers(UINT id);

// What the host program does for the bar calls of hosa/bars.h. A null
// handler makes its call answer 0.
struct BarHandlers {
    BOOL (*updateBarSize)(CToolBar* bar, DWORD mode);  // null bar: every bar
    BOOL (*updateFlatStyle)(CToolBar* bar, DWORD mode);
    DWORD (*barChanged)(DWORD code, CToolBar* bar, DWORD data);
    BOOL (*refreshBar)(UINT barID);  // 0: every bar
    BOOL (*showBar)(UINT barID, BOOL show);
    BOOL (*renameBar)(UINT barID, LPCSTR title);
    // Fills `bar` (every bar of `barID` when null) with buttons.
    BOOL (*setButtons)(CToolBar* bar, UINT barID, const tagHOSABUTTON* buttons, UINT count);
};
void setBarHandlers(const BarHandlers& handlers);
// The window of a host bar, for HOSAGetBarInfo (null: forgotten).
void setBarWindow(UINT barID, HWND window);
HWND barWindow(UINT barID);

// A label the host gives a command in place of its module's one (menus,
// button labels and tool tips show it); empty: the module's again.
void setCommandLabel(UINT id, const std::string& label);
// A command the host offers under a menu id and a name ("TopMost"), for
// the base library's lookup; 0 when there is none.
void setNamedCommand(UINT menuID, const std::string& name, UINT command);
UINT namedCommand(UINT menuID, const std::string& name);

// The commands the user chose not to see in a context menu (the host's
// definition of its context menus): a tracked menu leaves them out, and
// separators that would stand next to each other or at an end.
void setHiddenMenuItems(UINT menuID, const std::vector<UINT>& commands);
std::vector<UINT> hiddenMenuItems(UINT menuID);
// The registered menu that HOSATrackMenu showed last; 0 before any.
UINT lastTrackedMenu();

// Forgets everything registered and defined (menus and tables destroyed).
// Not while an event or a command runs.
void resetHostState();

}  // namespace hosa

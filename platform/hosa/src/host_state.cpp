// The host state and what the host program reads of it.
#include "host_state.h"

#include "hosa/hosa.h"

namespace hosa::detail {

State& state() {
    // Never destroyed: modules leave their events and unregister from their
    // exit code, which may run after this library's static objects are gone.
    static auto* s = new State;
    return *s;
}

}  // namespace hosa::detail

namespace hosa {

using detail::state;

// The list is a copy in ascending id order, so a caller's loop is not disturbed when commands are
// registered or removed meanwhile.
std::vector<RegisteredCommand> registeredCommands() {
    std::vector<RegisteredCommand> out;
    for (const auto& [id, command] : state().commands) out.push_back(command);
    return out;
}

std::vector<RegisteredMenu> registeredMenus() { return state().menus; }
std::vector<std::pair<UINT, UINT>> registeredToolTips() { return state().toolTips; }
std::vector<RegisteredBar> registeredBars() { return state().bars; }
std::vector<UINT> registeredBitmaps() { return state().bitmaps; }
std::vector<tagHOSAACCEL> registeredAccels() { return state().accels; }
std::vector<tagHOSADYNMENU> registeredDynMenus() { return state().dynMenus; }

// A missing key gives 0, so a stored 0 looks the same as no entry.
static UINT lookup(const std::map<UINT, UINT>& map, UINT key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

UINT menuTitleID(UINT menuID) { return lookup(state().menuTitles, menuID); }
UINT barTitleID(UINT barID) { return lookup(state().barTitles, barID); }
UINT labelKind(UINT id) { return lookup(state().labelKinds, id); }

HACCEL acceleratorTable() { return state().accelTable; }

void setHostState(DWORD stage) { state().startStage = stage; }

void setModuleState(UINT id, DWORD value) { state().moduleStates[id] = value; }
void setMainWindow(HWND window) { state().mainWindow = window; }
HWND mainWindow() { return state().mainWindow; }
void enableShortCuts(bool on) { state().shortCutsOn = on; }
bool shortCutsEnabled() { return state().shortCutsOn; }

// An empty label takes the host's text away: HOSAGetMenuLabel then asks the module again, and
// HOSAInitMenuPopup leaves the item's text alone.
void setCommandLabel(UINT id, const std::string& label) {
    if (label.empty())
        state().labels.erase(id);
    else
        state().labels[id] = label;
}

// Command 0 removes the name, in line with namedCommand, which answers 0 for a name that is not
// set.
void setNamedCommand(UINT menuID, const std::string& name, UINT command) {
    if (command)
        state().namedCommands[{menuID, name}] = command;
    else
        state().namedCommands.erase({menuID, name});
}

UINT namedCommand(UINT menuID, const std::string& name) {
    auto it = state().namedCommands.find({menuID, name});
    return it == state().namedCommands.end() ? 0 : it->second;
}

// Replaces the menu's whole list. With an empty one HOSATrackMenu shows the original popup instead
// of a filtered copy.
void setHiddenMenuItems(UINT menuID, const std::vector<UINT>& commands) { state().hiddenMenuItems[menuID] = commands; }

std::vector<UINT> hiddenMenuItems(UINT menuID) {
    auto it = state().hiddenMenuItems.find(menuID);
    return it == state().hiddenMenuItems.end() ? std::vector<UINT>{} : it->second;
}

UINT lastTrackedMenu() { return state().lastTrackedMenu; }

// Call this only while no event or command runs: callOlderThan holds a reference into the events,
// and RunningScope expects to find its entry on the stack when it ends.
void resetHostState() {
    detail::State& s = state();
    // The menus and the table are destroyed while the state still holds their handles; the
    // assignment below only forgets them.
    for (const RegisteredMenu& m : s.menus) DestroyMenu(m.menu);
    if (s.accelTable) DestroyAcceleratorTable(s.accelTable);
    const UINT_PTR lastHandle = s.lastHandle;  // handles are never given out twice
    s = detail::State{};
    // If the last handle was 41, the next hook gets 42, so a handle kept from before the reset
    // cannot name a new handler.
    s.lastHandle = lastHandle;
    // The module records live outside State, so the assignment above does not reach them.
    detail::forgetMergedModules();
}

}  // namespace hosa

DWORD HOSAGetState(void) { return hosa::detail::state().startStage; }

#pragma once
// The process-wide state of the host interface. One user-interface thread
// uses it; nothing is locked.
#include <map>
#include <string>
#include <vector>

#include "hosa/hooks.h"
#include "hosa/host.h"

namespace hosa::detail {

struct JoinedHandler {
    HHOSAHOOK handle;
    HOSAHOOKPROC handler;
    bool left = false;  // left while the chain ran; dropped when it is done
};

struct Event {
    HOSAHOOKPROC defaultHandler = nullptr;
    std::vector<JoinedHandler> chain;  // oldest first
    int running = 0;                   // calls of this event in progress
    bool ended = false;                // ended while running
};

// A command running through the host.
struct RunningCommand {
    tagHOSACMD record{};
    bool hasResult = false;
    LRESULT result = 0;
};

struct State {
    std::map<UINT, Event> events;
    std::map<HHOSAHOOK, UINT> handleEvents;
    UINT_PTR lastHandle = 0;

    std::map<UINT, RegisteredCommand> commands;
    std::map<UINT, DWORD> moduleStates;
    std::map<UINT, bool> disabled;
    std::map<UINT, bool> checked;
    std::map<UINT, UINT> labelKinds;
    std::vector<RunningCommand*> running;  // innermost last

    std::vector<RegisteredMenu> menus;
    std::vector<std::pair<UINT, UINT>> toolTips;
    std::map<UINT, UINT> menuTitles, barTitles;
    std::map<UINT, std::vector<UINT>> hiddenMenuItems;
    UINT lastTrackedMenu = 0;
    std::vector<RegisteredBar> bars;
    std::vector<UINT> bitmaps;
    std::vector<tagHOSAACCEL> accels;
    std::vector<tagHOSADYNMENU> dynMenus;
    HACCEL accelTable = nullptr;

    BarHandlers barHandlers{};
    std::map<UINT, HWND> barWindows;
    std::map<UINT, std::string> labels;
    std::map<std::pair<UINT, std::string>, UINT> namedCommands;

    HWND mainWindow = nullptr;
    bool shortCutsOn = true;
    DWORD startStage = 0;  // HOSA_STATE_*
};

State& state();

// Runs a registered command's handler, or sends a command without one to
// the window, with the record marked as running. The result as
// HOSASendCommand describes it.
LRESULT runCommand(const tagHOSACMD& record, HWND window);

// Off through the host's configuration or HOSAEnableCommand.
bool commandBlocked(UINT id);

// The innermost running command with that id, or null.
RunningCommand* runningCommand(UINT id);

// Runs the host's action waiting for the event's definition (event_watch).
void eventWasDefined(UINT id);

// Forgets the module records (module_calls.cpp).
void forgetMergedModules();

}  // namespace hosa::detail

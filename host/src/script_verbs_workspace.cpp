// Script verb of the workspaces: `workspace save [PATH]` saves (the active
// workspace, or PATH, which then becomes active), `workspace load PATH`
// closes the active workspace and loads PATH, which becomes active,
// `workspace close` closes the active one, `workspace toggle PATH SECTION`
// switches to PATH and, given the active workspace, back.
#include <windows.h>

#include "open_command.h"
#include "script_runner.h"
#include "script_verbs.h"
#include "zylmain/workspaces.h"

namespace host {
namespace script_verbs_workspace {

// Tells by an empty string that the arguments are acceptable, otherwise by the reason they are
// not. The exact count demanded for each action is what lets runLoad read args[1] and runToggle
// read args[2] without looking at the size.
std::string checkWorkspace(const ScriptCommand& command) {
    const std::string& action = command.args[0];
    // The action itself is not counted: `workspace toggle PATH SECTION` has three arguments, so
    // given is 2, while `workspace toggle PATH` gives 1 and is refused.
    const size_t given = command.args.size() - 1;
    if (action == "save") return given <= 1 ? std::string() : "workspace save takes at most a path";
    if (action == "load") return given == 1 ? std::string() : "workspace load takes a path";
    if (action == "close") return given == 0 ? std::string() : "workspace close takes nothing more";
    if (action == "toggle") return given == 2 ? std::string() : "workspace toggle takes a path and a section";
    return "'" + action + "' is none of save, load, close, toggle";
}

// Path of the active workspace, or empty when the call reports none; runSave and runToggle take
// empty to mean that no workspace is active.
std::string activeWorkspace() {
    char path[MAX_PATH];
    return appGetActiveWorkSpace(path, sizeof path) ? path : "";
}

// Without a path argument the active workspace is saved over itself, so only that case can end in
// the empty path refused below.
bool runSave(ScriptRunner& runner, const ScriptCommand& command) {
    const std::string path = command.args.size() > 1 ? runner.Resolve(command.args[1]).string() : activeWorkspace();
    if (path.empty()) return runner.Fail("no workspace is active");
    // Only 1 counts as saved; the script's failure message carries the other results as numbers.
    const DWORD result = appSaveWorkSpace(path.c_str(), 0, 0, nullptr, 0);
    if (result != 1) return runner.Fail("the workspace was not saved (" + std::to_string(result) + ")");
    // Done after the save has succeeded, so that a failed save to a new path leaves the active
    // workspace as it was.
    appSetActiveWorkSpace(path.c_str(), TRUE);
    runner.Out() << command.text << ": saved " << path << "\n";
    return true;
}

// As with saving, only a result of 1 is success. Settle comes before the report, so the line is
// written once the windows have caught up.
bool runLoad(ScriptRunner& runner, const ScriptCommand& command) {
    const std::string path = runner.Resolve(command.args[1]).string();
    const unsigned long loaded = loadWorkspaceFile(path);
    if (loaded != 1) return runner.Fail("the workspace was not loaded (" + std::to_string(loaded) + ")");
    runner.Settle();
    runner.Out() << command.text << ": loaded " << path << "\n";
    return true;
}

// Tells three outcomes apart: 0 means there was nothing to close, 1 means closed, and any other
// number means the workspace is still open.
bool runClose(ScriptRunner& runner, const ScriptCommand& command) {
    const DWORD closed = appCloseActiveWorkSpace(nullptr, 0);
    if (closed == 0) return runner.Fail("no workspace is active");
    if (closed != 1) return runner.Fail("the workspace stayed open (" + std::to_string(closed) + ")");
    runner.Settle();
    runner.Out() << command.text << ": closed\n";
    return true;
}

// The switch can go either way, so the active workspace is read back after settling and reported
// instead of the path given; "none" stands for an empty answer.
bool runToggle(ScriptRunner& runner, const ScriptCommand& command) {
    const std::string path = runner.Resolve(command.args[1]).string();
    if (!appToggleWorkspace(path.c_str(), command.args[2].c_str())) return runner.Fail("the workspace did not switch");
    runner.Settle();
    const std::string active = activeWorkspace();
    runner.Out() << command.text << ": active " << (active.empty() ? "none" : active) << "\n";
    return true;
}

// Toggle needs no test of its own because checkWorkspace lets only the four actions through. An
// action added to the check but not here would run as a toggle.
bool runWorkspace(ScriptRunner& runner, const ScriptCommand& command) {
    const std::string& action = command.args[0];
    if (action == "save") return runSave(runner, command);
    if (action == "load") return runLoad(runner, command);
    if (action == "close") return runClose(runner, command);
    return runToggle(runner, command);
}

// Initialising the constant is what registers the verb. The bounds 1 and 3 run from a bare action
// to toggle with its path and section; checkWorkspace narrows them for each action.
const bool kWorkspaceVerbsRegistered = addScriptVerbs({
    {"workspace", 1, 3, false, &checkWorkspace, &runWorkspace},
});

}  // namespace script_verbs_workspace
}  // namespace host

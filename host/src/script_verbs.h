#pragma once
// The verbs of the host script. Each family of verbs lives in a file of its
// own (script_verbs_<family>.cpp) that registers them when the program
// starts:
//     const bool kFooVerbsRegistered = host::addScriptVerbs({{"foo", 1, 1, false, &checkFoo, &runFoo}});
#include <initializer_list>
#include <string>
#include <vector>

namespace host {

class ScriptRunner;
struct ScriptCommand;

struct ScriptVerb {
    const char* word;  // in lower case
    int minArgs;
    int maxArgs;  // -1: any number
    // True for verbs that act on a dialog or window (input, looking): the
    // lines of such verbs that follow a command which opened a modal dialog
    // run inside that dialog.
    bool inDialog;
    // Checks the arguments when the script is read: empty when they are
    // fine, else the reason. Null: any arguments within the counts.
    std::string (*check)(const ScriptCommand& command);
    // Runs the command: true when it succeeded, else runner.Fail(reason).
    bool (*run)(ScriptRunner& runner, const ScriptCommand& command);
};

// Registers verbs (a later verb with the same word replaces an earlier).
// Returns true, so that a file registers at static initialisation.
bool addScriptVerbs(std::initializer_list<ScriptVerb> verbs);
// The verb of that word (lower case), or null.
const ScriptVerb* findScriptVerb(const std::string& word);

}  // namespace host

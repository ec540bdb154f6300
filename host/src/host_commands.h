#pragma once
// The host's own commands: full-screen mode (128), top-most mode (129) and
// the main window's own always-on-top switch, offered under the menu id
// 40001 as "TopMost" for when top-most mode is not allowed.
#include <windows.h>

#include <string>

#include "hosa/records.h"

namespace host {

// Registers the commands with the plug-in host interface; their texts come
// from the host's string table.
void registerHostCommands(HINSTANCE resources);

// The texts of the host's commands from its string table ("label\n
// description\ntip"), for the plug-in host interface's string requests.
LRESULT CALLBACK hostCommandTexts(tagHOSASTRREQ* request);
// Answers a text request from a command's whole text "label\ndescription":
// kind 0 asks for the label, another kind for the rest. 1 when answered.
LRESULT answerCommandText(tagHOSASTRREQ* request, const std::string& whole);

// A command's answer to a state query: enabled, or greyed.
inline LRESULT enabledIf(bool enabled) { return enabled ? HOSASTATE_ENABLED : HOSASTATE_DISABLED; }

}  // namespace host

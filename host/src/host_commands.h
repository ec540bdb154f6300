#pragma once
// The host's own commands: full-screen mode (128), top-most mode (129) and
// the main window's own always-on-top switch, offered under the menu id
// 40001 as "TopMost" for when top-most mode is not allowed.
#include <windows.h>

namespace host {

// Registers the commands with the plug-in host interface; their texts come
// from the host's string table.
void registerHostCommands(HINSTANCE resources);

}  // namespace host

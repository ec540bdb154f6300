#pragma once
// The host's Options sheet: the libraries put their option pages into it
// when it opens (host event 14024, sheet kind 2) and take them out when it
// closes.
#include <windows.h>

namespace host {

void showOptionsSheet(HWND owner);

}  // namespace host

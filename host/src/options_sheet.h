#pragma once
// The host's Options sheet: the libraries put their option pages into it
// when it opens (host event 14024, sheet kind 2) and take them out when it
// closes.
#include <windows.h>

namespace host {

void showOptionsSheet(HWND owner);
// The send options sheet (kind 7): the libraries' pages of the formats
// their documents are sent in.
void showSendOptionsSheet(HWND owner);

}  // namespace host

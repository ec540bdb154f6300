#pragma once
// The host's callbacks in words 0 to 6 of the start record.
#include "zylmain/app.h"

namespace host {

// Word 0: runs a standard framework command of the host application (its
// own message map, not the core's routing); 1 when a handler ran.
DWORD runFrameworkCommand(DWORD commandId);

// Fills words 0 to 6 and clears the core's words.
void fillHostWords(tagMAININIT& words);

}  // namespace host

#pragma once
// The report's own insert tools on the drawing bar and in the Tools menu:
// 1576 record, 1511 field (while a record group waits to be finished),
// 1584 auto text, 1599 detail zoom (on a selected image frame or record),
// and 1601 the select tool that offers panning. A tool answers 1 or 2 (2
// on a locked page without the edit flag), plus 4 while it is the
// controller's tool and 8 otherwise.
#include <windows.h>

LRESULT repInsertToolState(UINT id);
// 0; 1601 answers 1.
LRESULT repSwitchInsertTool(UINT id);

#pragma once
// The tool commands of the report bars and menus: the select tool (1536)
// and the insert tools (1562 to 1570, 1597, 1598, 1600), each switching
// the page controller's tool through the tool exports. A tool's command is
// checked while the controller is in one of the tool's states.
#include <windows.h>

// Offered while a report is open and nothing prints; checked while the
// controller selects (or pans) without the offer to pan.
LRESULT repSelectToolState(UINT id);
LRESULT repSelectTool(UINT id);

// Offered while the open, writable report's page may be changed; the
// graph tool only while graphs can be made at all.
LRESULT repToolState(UINT id);
// 1 after switching; 0 for an id that names no tool or a failed switch.
LRESULT repSwitchTool(UINT id);

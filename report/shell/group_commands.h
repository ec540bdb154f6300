#pragma once
// Grouping (1557) and ungrouping (1556) the selection from the menus and
// bars. A group takes the detail zooms, connectors and frames linked to
// its members along, so that a chain never ends up split between groups.
#include <windows.h>

LRESULT repGroupState(UINT id);
// Groups or ungroups the selection; 1.
LRESULT repGroupSelection(UINT id);

#pragma once
// Spacing and sizing the selection from the align bar: 1591 evenly
// across, 1592 evenly down, 1593 the width, 1594 the height and 1595 the
// size of the anchor component (the one selected last). Offered for more
// than one selected component that may be moved and sized.
#include <windows.h>

LRESULT repLayoutState(UINT id);
// 1.
LRESULT repLayoutSelection(UINT id);

#pragma once
// Arranging the selection from the menus and bars: rotating and mirroring,
// lining up, the stacking order, fitting an image frame to its parts and
// clearing what a component shows. Each state answers 1 (offered) or 2.
#include <windows.h>

// 1542 left (-90 degrees), 1543 right (+90 degrees, clockwise); 1541, the
// Rotate command of the menu, answers as they do and arms the rotate mode,
// in which a drag on a component turns the selection. 1544 and 1545
// mirror left to right and top to bottom for a host that sends them.
LRESULT repRotateState(UINT id);
// 1 after turning or mirroring; 0 when the turned selection would leave
// the page (string 430 is shown and nothing changes).
LRESULT repRotateSelection(UINT id);

// 1546 to 1551: lined up on the left edges, centres, right edges, top
// edges, middles or bottom edges of the component selected last.
LRESULT repAlignState(UINT id);
LRESULT repAlignSelection(UINT id);

// 1552 to the front, 1553 to the back, 1554 forward, 1555 backward.
LRESULT repOrderState(UINT id);
LRESULT repOrderSelection(UINT id);

// 1615: the one selected image frame's outline fitted to its parts.
LRESULT repFitFrameState();
LRESULT repFitSelectedFrame();

// 1616: the one selected image frame, graph, diagram, table, record or
// field emptied; a frame that shows a detail zoom's area is not offered.
LRESULT repClearContentsState();
LRESULT repClearSelectedContents();

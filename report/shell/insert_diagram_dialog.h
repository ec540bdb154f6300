#pragma once
// Insert Diagram: the user picks a named diagram component of the current
// page (at any level) and types the title of an open diagram or the path
// of a diagram file; the component takes the diagram's picture through
// the module's picture exports, as other modules fill it.
#include <windows.h>

inline constexpr UINT kInsertDiagramDialog = 904;

// The command: the dialog, then the chosen component filled. 1 when it
// took the picture, 2 when the user cancelled, 0 after a message that says
// why nothing was filled.
LRESULT repInsertDiagramIntoComponent();

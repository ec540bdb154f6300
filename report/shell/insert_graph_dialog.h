#pragma once
// Insert Graph: the user picks a named graph component that lies on the
// current page itself and types the number of a graph of the spectrum
// module; the component takes the graph's picture through the module's
// picture exports, as other modules fill it.
#include <windows.h>

inline constexpr UINT kInsertGraphDialog = 905;

// The command: the dialog, then the chosen component filled. 1 when it
// took the picture, 2 when the user cancelled, 0 after a message that says
// why nothing was filled.
LRESULT repInsertGraphIntoComponent();

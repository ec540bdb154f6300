// The scale dialog of the spectrum window: the x and y ranges typed or
// drawn with the mouse.
#include "graph_tools.h"

INT_PTR vurScaleDialog() { return IDCANCEL; }

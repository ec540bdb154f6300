#pragma once
// Choose Diagram and Choose Graph: the selected diagram or graph component
// takes the picture of a diagram or graph that the user picks from a list.
#include <windows.h>

// The command states: enabled (1) when a report is open, no print command
// runs, exactly one component is selected and it is of the command's kind,
// and there is something to choose (an open diagram; a graph in use of the
// spectrum module); else disabled (2).
LRESULT repChooseDiagramState();
LRESULT repChooseGraphState();
// The commands: the first selected component, when it is of the kind,
// lets the user choose; a picture taken marks the report modified. 1.
LRESULT repChooseDiagramOfSelection();
LRESULT repChooseGraphOfSelection();

// Resource ids of the host program.
#pragma once

#define IDR_MAINFRAME 1  // the host's menu bar and short-cut keys
#define IDR_DIAGRAM 2     // the diagram document type's string

// Commands of the host's own.
#define ID_TOOLS_OPTIONS 32770       // the Options sheet
#define ID_DIAGRAM_PROPERTIES 32771  // the active diagram's properties

#pragma once
// The report's insert tools: one per component kind, each armed by its
// command and driven through the controller's states (armed, pressed,
// dragging). A click places the component at its default size centred on
// the point; a drag gives its rectangle (the line its two ends).
#include "archive_record_dialog.h"

#include <windows.h>

enum class RepTool { ImageFrame, Record, Field, AutoText, Text, Table, Diagram, Graph, DetailZoom, Line };

struct RepInsertTool {
    RepTool tool;
    UINT command;
    int armed, pressed, dragging;  // controller states; -1 where the tool has none
    UINT cursor;
    float width, height;   // millimetres of a component placed by a click
    bool keptNonNegative;  // a click near the page's corner keeps it at 0 or more
};

inline constexpr UINT kRepPlaceCursor = 1022, kRepGroupCursor = 1017;

// The tool of a command, or of any of its states; null when none.
const RepInsertTool* repInsertToolOfCommand(UINT command);
const RepInsertTool* repInsertToolOfState(int state);

// What the field tool keeps for the session: the image database field
// chosen last, and whether its next arming asks for one again.
struct RepFieldTool {
    CZylArchiveRecordInfo field;
    bool askAgain = true;
};
RepFieldTool& repFieldTool();

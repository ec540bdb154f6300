/*
 * Holds the fixed table of insert tools and finds a tool by its command or by one of its
 * controller states. Both lookups return the first matching row, so command and state numbers must
 * not repeat across rows. The result points into the static table and is not to be freed.
 */
#include "insert_tools.h"

namespace {

const RepInsertTool kTools[] = {
    {RepTool::ImageFrame, 1602, 50, 61, 62, kRepPlaceCursor, 50, 50, true},
    {RepTool::Record, 1603, 51, -1, -1, kRepGroupCursor, 160, 80, false},
    {RepTool::Field, 1604, 52, -1, -1, kRepGroupCursor, 75, 8, false},
    {RepTool::AutoText, 1605, 70, 71, 72, kRepPlaceCursor, 20, 10, false},
    {RepTool::Text, 1606, 54, 63, 64, kRepPlaceCursor, 85, 40, false},
    {RepTool::Table, 1607, 55, 78, 79, kRepPlaceCursor, 80, 100, true},
    {RepTool::Diagram, 1608, 56, 76, 77, kRepPlaceCursor, 80, 60, true},
    {RepTool::Graph, 1609, 57, 65, 66, kRepPlaceCursor, 50, 50, false},
    {RepTool::DetailZoom, 1610, 58, 59, 60, kRepPlaceCursor, 10, 10, false},
    {RepTool::Line, 1617, 73, 74, 75, kRepPlaceCursor, 0, 0, false},
};

}  // namespace

const RepInsertTool* repInsertToolOfCommand(UINT command) {
    for (const RepInsertTool& tool : kTools)
        if (tool.command == command) return &tool;
    return nullptr;
}

const RepInsertTool* repInsertToolOfState(int state) {
    // Tools without states carry -1, so a search for -1 would otherwise return the record tool.
    if (state < 0) return nullptr;
    for (const RepInsertTool& tool : kTools)
        if (state == tool.armed || state == tool.pressed || state == tool.dragging) return &tool;
    return nullptr;
}

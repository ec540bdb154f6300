#pragma once
// Recording the module's commands as macro lines: "ApiCommand(ID, ...);"
// with whole numbers as they are and texts in double quotes.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <variant>

using ArcMacroArg = std::variant<long, std::string>;

// The line of a command with its arguments.
std::string arcMacroLine(UINT command, std::initializer_list<ArcMacroArg> args);
// Records the line while the recorder is on and marks the call as
// recorded; FALSE while it is off.
BOOL arcRecordCommand(UINT command, std::initializer_list<ArcMacroArg> args);

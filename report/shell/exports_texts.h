#pragma once
// The text export of the report module: other modules, macros and scripts
// set the text of a report text of the open report, named by its name in
// the drawing kit. The text may lie inside a group and on another page,
// which the report shows only while the text is set. TRUE and FALSE are 1
// and 0.
#include <windows.h>

extern "C" {

// TRUE when a report text of that name took the text; FALSE without a
// report, a name or a text, for a missing name and for a component of
// another kind.
BOOL WINAPI repSetText(LPCSTR componentName, LPCSTR text);

}  // extern "C"

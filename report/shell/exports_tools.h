#pragma once
// The tool exports of the report module: other modules, macros and the
// module's own commands switch the tool of the open report's page
// controller, exactly as if the controller's own command had been chosen.
// Each answers 0, or the bare report error number after reporting the
// error once (1001 without an open report).
#include <windows.h>

extern "C" {

// The tool of a drawing kind: 2 text, 3 image frame, 4 line, 22 table,
// 23 diagram, 24 graph, 1 and 8 to 19 the kit's own drawing tools; any
// other kind the select tool.
LONG WINAPI rtInsertObjectI(UINT kind);
// The select tool, without (rtSelectI) or with (rtAllowPanI) the offer to
// pan a picture that shows part of its image.
LONG WINAPI rtSelectI();
LONG WINAPI rtAllowPanI();
// The report's own component tools; the arguments are not used.
LONG WINAPI rtInsertAutoTextI(LPCSTR text);
LONG WINAPI rtInsertImageI(UINT value);
LONG WINAPI rtInsertRecordI();
LONG WINAPI rtInsertFieldI();
LONG WINAPI rtInsertDetailzoomI();

}  // extern "C"

// The command that rtInsertObjectI sends for the kind.
UINT repToolCommandOfKind(UINT kind);

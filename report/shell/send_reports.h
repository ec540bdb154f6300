#pragma once
// Sending reports through the host's send event: the report windows are
// listed as send entries, the format they go in is described, and a copy of
// a report (an RTF document or a report or template container) is written
// into a folder of this user's alone, removed at the next send and when the
// module ends.
#include <windows.h>

#include <string>

// Writes the send copy of the report of `window` at `path`; nonzero when
// written.
using REPSENDEXPORTER = int (*)(HWND window, LPCSTR path);

// The send event's handler (the host's send request record).
LRESULT CALLBACK repOnSendHook(LPARAM record);
// Joins and leaves the send event; leaving removes the send copies.
BOOL repJoinSendHook();
void repLeaveSendHook();
// The send format setting: nonzero sends reports as containers, 0 as RTF
// documents.
int repGetSendFormat();
// The folder of the current send's copies, or "" when none was made.
std::string repSendFolder();
// Replaces the step that writes a copy (null: the RTF export's send
// path); the previous one.
REPSENDEXPORTER repSetSendExporter(REPSENDEXPORTER exporter);

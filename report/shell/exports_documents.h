#pragma once
// Exports that create, open, save, close and delete report files for other
// modules, macros and scripts.
#include <windows.h>

extern "C" {

// A new report (kind 0) or page template report (other kinds) from the
// template file (null: the default one), after the open report closed.
// 0 when made; 1001 when the open report stayed open or the new one could
// not be made (the user was told why, nothing of it is left).
int repNewDocument(int kind, LPCSTR templateFile);
// TRUE when the application opened the file as a document.
BOOL repOpenDocument(LPCSTR path);
// Saves the open report under the path (null: its own); TRUE when saved.
BOOL repSaveDocument(LPCSTR path);
// TRUE when a report window was open and closed.
BOOL repCloseDocument();
// Deletes the report and its folder after asking; TRUE when deleted.
BOOL repDeleteDocument(LPCSTR path);
}

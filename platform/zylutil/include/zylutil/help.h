#pragma once
// Help: showing help topics and the context-help mode.
#include <windows.h>

extern "C" {

// Shows help: `command` a help command (HELP_CONTEXT, HELP_FINDER, ...),
// `data` its value, `helpFile` the help file. Without a help viewer the
// request is logged, the user is told that no help is installed (unless
// the command only sets the viewer up or ends it) and FALSE answered.
BOOL utlShowHelp(UINT command, DWORD_PTR data, LPCSTR helpFile, DWORD reserved);

// The path of a help file (or another file kept beside it) of that name:
// the name in the program's folder. FALSE, and an empty buffer, when it
// does not fit into `size` bytes with the terminator.
BOOL utlMakeHelpPathName(LPCSTR name, LPSTR buffer, int size);

// Context-help mode (the next click asks for help on what it hits).
BOOL utlGetContextHelpMode(void);
void utlSetContextHelpMode(BOOL on);
// TRUE when the running help request was made in context-help mode.
BOOL utlCalledInContextHelpMode(void);
// TRUE when the framework's own help mode handles context help.
BOOL utlGetMFCHelpMode(void);

}  // extern "C"

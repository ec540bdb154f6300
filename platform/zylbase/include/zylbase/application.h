#pragma once
// The base library's part in the application's life: start and end, the
// main frame, idle time and message pre-translation, and what it knows of
// the application (name, language).
#include <windows.h>

class CFrameWnd;
class CException;

extern "C" {

// Starts the base library with the host application's values. The main
// window title comes back through `title` (valid for the life of the
// library). FALSE when the library cannot start.
BOOL baseInit(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand, LPCSTR* title);
// Ends what baseInit started; harmless without it.
void baseExit(HINSTANCE instance, HINSTANCE previous);

// Adds the base library's parts to the new main frame (its status bar,
// control id 0xE801). 0 on success, -1 when the frame cannot be finished.
int baseFrameOnCreate(CFrameWnd* frame);
// Releases what baseFrameOnCreate added.
void baseFrameOnDestroy(HWND frame);

// TRUE when the base library consumed the message.
BOOL basePreTranslateMessage(MSG* message);
// Idle work of the base library: TRUE while it wants more idle rounds.
BOOL baseOnIdle(LONG count);
// A command sent by another program; FALSE when not understood.
BOOL baseOnDDECommand(LPSTR command);
// Wait cursor: 1 begins, -1 ends, 0 shows it again while waiting.
void baseDoWaitCursor(int code);
// Reports an exception thrown out of a window procedure (a message box,
// answered by script in tests) and answers the message's result.
LRESULT baseProcessWndProcException(CException* exception, const MSG* message);

// The application's name as shown in titles and messages.
LPCSTR appGetName(void);
// The language code of the user interface (low 16 bits: 0 German,
// 1 English, 2 French, 4 Japanese, 5 Chinese).
DWORD appGetLanguage(void);

}  // extern "C"

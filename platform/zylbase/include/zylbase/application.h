#pragma once
// The base library's part in the application's life: start and end, the
// main frame, idle time and message pre-translation, and what it knows of
// the application (name, language).
#include <windows.h>

class CFrameWnd;
class CException;

extern "C" {

// Starts the base library with the host application's values: registers
// its text document template with the application's document manager
// (once per manager). The main window title "Orvantix" comes back through
// `title` (valid for the life of the library). FALSE without an
// application object.
BOOL baseInit(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand, LPCSTR* title);
// Ends what baseInit started; harmless without it.
void baseExit(HINSTANCE instance, HINSTANCE previous);

// Adds the base library's parts to the new main frame: its status bar
// (control id 0xE801, at the bottom, one message pane). 0 on success, -1
// when the frame cannot be finished.
int baseFrameOnCreate(CFrameWnd* frame);
// Releases what baseFrameOnCreate added.
void baseFrameOnDestroy(HWND frame);

// TRUE when the base library consumed the message (it has no keys of its
// own so far).
BOOL basePreTranslateMessage(MSG* message);
// Idle work of the base library: TRUE while it wants more idle rounds (it
// has none so far).
BOOL baseOnIdle(LONG count);
// A command sent by another program: [open("path")], one or more in a row,
// opens the files (baseOpenDocumentFile). FALSE when not understood.
BOOL baseOnDDECommand(LPSTR command);
// Wait cursor: 1 begins, -1 ends, 0 shows it again while waiting.
void baseDoWaitCursor(int code);
// Reports an exception thrown out of a window procedure (a message box,
// answered by script in tests; none for a user exception, which was
// reported where it was thrown) and answers the message's result: -1 for
// WM_CREATE, else 0 (a failed WM_PAINT validates the window). The caller
// keeps the exception.
LRESULT baseProcessWndProcException(CException* exception, const MSG* message);

// The interface version of the base library (high byte major, low byte
// minor: 1.4) and the check that a module built for `version` may use it:
// TRUE for a module instance and a version up to the library's own. The
// reserved words are 0.
#define ZYLBASE_INTERFACE_VERSION 260
BOOL appCheckDllVersion(DWORD reserved1, DWORD reserved2, HINSTANCE module, DWORD reserved3, DWORD version);

// Asks the host program to rebuild its configuration (menus, bars and
// commands from every module's OnUpdateConfiguration), through the
// procedure the host gave; FALSE when it gave none or the rebuild failed.
typedef BOOL (*APPRELOADCONFIGPROC)(void);
BOOL appReloadConfig(void);
// The host's rebuild procedure (null: none); the previous one.
APPRELOADCONFIGPROC appSetReloadConfigProc(APPRELOADCONFIGPROC procedure);

// The application's name as shown in titles and messages.
LPCSTR appGetName(void);
// The language code of the user interface (low 16 bits: 0 German,
// 1 English, 2 French, 4 Japanese, 5 Chinese).
DWORD appGetLanguage(void);
// Paints now what waits to be painted in every window of the application
// (after a long computation changed the display, before the next one
// starts), without taking other messages from the queue.
void appRedrawIfNecessary(void);

}  // extern "C"

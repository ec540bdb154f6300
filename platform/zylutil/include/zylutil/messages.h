#pragma once
// Messages to the user: warning boxes with language-relative texts, the
// host's warnings switch, alerts, and the language of the user interface.
#include <windows.h>

extern "C" {

// Shows the string `stringId` of `instance` (a printf format filled with
// the further arguments) in a message box of `style` owned by `owner` (the
// application's main window when null), captioned with the application's
// name, and answers the box's result (IDOK, IDYES, ...). While alerts are
// allowed the box beeps. With warnings switched off nothing is shown and
// the answer is IDOK for an OK box and the box's default button otherwise.
// 0 when the string is missing (noted in the debug output).
int utlWarning(HINSTANCE instance, HWND owner, UINT stringId, UINT style, ...);
// The same with the text and caption given (caption null: the
// application object's name, "Orvantix" without one).
int utlWarningEx(DWORD reserved, HWND owner, LPCSTR text, LPCSTR caption, UINT style, DWORD reserved2);
// The host's warnings switch (on at start); switching answers the previous
// state, so that a caller can put it back.
BOOL utlWarningsEnabled(void);
BOOL utlEnableWarnings(BOOL on);

// Alerts (beeps that go with messages) allowed or not; the previous value.
BOOL appAllowAlert(BOOL allow);

// A message box over `owner` with the text and caption (caption null: as
// utlWarningEx), under the warnings switch; its answer.
int dlgMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
// The same over the window the utility library chooses: the active
// document window, else the main window.
int dlgOutput(LPCSTR text, LPCSTR caption, UINT style);
// dlgOutput with the buttons and the icon given apart (0, 0: OK, no icon).
int dlgMessage(LPCSTR text, LPCSTR caption, UINT buttons, UINT icon);
// Shows a text in the message window: `data` under `heading` (none when
// null or (LPCSTR)-1), captioned `caption` (the application's name when
// null or empty), with one button labelled `buttonText` ("OK" when null),
// at `rect` in client coordinates of the application's main window (where
// the window system puts it when null or empty). Modal; IDOK once the
// button or Escape closes it, at once with warnings switched off; 0 for no
// text. `language`, `value1` and `value2` are accepted for the callers'
// sake.
int dlgShowMessage(LPCSTR data, LPCSTR heading, int language, LPCSTR caption, DWORD value1, DWORD value2,
                   LPCSTR buttonText, const RECT* rect);
// Tells the user that an operation of the system failed, with its error
// number (a GetLastError value) and the system's text for it, in a stop box.
void utlDisplayErrorMsg(DWORD error);
// A warning about a file: the text with the file's path in place of its
// "%s" (else on a line of its own after it) in a message box of `style`
// owned by `owner`, under the warnings switch as utlWarningEx; its answer.
int utlFileWarning(HWND owner, LPCSTR text, LPCSTR path, UINT style);
// Tells the user that the command asked for is not available yet (an
// information box).
void utlFunctionNotImplemented(void);

// Tells the user that memory ran out (a stop box; nothing when warnings
// are off).
void OutOfMemoryError(void);

// The language code of the user interface: the user profile's
// System/Language (default 1, English).
DWORD locGetOrvLang(void);

}  // extern "C"

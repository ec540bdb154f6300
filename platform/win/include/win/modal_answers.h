#pragma once
// Answers for modal dialogs when nobody is there to click (a script, a
// test): once a modal dialog shows, the handler may name the button to
// press (IDOK, IDCANCEL, ...; the dialog gets it as a click) or answer 0
// to leave the dialog to its user.
#include "win/types.h"

using WinModalDialogHandler = int (*)(HWND dialog, void* context);
void winSetModalDialogHandler(WinModalDialogHandler handler, void* context);
// Asks the handler about a modal dialog that has just shown and posts the
// click it names. Modal loops call it once per dialog.
void winAnswerModalDialog(HWND dialog);

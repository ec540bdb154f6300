#pragma once
// Document windows that print their own contents: their views carry out
// command 107 (print, with the print dialog) and 110 (quick print, on the
// default printer), as the archive window's views print their records.
// File > Print reaches such a window through command 107.
#include "afx/mdi.h"

namespace host {

constexpr UINT kWindowPrint = 107;
constexpr UINT kWindowQuickPrint = 110;

// The menu offers them before such a window is open (greyed until then),
// while the module that makes such windows is loaded: its command that
// opens image databases is registered.
bool offersWindowPrinting(UINT id);

// True when the active document window's view carries out command 107.
bool activeWindowPrintsItself(CMDIFrameWnd* mainFrame);
// Sends command 107 to the active document window.
void printActiveWindow(CMDIFrameWnd* mainFrame);

}  // namespace host

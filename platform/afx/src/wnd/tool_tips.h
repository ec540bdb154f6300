#pragma once
// The framework's side of the tool tips that windows enable for themselves
// (CWnd::EnableToolTips).
#include "afx/wnd.h"

// Called with every message of a framework window before it is processed:
// mouse messages of a window with tool tips find and show its tool, a move
// over any other window hides a tip that is showing, and a window's end
// frees its tool tip control.
void AfxFilterToolTipMessage(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#pragma once
// The whole text of a window, or of a control of a dialog.
#include <windows.h>

#include <string>

std::string arcWindowText(HWND window);
std::string arcItemText(HWND dialog, int id);

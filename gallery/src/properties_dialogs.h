#pragma once
// The manager's small modal dialogs: the properties of a page (what it
// shows, and the thumbnail size of a gallery) and the arithmetic constant.
#include <windows.h>

namespace zylgal {

struct PageSettings {
    DWORD showOperands;
    DWORD showIcons;
    DWORD sizeIndex;  // gallery pages: 0 small, 1 medium, 2 large
};

// Dialog 200 (list and information pages) or, with `thumbnails`, 201
// (gallery pages). On OK the settings are written back; 1 when any of them
// changed, else 0 (also on Cancel).
int runPageProperties(HWND owner, PageSettings& settings, bool thumbnails);
// Dialog 202: on OK writes the constant and the base (0 hexadecimal, 1
// decimal, 2 octal, 3 binary) back and answers TRUE; Cancel leaves both.
BOOL runConstantDialog(WORD* value, WORD* base);

}  // namespace zylgal

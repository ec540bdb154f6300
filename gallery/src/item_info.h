#pragma once
// What the information page shows of an image buffer: the text and image
// of each node of its branch (the buffer itself, the groups format,
// calibration and acquisition, and their properties) and what a double
// click on a property does.
#include <windows.h>

namespace zylgal {

// Node ids: 0 the buffer; groups 100 to 102; properties 200 to 204 (format),
// 300 to 305 (calibration), 400 to 403 (acquisition).
// The node's text, at most size - 1 characters; its length.
int infoNodeText(WORD buffer, DWORD field, char* text, int size);
// The node's image in the page's image list; -1 none.
int infoNodeImage(WORD buffer, DWORD field);
// A double click on a property: above 1 its group is shown again, 1 the
// node itself, anything else means the property cannot be changed.
int infoNodeAction(WORD buffer, DWORD field);

// The manager's warning box (caption "Image Manager") with a language
// string; 1 at once while warnings are off, else the button pressed.
int showManagerWarning(HWND owner, UINT stringId, UINT style);

}  // namespace zylgal

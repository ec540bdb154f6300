#pragma once
// What the manager's drop targets share: whether a source's objects can be
// taken (items of another manager list, image files, other documents not
// open yet), and loading the files of a file source into image buffers.
#include <windows.h>

struct tagDRAGITEM;

namespace zylgal {

constexpr DWORD kListDragId = 16;

// One object: acceptable or not; `other` tells a document to be opened
// rather than loaded into a buffer.
bool isDropAcceptable(const tagDRAGITEM& item, bool* other);
// The check at 0x601: state 1 reads the source's objects (lParam the
// source) and remembers a source that has an acceptable one; other states
// pass while a source is remembered.
bool checkDragSource(HWND target, WPARAM state, LPARAM lParam);
// Loads the objects of a file source from `targetItem` on; false when the
// source is no file source.
bool loadDroppedFiles(HWND target, HWND source, WORD targetItem);

}  // namespace zylgal

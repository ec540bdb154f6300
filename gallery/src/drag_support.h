#pragma once
// What the manager's drop targets share: whether a source's objects can be
// taken (items of another manager list, image files, other documents not
// open yet), and loading the files of a file source into image buffers.
#include <windows.h>

struct tagDRAGITEM;

namespace zylgal {

class GalleryPage;

constexpr DWORD kListDragId = 16;

// More than one item of the page is selected.
bool severalSelected(GalleryPage* page);
// The item is the buffer that live acquisition fills (image buffers shown).
bool isLiveBuffer(GalleryPage* page, WORD item);
// The live acquisition buffer dragged on its own: it neither moves nor
// takes a drop.
bool liveBufferAlone(GalleryPage* page, WORD item);
// A stock cursor of the utility library as a drag feedback answer.
LRESULT stockCursorResult(int index);

// One object: acceptable or not; `other` tells a document to be opened
// rather than loaded into a buffer.
bool isDropAcceptable(const tagDRAGITEM& item, bool* other);
// The check at 0x601: state 1 reads the source's objects (lParam the
// source) and remembers a source that has an acceptable one; other states
// pass while a source is remembered.
bool checkDragSource(HWND target, WPARAM state, LPARAM lParam);
// A drop on item `target` (255 none) of a manager window: a file source's
// files loaded there (answer the target), another window's drop answered
// with target - 1, a manager item moved onto another item told to the
// visible tab (answer 0; `moved` gets the item, else 0).
LRESULT dropOnItem(HWND window, HWND source, WORD target, WORD* moved);
// After a drop the target tells the source that it took it.
void tellSourceDropDone(HWND source, HWND target);
// Loads the objects of a file source from `targetItem` on; false when the
// source is no file source.
bool loadDroppedFiles(HWND target, HWND source, WORD targetItem);

}  // namespace zylgal

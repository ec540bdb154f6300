#pragma once
// What the base library does when the user acts on image buffers in the
// image manager: deleting (asking first, as closing the buffer as a
// document asks), showing, duplicating, and telling a buffer's information.
#include <windows.h>

namespace zylbase_image_events {

// The manager's current image buffer; 0xFFFF without manager.
WORD currentBuffer();
// Deletes the buffer, or every selected buffer when it is selected. A
// buffer without a file is asked about first ("Save image buffer %u?");
// Cancel keeps it and the ones after it; a protected buffer is refused with
// the manager's warning.
void deleteWithQuestion(HWND owner, WORD buffer);
// Makes the buffer the current one and shows it in the focused viewport of
// the image window.
void showInImageWindow(WORD buffer);
// Copies the buffer into the first free buffer, which becomes the current
// one; the copy has no file of its own.
void duplicateIntoFreeBuffer(WORD buffer);
// The buffer's title, size, depth and file in a message box.
void showInformation(HWND owner, WORD buffer);

}  // namespace zylbase_image_events

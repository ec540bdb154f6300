#pragma once
// The host's commands on image buffers: the image manager's context menu
// (information, copy, paste, select all, copy into a free buffer, delete,
// protect) and the Edit menu's Copy and Paste of images. A command from the
// context menu acts on the buffer under the click that opened the menu,
// else on the manager's current buffer.
#include <windows.h>

namespace host {

// Registers the context menu's commands with the plug-in host interface.
void registerImageCommands();

// Edit > Copy: whether the active document window is the image window with
// an image in its active buffer, and putting that image on the clipboard.
bool canCopyActiveImage();
void copyActiveImage();
// Edit > Paste: whether the clipboard holds an image, and pasting it into
// the first free buffer.
bool canPasteImage();
void pasteImage();

}  // namespace host

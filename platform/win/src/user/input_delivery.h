#pragma once
// The one path from user input to window messages (see input_delivery.cpp).
#include "win/user.h"

namespace orv_user {

enum class MouseAction { Move, Press, Release };
enum class MouseButton { Left, Right, Middle };

// A pointer event at a screen point over (or captured from) a top-level
// window: activation, cursor and the posted client or non-client message.
void deliverMouse(HWND topLevel, POINT screen, MouseAction action, MouseButton button, bool doubleClick);
// A key pressed or released: queued for the window that has the focus when
// the program takes it, else for `fallback`.
void deliverKey(HWND fallback, int virtualKey, bool down, bool alt);
// Before a key or a pointer event the display reports with the modifiers
// held: Shift, Ctrl or Alt still down here though the display has them up
// (their release went to a window Qt kept from us: the owner its modal
// dialog blocks, or a menu of the menu bar opened by Alt and a letter) are
// let go first, so that the key is not read as Ctrl and the key, nor a
// click as Alt and the click.
void releaseModifiersLetGo(HWND fallback, bool shift, bool ctrl, bool alt);
// MK_* flags of the buttons and keys held now.
WPARAM keyFlagsForMouse();

// Queued input (winQueueMouseInput and the rest) reaches the application
// one event at a time, when it looks for a message and finds none: as a
// user's next event comes after the program has taken the previous one.
// Delivers the next queued event (the caller makes sure no input message
// still waits); true when it posted one.
bool feedQueuedInput();
bool isUserInputMessage(UINT message);

}  // namespace orv_user

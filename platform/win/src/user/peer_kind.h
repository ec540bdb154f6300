#pragma once
// What kind of window a top-level window is to the desktop: the Qt window
// type its peer takes, whether it may take the activation, and which window
// it belongs to (its owner, given to the window manager as transient parent).
#include "user/user_internal.h"

namespace orv_user {

enum class PeerKind {
    Main,    // a window of its own (frame windows)
    Dialog,  // an owned window with a caption: dialog boxes
    Tool,    // an owned tool window: floating bars
    Popup,   // a list or menu that drops down over everything and holds the mouse
    Tip,     // a tip that shows over everything and never takes the focus
};

PeerKind peerKindOf(const Window* w);
// Popups and tips never become the active window.
bool peerActivates(PeerKind kind);
// Without a caption the desktop draws no frame either.
bool peerFrameless(const Window* w);

}  // namespace orv_user

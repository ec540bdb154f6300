#pragma once
// The host's part in command routing and menus of the frame windows.
#include "hosa/records.h"

class CString;
class CWnd;

extern "C" {

// Nonzero when the host swallows the command: a command that the host has
// disabled, or a short-cut key while short cuts are switched off.
BOOL HOSADisableShortCuts(void* target, UINT id, int code, void* extra, void* handlerInfo);
// The last stage of command routing: nonzero when the host carried out a
// registered command that has a handler. With `handlerInfo` (the caller
// only asks whether a handler exists) nothing runs.
BOOL HOSASetStatusString(void* target, UINT id, int code, void* extra, void* handlerInfo);
// Nonzero when the message was a registered short-cut key and went to the
// window as its command, or, where that command is not carried out now (no
// window on the route handles it, or its handler answers a key's state
// query with disabled), went on to the window with the focus as a key.
BOOL HOSATranslateAccelerator(HWND window, MSG* message);
// The status-bar text of a command (`window` is the frame asking; not
// used): the description of a registered command, from its module's string
// callback (request 14001, kind 2), up to a first "\n". FALSE, and `text`
// untouched, when the host has no text for it.
BOOL HOSAGetMessageString(UINT id, CString* text, CWnd* window);
// Brings the items of a menu about to open up to date with the commands'
// states, and its entries of dynamic menus with their labels.
void HOSAInitMenuPopup(HMENU menu, void* window);
// The host's part when a menu item is selected (nothing so far).
void HOSAOnMenuSelect(UINT item, UINT flags, HMENU menu);
// Nonzero when the host drew or measured the owner-drawn item; the host
// draws none of its own.
BOOL HOSAOnDrawItem(void* window, int id, DRAWITEMSTRUCT* item);
BOOL HOSAOnMeasureItem(void* window, int id, MEASUREITEMSTRUCT* item);

}

// Marks a command as running through the host while it is alive, so that
// HOSAGetOnCommandInfo and HOSASetCommandReturnValue reach it.
class CHOSAOnCommand {
public:
    CHOSAOnCommand(HWND window, WPARAM wParam, LPARAM lParam);
    ~CHOSAOnCommand();
    CHOSAOnCommand(const CHOSAOnCommand&) = delete;
    CHOSAOnCommand& operator=(const CHOSAOnCommand&) = delete;

private:
    void* m_pCommand = nullptr;  // the record this scope put on the host's running list
};

#pragma once
// What the manager offers the host: its five commands with their string
// callback, its four menus, and the host events it follows (display and
// image changes, bar states, the menus after a language change).
#include <windows.h>

#include "hosa/hooks.h"

struct tagHOSACMD;
struct tagHOSASTRREQ;

namespace zylgal {

// Joins the events 14005, 14006, 14028, 14033 and 14051; TRUE when all
// were joined.
BOOL joinHostEvents();
// Leaves every joined event.
void leaveHostEvents();
// Registers the commands and menus at once: the manager starts after the
// host's registration events (its bar needs the main frame), so it does
// what their handlers do when it joins. TRUE when the commands registered.
BOOL registerWithHost();

// The command handlers and the string callback (for tests and the host).
LRESULT CALLBACK commandStrings(tagHOSASTRREQ* request);
LRESULT CALLBACK constantCommand(tagHOSACMD* command);
LRESULT CALLBACK defineConstantCommand(tagHOSACMD* command);
LRESULT CALLBACK maskCommand(tagHOSACMD* command);
LRESULT CALLBACK invertMaskCommand(tagHOSACMD* command);
LRESULT CALLBACK propertiesCommand(tagHOSACMD* command);

// The handlers of the image-change and bar-state events.
LRESULT CALLBACK onImageChanged(LPARAM record);
LRESULT CALLBACK onBarState(LPARAM record);
// The joined bar-state handler, to pass the event on.
HHOSAHOOK barStateHook();
// The size text of an image buffer, "%u x %u x %u" (width, height, bits).
void imageSizeText(WORD buffer, char* text, size_t size);

// The constant dialog: TRUE on OK with the value and base written back.
// Tests replace it to answer without a dialog.
using ConstantDialogProc = BOOL (*)(WORD* value, WORD* base);
ConstantDialogProc setConstantDialog(ConstantDialogProc dialog);

}  // namespace zylgal

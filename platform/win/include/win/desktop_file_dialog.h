#pragma once
// The desktop's own file dialog (Qt's, which follows the desktop's
// conventions and its portal where there is one), for callers that use no
// dialog template or hook. Without a display, off screen, or when the
// environment says ORVANTIX_FILE_DIALOG=own, it is not offered and the
// caller shows its own chooser.
#include "win/types.h"

#include <string>

struct WinFileDialogRequest {
    HWND owner = nullptr;
    bool save = false;
    const char* title = nullptr;        // null: "Open" or "Save As"
    const char* filter = nullptr;       // "description|patterns|...||", patterns separated by ';'
    int filterIndex = 1;                // 1-based; the chosen type on return
    const char* initialFolder = nullptr;
    const char* fileName = nullptr;     // initial name, or a path
    const char* defaultExtension = nullptr;  // added to a typed name without one (the chosen type's first)
    bool multiSelect = false;
    bool mustExist = false;
    bool overwritePrompt = false;
};

// The extension (without its dot) of a filter line's first pattern when it
// names one ("*.png;*.PNG" gives "png"); empty for "*.*", "*" or a pattern
// with wildcards after the dot. A name typed without an extension gets the
// one of the chosen type, as the desktop's dialogs do it.
std::string winFilterExtension(const std::string& patterns);

// Whether the desktop's dialog would be shown.
bool winDesktopFileDialogAvailable();
// Shows it. Returns 1 with the choice in the buffer form of the Windows
// file dialogs (one full path, or the folder and then each name, each
// ended by '\0', and a final '\0'), 0 when cancelled, -1 when not available.
int winDesktopFileDialog(WinFileDialogRequest& request, std::string& buffer);

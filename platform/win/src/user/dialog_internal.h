#pragma once
// Dialogs: the parsed template and the state the dialog manager keeps.
#include "user/user_internal.h"

namespace orv_user {

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::string className;
    std::string title;
    bool titleIsId = false;
    WORD titleId = 0;
    std::vector<BYTE> creationData;  // with its leading size word, as passed to WM_CREATE
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menuName;
    WORD menuId = 0;
    std::string className;
    WORD classAtom = 0;
    std::string title;
    bool hasFont = false;
    WORD pointSize = 0;
    WORD weight = 400;
    bool italic = false;
    std::string faceName;
    std::vector<DialogItemTemplate> items;
};

// Parses a DIALOG or DIALOGEX template; false when it is malformed.
bool parseDialogTemplate(const void* bytes, DialogTemplate& out);

struct DialogState : ControlState {
    ~DialogState() override;
    HFONT font = nullptr;
    bool ownsFont = false;
    int baseX = 8;  // dialog base units in pixels
    int baseY = 16;
    UINT defaultId = 0;
    HWND lastFocus = nullptr;
    bool ended = false;
    INT_PTR result = 0;
};

DialogState* dialogState(const Window* w);

// The controls of a dialog in tab order (z-order), with those of the
// shown child dialogs and control parents in it (a property sheet's page).
void collectControls(Window* parent, std::vector<Window*>& out);

// Moves to, or presses, the control whose text marks `letter` with '&'
// (among the controls of collectControls); false when no control does.
bool dialogMnemonic(HWND dialog, char letter);

}  // namespace orv_user

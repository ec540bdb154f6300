#pragma once
// Records and values that modules and the host exchange through the plug-in
// host interface. Records that carry handles, addresses or callbacks keep
// their field order with pointer-sized fields.
#include <windows.h>

// Host events that the host raises for registration.
#define MH_REGISTERFUNCS 14005  // register command tables
#define MH_REGISTERUI 14006     // register bars, bitmaps, menus, accelerators
#define MH_STORELABELS 14019    // store label kinds
#define MH_OPTIONPAGES 14024    // option sheets
#define MH_REGISTERMENUS 14057  // second menu stage: record {module instance, flag}

// Requests of a module's string callback (word 0 of `tagHOSASTRREQ`).
#define HOSA_REQ_TEXT 14001       // text of a command: id, string id, kind, buffer, size, flags
#define HOSA_REQ_LABEL 14002      // label of a command: id, buffer, size, flags
#define HOSA_REQ_GROUPNAME 14016  // name of a command group: tag word, buffer, size

// Flags of `tagHOSACMD`.
#define HOSACMD_QUERYSTATE 0x0002   // answer the state instead of carrying out
#define HOSACMD_CONTEXTMENU 0x0004  // the command comes from a context menu
#define HOSACMD_KEYBOARD 0x0008     // the command comes from a short-cut key
#define HOSACMD_BARBUTTON 0x0010    // the command comes from a bar button
#define HOSACMD_DROPDOWN 0x0080     // the drop-down part of a bar button

// Command state word (answer of a state query).
#define HOSASTATE_ENABLED 0x1
#define HOSASTATE_DISABLED 0x2
#define HOSASTATE_CHECKED 0x4
#define HOSASTATE_UNCHECKED 0x8

// Label kind of `HOSAStoreLabels` for commands that are not offered.
#define HOSALABEL_NOTOFFERED 2

// Options of `HOSAGetMenuLabel`.
#define HOSALABEL_NOMNEMONIC 0x0004  // drop the '&' markers
#define HOSALABEL_NOSHORTCUT 0x1000  // drop the key text after a tab

struct tagHOSACMD;
struct tagHOSASTRREQ;

// A command handler: its state word for a state query, else 1 done, 0 not
// done, 2 cancelled.
typedef LRESULT(CALLBACK* HOSACMDPROC)(tagHOSACMD* command);
// A module's string callback: 1 when it served the request, else 0.
typedef LRESULT(CALLBACK* HOSASTRPROC)(tagHOSASTRREQ* request);

// One row of a module's command table.
struct tagHOSAFUNC {
    WORD nID;
    WORD nHelpID;
    DWORD nFlags;
    WORD nStringID;  // menu text; the description is nStringID + 2
    WORD nTag;       // the module's command group, the same in every row
    HOSACMDPROC pfnHandler;  // null: a window handles the command
};

// Where a command came from when a bar button sent it; with the macro
// arguments the second part of `tagHOSACMD`.
struct tagHOSABUTTONREF {
    HWND hBar;
    UINT nIndex;  // the button's index in the bar
};

// The record the host hands to every command handler.
struct tagHOSACMD {
    DWORD nSize;
    DWORD reserved1[4];
    DWORD nID;
    DWORD nFlags;  // HOSACMD_*
    DWORD reserved2[4];
    tagHOSABUTTONREF button;
    LPVOID pArgs;     // cursor over the macro arguments; null without a macro call
    DWORD nArgFlags;  // bit 0: show the dialog even with arguments
    LPARAM lArgument; // the argument of a command sent with HOSASendCommand
    DWORD reserved3[4];
};

// Whether a command record only asks for the command's state.
inline bool HOSAAsksForState(const tagHOSACMD* command) { return command && (command->nFlags & HOSACMD_QUERYSTATE); }

// The request record of a module's string callback. The words after the id
// depend on the request (see HOSA_REQ_*); buffers travel in them, so every
// word is pointer-sized.
struct tagHOSASTRREQ {
    DWORD_PTR nRequest;
    DWORD_PTR reserved[4];
    DWORD_PTR nID;
    DWORD_PTR params[5];
};

// A command sent to the host with HOSASendCommand.
struct tagHOSASENDCMD {
    DWORD nSize;
    DWORD nID;
    DWORD nFlags;  // HOSACMD_* of the call
    HWND hOwner;   // the window that receives a command without a handler
    HWND hBar;     // the bar whose button sent it
    LPARAM lArgument;
    DWORD nRecording;  // the macro recorder's state at the call
    DWORD reserved[4];
};

// A menu of HOSARegisterMenus (16 bytes, no handles).
struct tagHOSAMENU {
    UINT nMenuID;     // menu resource in the given instance
    INT nPosition;    // where it goes (-1, -2: the host's choice)
    UINT nTitleID;    // string id of its title, 0 for none
    UINT nTargetID;   // the host menu it belongs to
};

// An accelerator of HOSARegisterAccels (8 bytes).
#define HOSAACCEL_CTRL 1
#define HOSAACCEL_SHIFT 2
#define HOSAACCEL_ALT 4
struct tagHOSAACCEL {
    UINT nCommand;
    WORD nKey;        // virtual-key code
    WORD nModifiers;  // HOSAACCEL_*
};

// A button bitmap of HOSARegisterBitmaps: a bitmap id of the tool-bar
// bitmap registry and a word that is 0.
struct tagHOSABITMAP {
    UINT nBitmapID;
    UINT nReserved;
};

// A bar button: bitmap id, image index and command; all 0 is a separator,
// bitmap 0 with a command a window control.
struct tagHOSABUTTON {
    UINT nBitmapID;
    UINT nImage;
    UINT nCommand;
};

#define HOSABAR_SHOWN 0x04000000
struct tagHOSABAR {
    UINT nBarID;
    UINT nTitleID;
    UINT nFlags;    // HOSABAR_SHOWN
    UINT nCommand;  // the command that shows or hides the bar
    UINT nButtons;
    tagHOSABUTTON* pButtons;
};

// The label procedure of a dynamic menu: writes the label of the entry with
// command `id` into the buffer (at most `size` characters with the
// terminator); FALSE when the entry has none (the host then leaves it out).
typedef BOOL(CALLBACK* HOSADYNLABELPROC)(UINT id, LPSTR buffer, UINT size, DWORD flags);

// A dynamic menu of HOSARegisterDynMenus: `nCount` commands from
// `nFirstID` whose labels change at run time (a recent-file list).
struct tagHOSADYNMENU {
    UINT nFirstID;
    UINT nCount;
    UINT nReserved;
    HOSADYNLABELPROC pfnLabel;
};

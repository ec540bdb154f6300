#pragma once
// What plug-in modules ask of the host beyond registration: handing over
// their module record, the menu the host is tracking, tracking a menu of
// theirs, and walking the host's commands.
#include <string>
#include <vector>

#include "hosa/records.h"

// The module record of OnUpdateConfiguration (handles and pointers
// pointer-sized, in the record's order).
struct tagHOSAMERGE {
    HINSTANCE hInstance;   // the module's resource instance
    LPCSTR pszModuleName;  // its file name ("spectra.dlx")
    DWORD dwFlags;
    const tagHOSAFUNC* pFuncs;  // its command table
    UINT nFuncs;
    const void* pMergeTable;  // rows of four 32-bit words: menu id, position, 0, menu id
    UINT nMergeRows;
    DWORD reserved[4];
};

// Module record flag: its commands are a shorter list of its rows (the
// user chose a smaller menu); the host offers only those.
#define HOSAMERGE_SHORTLIST 0x10000

// Called for each command of a walk; nonzero goes on.
typedef BOOL(CALLBACK* HOSACOMMANDPROC)(UINT id, const tagHOSAFUNC* row, LPCSTR path, LPARAM lParam);

extern "C" {

// Keeps a module's record for the host's menus; a record of a module that
// handed one before replaces it. FALSE without a record.
BOOL HOSAMergeDLL(const tagHOSAMERGE* record);
// The type of the menu the host is tracking (0 none); the host sets it
// while a menu of a kind is open.
DWORD HOSAGetTrackMenuType(void);
DWORD HOSASetTrackMenuType(DWORD type);
// Opens a registered menu's first pop-up at a screen point. The chosen
// command runs as the host's commands run: by its registered handler, else
// as WM_COMMAND to the owner (the main window when none is given); with
// TPM_RETURNCMD in the flags it is only returned. The chosen command, 0
// for none or a menu nobody registered.
UINT HOSATrackMenu(UINT menuID, HWND owner, int x, int y, DWORD reserved1, DWORD reserved2, DWORD flags);
// The screen rectangle of the button that sent a command (the button part
// of its command record) and the bar that holds it; either out-value may be
// null. FALSE when the bar is gone or has no such button.
BOOL HOSAGetButtonRectOfCommand(const tagHOSABUTTONREF* button, RECT* rect, HWND* bar);
// Walks the host's commands (every registered command, in id order) and
// its custom commands (macro files; the host has none yet), each given by
// its file path.
void HOSADoInternals(HOSACOMMANDPROC callback, LPARAM lParam);
void HOSADoCustoms(HOSACOMMANDPROC callback, LPARAM lParam);
// A text of a command: kind 4 its name (the menu text without '&' and key
// text). Its length; 0 and an empty buffer when there is none.
int HOSALoadIDF(UINT id, UINT kind, LPSTR buffer, int size);

}  // extern "C"

namespace hosa {

// The records modules handed over, in order.
std::vector<tagHOSAMERGE> mergedModules();
// True for a registered command that its module's record leaves out: the
// record is a shorter list (HOSAMERGE_SHORTLIST) of the module's rows (those
// of its command group) without it.
bool leftOutByModule(UINT id);

}  // namespace hosa

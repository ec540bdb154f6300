#pragma once
// The host's tool bars as modules and the application core reach them:
// sizes and flat style the host chooses, the buttons of registered bars,
// the host told of changes, bars found, shown and renamed, button
// rectangles, and pop-up menus. The host program does the work through the
// handlers it installs (hosa/host.h); without them the calls answer 0.
#include "hosa/records.h"

class CToolBar;

// The record of HOSAGetBarInfo, 7 pointer-sized words.
struct tagHOSABARINFO {
    DWORD_PTR nSize;     // 0: the record's size
    DWORD_PTR nFlags;    // 1: out: HOSABAR_SHOWN while the bar's window is visible
    HWND hWnd;           // 2: out: the bar's window
    DWORD_PTR nBarID;    // 3: in: the bar id (0: by name); out: the id found
    DWORD_PTR nCommand;  // 4: out: the command that shows and hides the bar
    LPCSTR pszName;      // 5: in: the bar's name when the id is 0
    DWORD_PTR reserved;  // 6
};

// Modes of HOSAUpdateBarSize.
#define HOSABARSIZE_SMALL 1  // the small images (18 x 16)
#define HOSABARSIZE_HOST 3   // the size the host uses now

extern "C" {

// Gives a bar (every bar of the host for null) the host's button and image
// sizes. FALSE without a host to ask.
BOOL HOSAUpdateBarSize(CToolBar* bar, DWORD mode);
// Gives a bar the host's flat or raised buttons (mode 2: as the host's
// setting says).
BOOL HOSAUpdateFlatStyle(CToolBar* bar, DWORD mode);
// Tells the host that a bar changed: code 1 the user changed its buttons,
// 2 it was rebuilt leaving buttons out, 3 its flat style changed. The
// host's answer; 0 without a host.
DWORD HOSABarCallback(DWORD code, CToolBar* bar, DWORD data);
// The host brings the bars of an id (every bar for 0) up to date.
BOOL HOSARefreshBar(UINT barID);
// Fills the record for a bar the host knows: by id, or by name (its title,
// without regard to case) when the id is 0. FALSE when the host does not
// know it.
BOOL HOSAGetBarInfo(tagHOSABARINFO* info);
// Shows or hides the host's bar of an id.
BOOL HOSAShowBar(UINT barID, BOOL show);
// Gives the host's bar of an id a new title.
BOOL HOSARenameBar(UINT barID, LPCSTR title, DWORD reserved);
// Fills a bar with the buttons registered for a bar id (HOSARegisterBars).
// FALSE when no bar of that id is registered or the bar refuses them.
BOOL HOSASetButtons(CToolBar* bar, UINT barID);
// Every registered button equal to `from` (any button of from's command
// when from's bitmap id is 0) becomes `to`, and the bars that show them
// follow. FALSE when no registered button matched.
BOOL HOSAModifyButton(const tagHOSABUTTON* from, const tagHOSABUTTON* to);

}

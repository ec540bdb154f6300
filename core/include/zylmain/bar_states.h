#pragma once
// Bar states and bar files: the layout of a frame's control bars saved to
// and restored from a profile file beside the user's profile, tool bars
// named there by their keys; the visibility of each document type's bars;
// the flat bar functions that find, show, dock, float, refresh and name
// bars; the scope guards that switch saving and loading off.
#include <afx/bars.h>
#include <afx/frame.h>

#include "zylmain/toolbar.h"

// The record of MH_SHOWCONTROLBAR.
struct tagMHSHOWCONTROLBAR {
    CFrameWnd* pFrame;
    CControlBar* pBar;
    BOOL bShow;
    BOOL bDelay;
};

// The record of MH_SETDOCKSTATE.
struct tagMHSETDOCKSTATE {
    CFrameWnd* pFrame;
    CDockState* pDockState;
};

// The record of MH_BARSTATE (the first nine words of 29, pointer-sized).
struct tagMHBARSTATE {
    DWORD_PTR bSave;                   // 1 saving, 0 loading
    DWORD_PTR nBarID;
    const char* pszProfile;            // the file in use (the bar file or its copy)
    const char* pszSection;            // key-Bar0
    CControlBar* pBar;
    DWORD_PTR bToolBar;                // 1 for a CZylToolBar
    CControlBarInfo* pInfo;            // the bar's current state
    BOOL* pbVisible;                   // loading: the visibility that will be applied
    CControlBarInfo* pNewInfo;         // loading: the state read from the file
    DWORD_PTR reserved[20];
};

// The record of MH_MDIBARSTATE: 94 packed bytes, the window's address
// pointer-sized.
#pragma pack(push, 1)
struct tagMHMDIBARSTATE {
    DWORD bSave;      // 1 saving, 0 loading
    WORD nDocType;    // the document type
    CWnd* pWnd;       // the document window
    DWORD dwFlags;    // the load flags
    BYTE reserved[94 - 10 - sizeof(CWnd*)];
};
#pragma pack(pop)

// The record a bar's change callback gets before its state is saved
// (code 4) and loaded (code 5).
struct tagZYLBARSAVE {
    const char* pszSection;
    const char* pszProfile;
};
struct tagZYLBARLOAD {
    const char* pszSection;
    BOOL* pbVisible;
    const char* pszProfile;
};

// LoadBarStates flags.
#define BARLOAD_VISIBLE 0x01        // added to every bar's mode: shown
#define BARLOAD_HIDEMISSING 0x02    // bars the file does not hold are hidden
#define BARLOAD_HIDE 0x04           // hidden
#define BARLOAD_EMPTYBARS 0x10      // the wanted-visible rule also for bars without buttons
#define BARLOAD_EVENWHENOFF 0x40    // load even when loading is switched off

// Scope guards of the switches.
class CBarEnableLoadState {
public:
    explicit CBarEnableLoadState(BOOL enable);
    ~CBarEnableLoadState();
    CBarEnableLoadState(const CBarEnableLoadState&) = delete;
    CBarEnableLoadState& operator=(const CBarEnableLoadState& other) = default;

private:
    int m_nPrevious;
};

class CBarEnableSaveState {
public:
    explicit CBarEnableSaveState(BOOL enable);
    ~CBarEnableSaveState();
    CBarEnableSaveState(const CBarEnableSaveState&) = delete;
    CBarEnableSaveState& operator=(const CBarEnableSaveState& other) = default;

private:
    int m_nPrevious;
};

class CBarEnableLoadSave {
public:
    explicit CBarEnableLoadSave(BOOL enable);
    ~CBarEnableLoadSave();
    CBarEnableLoadSave(const CBarEnableLoadSave&) = delete;
    CBarEnableLoadSave& operator=(const CBarEnableLoadSave& other) = default;

private:
    int m_nPreviousLoad;
    int m_nPreviousSave;
};

// Applies a dock state to a frame through the host event MH_SETDOCKSTATE.
BOOL SetDockState(CFrameWnd* frame, const CDockState& state);
// Docks a bar in a docked dock bar (59419 to 59422): position 3 in the first
// gap that takes it, 2 at the end of the row that has room, else after the
// last bar. FALSE for another dock bar.
BOOL DockBar(CControlBar* bar, UINT dockBarID, int position);
// Docks `bar` right of `leftOf`, on its side.
BOOL DockLeftOf(CControlBar* bar, CControlBar* leftOf);
// Floats a bar near the frame's document area, cascading 70 pixels a call.
BOOL FloatBar(CControlBar* bar);

// appMakeRectVisible flags.
#define MKVIS_MARGIN 0x2      // the margin is the left and top of the RECT* given next
#define MKVIS_ARGLIST 0x4     // the next argument is a va_list* holding the further ones
#define MKVIS_POINT 0x8       // the rectangle is a point (its left and top)
#define MKVIS_KEEPLEFT 0x10   // an edge left or above the work area only goes up to -2

// The callback of barEnum.
typedef BOOL (*BARENUMPROC)(HWND bar, LPARAM data, CZylToolBar* toolBar);

extern "C" {

BOOL barSaveStates(void);
BOOL barLoadStates(void);
BOOL barEnableSaveState(BOOL enable);
BOOL barEnableLoadState(BOOL enable);
BOOL barMDISaveState(CWnd* window, BOOL force, const char* file);
BOOL barMDILoadState(CWnd* window, BOOL force, const char* file);
BOOL barSetActiveProfile(const char* file);
BOOL barGetActiveProfile(char* buffer, int size);
BOOL barGetDefaultProfile(char* buffer, int size);
BOOL barIsStoredInProfile(HWND bar, char* file, int fileSize, char* section, int sectionSize);
BOOL barIsStoredInFile(HWND bar, const char* file, char* section, int sectionSize);

// An id (below 0x10000) or the address of a bar's name.
HWND barGet(UINT_PTR idOrName, HWND frame);
HWND barGetByKey(const char* key);
int barGetKey(HWND bar, char* buffer, int size);
BOOL barSetTitle(HWND bar, const char* title, BOOL local);
int barGetTitle(HWND bar, char* buffer, int size);
UINT barSetHelpID(HWND bar, UINT id);
BOOL barEnum(BARENUMPROC callback, LPARAM data, DWORD reserved);
HWND CWndToHWND(CWnd* window);
HWND CCmdTargetToHWND(CCmdTarget* target);

// Shows or hides a bar; while the application starts it also becomes the
// bar's wanted visibility.
BOOL barShow(HWND bar, BOOL show);
BOOL macShowBar(UINT_PTR idOrName, BOOL show);
BOOL barDock(HWND bar, UINT dockBarID, int position);
BOOL barFloat(HWND bar);
BOOL barIsFloating(HWND bar);
BOOL barRecalcLayout(HWND frame, BOOL delay);
BOOL barCalcDynamicLayout(HWND bar, int length, DWORD mode, int* cx, int* cy);
BOOL barSetHeight(HWND bar, int height);
BOOL barRefresh(HWND bar, BOOL erase);
int barEnableRefresh(BOOL enable, HWND bar);
BOOL barRefreshTitle(HWND bar);
void barSetIdleRefresh(void);
void barSetIdleResize(void);

// Moves the rectangle (keeping its size) so that enough of it lies in the
// work area of its monitor (the primary one when it lies on none): at
// least the margin, by default the system's icon size. TRUE when it moved.
BOOL appMakeRectVisible(RECT* rect, DWORD flags, ...);
BOOL appMakePointVisible(POINT* point, DWORD flags, ...);

}  // extern "C"

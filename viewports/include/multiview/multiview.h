#pragma once
// The viewport library: a document window whose client area is a grid of
// viewports, each showing an image buffer of the imaging engine. Everything
// outside the library reaches the current viewport window through these
// functions; without a current window they answer their empty value.
//
// Viewports are numbered from 1 in reading order; index -1 means the
// focused viewport, 0 the window as a whole (window properties). A grid is
// one number: columns × 10 + rows (11 a single viewport).
#include <windows.h>

class CPalette;
class CWnd;
struct tagMDIIMG;

// Window properties (index 0).
enum : int {
    MVP_PROP_COUNT = 1,
    MVP_PROP_GRIDCODE = 2,
    MVP_PROP_FOCUS = 3,
    MVP_PROP_COLUMNS = 4,
    MVP_PROP_ROWS = 5,
    MVP_PROP_USER1 = 7,
    MVP_PROP_USER2 = 8,
    MVP_PROP_DUALSCREEN = 11,
    MVP_PROP_TOOLBAR = 12,
    MVP_PROP_SIZELIMIT = 14,
    MVP_PROP_REPAINT = 16,
    MVP_PROP_FRAMEEXTRAX = 17,
    MVP_PROP_FRAMEEXTRAY = 18,
    MVP_PROP_BITMAPS = 19,
    MVP_PROP_RELEASEDELAY = 20,
    MVP_PROP_STRETCHMODE = 21,
};

// Viewport properties (index 1 .. count or -1).
enum : int {
    MVP_PROP_LINK = 51,
    MVP_PROP_WINDOW = 52,
    MVP_PROP_FRAME = 53,
    MVP_PROP_GRIDVIEW = 54,
    MVP_PROP_DDB = 55,
    MVP_PROP_WIDTH = 56,
    MVP_PROP_HEIGHT = 57,
    MVP_PROP_FIXEDZOOM = 58,
    MVP_PROP_SYNC = 59,
    MVP_PROP_NORMALWIDTH = 60,
    MVP_PROP_NORMALHEIGHT = 61,
};

// Long properties.
enum : int {
    MVP_LPROP_OBJECT = 63,
    MVP_LPROP_RESTOREPOS = 80,
    MVP_LPROP_RESTORESIZE = 81,
    MVP_LPROP_FRAMERECT = 82,
    MVP_LPROP_VIEWRECT = 83,
    MVP_LPROP_ZOOM = 100,
    MVP_LPROP_SCALE = 101,
    MVP_LPROP_STRETCH = 102,
    MVP_LPROP_RECORD = 103,
    MVP_LPROP_IMAGERECT = 104,
    MVP_LPROP_VISIBLERECT = 105,
};

// CloseSubDoc of the viewport window with this "ask" closes an image buffer
// even when it is write-protected or modified.
inline constexpr int MVP_CLOSE_FORCE = -1;

// An entry of mvpSetLinkList / mvpGetLinkList.
struct MVPLINK {
    DWORD index;
    DWORD buffer;
};

// Whether the viewport `other` follows the viewport `source`.
typedef BOOL (*MVPSYNCPROC)(HWND source, HWND other);

extern "C" {

// ---- module ---------------------------------------------------------------
BOOL mvpInitDLL(int, int, int);
BOOL mvpExitDLL(void);
// Opens a viewport window; the focused viewport's window handle.
HWND mvpNewDocument(void);

// ---- grid and focus -------------------------------------------------------
BOOL mvpSetGrid(int columns, int rows);
BOOL mvpGetGrid(DWORD* columns, DWORD* rows);
BOOL mvpIsSingleMode(void);
int mvpGetFocusIndex(void);
BOOL mvpSetFocusIndex(int index);
BOOL mvpSetActiveViewport(int index);
BOOL mvpGetFocusXY(DWORD* x, DWORD* y);
BOOL mvpSetFocusXY(int x, int y);
int mvpGetIndexFromXY(int x, int y);
BOOL mvpGetXYFromIndex(int index, DWORD* x, DWORD* y);
BOOL mvpIsValidLinkIndex(int index);
int mvpGetViewPortFromPoint(const POINT* screenPoint);
BOOL mvpShowCaptions(BOOL show);
BOOL mvpActivateOnClick(BOOL activate);
LRESULT mvpActivateDoc(BOOL activate);
BOOL mvpShowDualScreen(BOOL on);
BOOL mvpIsDualScreen(void);

// ---- links ----------------------------------------------------------------
BOOL mvpSetLinkIndex(int index, WORD buffer);
BOOL mvpSetLinkXY(int x, int y, WORD buffer);
BOOL mvpSetLinkList(const MVPLINK* list, int count);
int mvpGetLinkList(MVPLINK* list);
WORD mvpGetLinkIndex(int index);
WORD mvpGetLinkXY(int x, int y);
BOOL mvpIsLinkEmpty(void);

// ---- windows and records --------------------------------------------------
HWND mvpGetWindowIndex(int index);
HWND mvpGetWindowXY(int x, int y);
HBITMAP mvpGetDDBIndex(int index);
HBITMAP mvpGetDDBXY(int x, int y);
tagMDIIMG* mvpGetViewport(int index);
tagMDIIMG* mvpGetMDI(void);
HWND mvpGetMDIWindow(void);
int mvpGetIndexFromIMG(const tagMDIIMG* record);
BOOL mvpGetImageSizeFromIMG(const tagMDIIMG* record, LONG* width, LONG* height);
double mvpGetImageZoomFromIMG(const tagMDIIMG* record);
int mvpGetPropSize(DWORD kind, SIZE* size);
HWND mvpSetMenuWnd(HWND window);
HWND mvpGetMenuWnd(void);
HWND mvpClearMenuWnd(void);
int mvpGetMenuIndex(void);

// ---- zoom -----------------------------------------------------------------
BOOL mvpSetZoom(int index, double zoom);
double mvpGetZoom(int index);
double mvpCalculateAdjustZoom(int index, BOOL force);
BOOL mvpAdjustViewZoom(int index);
BOOL mvpAdjustViewSize(int index);

// ---- painting and updates -------------------------------------------------
BOOL mvpPaint(void);
void mvpUpdateView(int index, BOOL update);
void mvpUpdateCaption(WORD buffer);
int mvpUpdateViewportColors(CWnd* viewport, CPalette* palette, BOOL background);
void mvpDisplayChange(DWORD, long);
void mvpEnableUpdate(BOOL enable);
void mvpNotifyMove(void);

// ---- properties -----------------------------------------------------------
LONG_PTR mvpGetProperty(int index, int id);
LONG_PTR mvpSetProperty(int index, int id, LONG_PTR value);
BOOL mvpGetPropertyLong(int index, int id, void* out);
BOOL mvpSetPropertyLong(int index, int id, void* in);

// ---- synchronisation ------------------------------------------------------
BOOL mvpInitSyncronisation(HWND source, BOOL redraw, MVPSYNCPROC callback);
HWND mvpGetSyncronizedHWND(void);
void mvpExitSyncronisation(void);
MVPSYNCPROC mvpSetSyncronisationProc(MVPSYNCPROC callback);
MVPSYNCPROC mvpGetSyncronisationProc(void);

// ---- full screen ----------------------------------------------------------
// The window procedure of the full-screen window ("ZYLVgaFull").
LRESULT CALLBACK mvpFullScreenWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // extern "C"

/*
 * Declares the windowing interface that programs written for Windows expect: message numbers,
 * styles, records and the functions that work on windows, menus, dialogs and controls. A program
 * registers a class with a window procedure, creates windows of it and runs a loop in which
 * GetMessage fetches a message, TranslateMessage derives characters and DispatchMessage calls the
 * procedure; what the procedure does not handle goes to DefWindowProc. The controls are windows
 * too: they are driven by sending them the numbered messages below, often with a pointer to a
 * record in lParam, and they report back through WM_COMMAND or WM_NOTIFY. Many numbers are reused
 * between groups, so a constant has a meaning only together with the message, field or window
 * class it belongs to. The functions whose names start with win have no Windows counterpart; they
 * serve frameworks, scripts and tests.
 */
#pragma once
// The window system: windows and their classes, messages and the message
// queue, timers, geometry, activation and input state, painting entry
// points, menus and accelerators, dialogs and message boxes, the standard
// and common controls, MDI, the clipboard and dropped files.
//
// Windows are our own objects; Qt widgets only show them. Everything here
// works without a display.
#include "win/types.h"
#include "win/gdi.h"

// The four handle structs here are declared and not defined, like those in types.h: the distinct
// pointer types keep an HDROP from being passed as an HIMAGELIST, and nobody outside the
// implementation can look inside.
struct HDWP__;
using HDWP = HDWP__*;
struct HDROP__;
using HDROP = HDROP__*;
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;
struct HTREEITEM__;
using HTREEITEM = HTREEITEM__*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// ---- messages -----------------------------------------------------------
#define WM_NULL 0x0000
// Sent while CreateWindowEx is still running, after WM_NCCREATE. By the Windows convention an
// answer of -1 makes the creation fail, so a procedure that handles it has to return 0 on success.
#define WM_CREATE 0x0001
// Arrives while the child windows still exist; WM_NCDESTROY follows once they are gone and is the
// last message a window gets. An object attached to a window is therefore released in
// WM_NCDESTROY, not here.
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
// The low word of wParam holds one of the WA_ codes and the high word tells whether the window is
// minimized, so wParam has to be split with LOWORD before it is compared.
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// Generated from the window's invalid area and not stored like a posted message. As long as the
// area is not validated, by BeginPaint or ValidateRect, the message keeps coming back.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// Belongs to the queue and to no window, so a window procedure does not see it: GetMessage answers
// 0 on it and so ends the message loop.
#define WM_QUIT 0x0012
// wParam carries the DC to erase with. A nonzero answer says that the background is done; zero
// leaves it marked for erasing, which BeginPaint then reports in fErase.
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
// The low word of lParam is the hit-test code and the high word the mouse message that caused it.
// A nonzero answer stops further processing, so a window that sets its own cursor returns TRUE.
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
// The owner-draw messages go to the control's parent with a record in lParam: DRAWITEMSTRUCT here,
// then MEASUREITEMSTRUCT, DELETEITEMSTRUCT and, for WM_COMPAREITEM, COMPAREITEMSTRUCT.
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
// lParam points to a WINDOWPOS that the receiver may still change, which is the place to limit a
// move or a resize. In WM_WINDOWPOSCHANGED the same record only reports what happened, and the
// default handling of that message is what sends WM_MOVE and WM_SIZE.
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
// lParam points to a record that begins with an NMHDR. Read the header's code first; it decides
// which larger record the pointer may be cast to.
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_NOTIFYFORMAT 0x0055
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
// Asks for the client area of a window. With wParam TRUE, lParam points to NCCALCSIZE_PARAMS; with
// FALSE it points to a single RECT, so wParam has to be looked at before the pointer is used.
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
// Shares its number with WM_KEYDOWN: WM_KEYFIRST and WM_KEYLAST are the two ends of a filter range
// for GetMessage and PeekMessage, not messages of their own. WM_MOUSEFIRST and WM_MOUSELAST work
// the same way.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
// Sent after the controls of the dialog have been created, so they can be filled here. The dialog
// procedure's answer decides the focus: TRUE lets the dialog set it, FALSE means the procedure has
// already done so.
#define WM_INITDIALOG 0x0110
// The low word of wParam is the id and the high word the notification code; lParam is the
// control's window, or null for a menu or an accelerator. A menu choice has code 0 and an
// accelerator code 1, and BN_CLICKED is 0 too, so lParam tells a button from a menu.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_UNINITMENUPOPUP 0x0125
// The seven WM_CTLCOLOR messages ask the parent for colors: wParam is the control's DC, lParam its
// window, and the answer is a brush for the background. The control does not take ownership of the
// brush, so the parent keeps it alive and deletes it.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// Its lParam holds screen coordinates, unlike the button and move messages above, whose points are
// relative to the client area. Convert with ScreenToClient before comparing the two.
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELAST 0x020A
#define WM_PARENTNOTIFY 0x0210
// Tells a window that it has lost the mouse capture, also when it gave it up itself with
// ReleaseCapture. Drag state is best dropped here, because the button-up message may then go
// elsewhere.
#define WM_CAPTURECHANGED 0x0215
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229
#define WM_MDISETMENU 0x0230
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_DROPFILES 0x0233
#define WM_MDIREFRESHMENU 0x0234
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_RENDERFORMAT 0x0305
#define WM_RENDERALLFORMATS 0x0306
#define WM_DESTROYCLIPBOARD 0x0307
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTEISCHANGING 0x0310
#define WM_PALETTECHANGED 0x0311
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
// From here on each window class numbers its own messages, so the same value means different
// things: 0x0401 is TB_ENABLEBUTTON to a tool bar, TTM_ACTIVATE to a tool tip, PBM_SETRANGE to a
// progress bar and SB_SETTEXT to a status bar. Sending one to the wrong class is not detected by
// its number.
#define WM_USER 0x0400
// Messages private to a program start here, above the range that control classes use, so they do
// not collide with a control's WM_USER messages.
#define WM_APP 0x8000

// WM_ACTIVATE
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
// WM_SIZE
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
// WM_MOUSEACTIVATE
#define MA_ACTIVATE 1
// The two EAT answers also discard the click: the window is activated, or not, but the button
// message that started it does not arrive.
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4
// WM_SHOWWINDOW lParam
#define SW_PARENTCLOSING 1
#define SW_PARENTOPENING 3
// WM_NCHITTEST
#define HTERROR (-2)
// Passes the point on to the window underneath in the same thread. Since it and HTERROR are
// negative, a hit-test code taken from a message word needs a signed cast before it is compared.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
// The eight sizing borders and corners run without a gap from 10 to 17, so a range test from
// HTLEFT to HTBOTTOMRIGHT finds out whether a point lies on a sizing edge.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20
// mouse key state in wParam
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
// One notch of the wheel. Finer wheels send smaller steps, so a receiver adds the deltas up and
// acts for each full 120: three messages of 40 make one notch.
#define WHEEL_DELTA 120
// The cast to short brings the sign back that LOWORD drops. A point 5 pixels left of the window is
// packed as 0xFFFB; LOWORD alone gives 65531, and the cast gives -5. This matters during mouse
// capture, when negative coordinates are ordinary.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
#define GET_WHEEL_DELTA_WPARAM(wp) (static_cast<short>(HIWORD(wp)))
// WM_SYSCOMMAND
#define SC_SIZE 0xF000
// On Windows the low four bits of wParam in WM_SYSCOMMAND are used by the system, so mask with
// 0xFFF0 before comparing: a move started from the caption can arrive as 0xF012 and still is
// SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
// scroll codes of WM_HSCROLL/WM_VSCROLL
#define SB_LINEUP 0
// The horizontal codes repeat the numbers of the vertical ones, so one switch can serve both
// messages, but it cannot list both names of a pair as separate cases.
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
// The thumb codes carry the position in the high word of wParam, which holds 16 bits only. For
// larger ranges read nTrackPos through GetScrollInfo with SIF_TRACKPOS.
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
// scroll bar kinds
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
// Stands for both bars in ShowScrollBar and EnableScrollBar. It is a number after SB_CTL and not a
// mask of SB_HORZ and SB_VERT, which are 0 and 1.
#define SB_BOTH 3

// ---- window styles ------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
// The suffix L makes these constants 64 bits wide on 64-bit Linux, where this value is positive.
// It fits a DWORD unchanged, but in a LONG, such as the style field of CREATESTRUCT, it turns
// negative and no longer compares equal; cast to DWORD first.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Made of two bits, WS_BORDER and WS_DLGFRAME (0x00800000 | 0x00400000). A window with only a
// border has one of them, so the test for a caption is (style & WS_CAPTION) == WS_CAPTION, not a
// test for nonzero.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// WS_MINIMIZEBOX and WS_MAXIMIZEBOX share their bits with WS_GROUP and WS_TABSTOP. Which pair is
// meant depends on the window: the boxes belong to windows with a caption and system menu, the
// other two to controls in a dialog.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// Adds up to 0x00CF0000. WS_OVERLAPPED contributes nothing because it is 0, so it cannot be tested
// for as a bit; a window is overlapped when it has neither WS_POPUP nor WS_CHILD.
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
#define WS_EX_LEFT 0x00000000L
// Lets the keyboard navigation of a dialog go into the children of this window, so nested pages
// take part in the Tab order of the outer dialog.
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)

// class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// Without this class style the second press of a double click arrives as another WM_LBUTTONDOWN;
// the DBLCLK messages are only made for classes that ask for them.
#define CS_DBLCLKS 0x0008
// Each window of the class keeps one DC of its own, so settings made in it last between GetDC
// calls. With an ordinary DC they have to be made anew each time.
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// The smallest int, -2147483648, which no real position uses. Given as x or as width of an
// overlapped window it leaves the choice to the system, and the y or height beside it is then not
// taken as a coordinate.
#define CW_USEDEFAULT (static_cast<int>(0x80000000))

// ---- records ------------------------------------------------------------
struct MSG {
    // Null for a message posted to the thread and not to a window. DispatchMessage has no
    // procedure to call for such a message, so the loop has to handle it itself.
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    // The cursor in screen coordinates at the time of the message, whereas the point in lParam of
    // most mouse messages is relative to the client area.
    POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASS {
    UINT style;
    // Called for each message of every window of the class, so anything that differs between
    // windows has to be kept with the window, for instance under GWLP_USERDATA or in its extra
    // bytes.
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // Either a brush handle or a system color number plus one, cast to HBRUSH; the one is added so
    // that color 0 can be told from null. Null means that the window erases its background itself.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using WNDCLASSA = WNDCLASS;
using LPWNDCLASS = WNDCLASS*;

struct WNDCLASSEX {
    // The caller sets it to sizeof(WNDCLASSEX) before registering or asking; by the Windows
    // convention a wrong size makes the call fail. The older WNDCLASS has neither this field nor
    // hIconSm.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
using WNDCLASSEXA = WNDCLASSEX;
using LPWNDCLASSEX = WNDCLASSEX*;

struct CREATESTRUCT {
    // The last argument of CreateWindowEx, passed through unchanged. It is the usual way to hand
    // an object to the window procedure, which reads it in WM_NCCREATE or WM_CREATE; for an MDI
    // child it points to an MDICREATESTRUCT instead.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // The geometry stands in the reverse of the argument order of CreateWindowEx: height, width,
    // y, x. Initializing this record by position with x first would swap the values without a
    // compiler error.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCTA = CREATESTRUCT;
using LPCREATESTRUCT = CREATESTRUCT*;

// Comes in with the system's defaults already filled in, so a handler of WM_GETMINMAXINFO
// overwrites only the limits it cares about. The track sizes bound what the user can reach by
// dragging; the Max pair applies to the maximized window.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

// The fields mirror the arguments of SetWindowPos. A position or size counts only when flags lacks
// SWP_NOMOVE or SWP_NOSIZE, so check the flags before using x, y, cx or cy.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

struct NCCALCSIZE_PARAMS {
    // On entry the first rectangle is the proposed window rectangle, the second the old window and
    // the third the old client area. The handler replaces the first with the new client area, so
    // the order in which they are read and written matters.
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

struct WINDOWPLACEMENT {
    // Set to sizeof(WINDOWPLACEMENT) before either placement call. The normal rectangle is kept
    // while the window is minimized or maximized, which makes this record the right one for saving
    // a window's place between runs.
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// Stands first in every notification record in this header, so one pointer serves as NMHDR* and,
// once code is known, as the pointer to the full record. A new record has to keep it as its first
// member.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    // Unsigned, while the notification codes count down from zero and so wrap to large values:
    // TCN_SELCHANGE is 0 - 550 - 1, which is 0xFFFFFDD9. Comparing it with a signed negative int
    // brings sign-conversion warnings.
    UINT code;
};
using LPNMHDR = NMHDR*;

struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};

struct HELPINFO {
    UINT cbSize;
    int iContextType;
    // The control id or menu item id, according to iContextType; the type also decides whether
    // hItemHandle is a window or a menu.
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};
#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002

// ---- window classes and objects ------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc);
ATOM RegisterClassA(const WNDCLASS* wc);
// The returned atom is 0 on failure. A class has to be registered before the first CreateWindowEx
// that names it, and its name can afterwards be given either as the string or as the atom in the
// low word of the pointer.
ATOM RegisterClassEx(const WNDCLASSEX* wc);
ATOM RegisterClassExA(const WNDCLASSEX* wc);
// Works only when no window of the class is left, so the windows are destroyed first.
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc);
BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR className, WNDCLASSEX* wc);
int GetClassName(HWND hwnd, LPSTR name, int size);
int GetClassNameA(HWND hwnd, LPSTR name, int size);

// The negative indices name the fixed fields of a class; indices from 0 up are byte offsets into
// the extra bytes reserved with cbClsExtra. The two ranges do not overlap, so one function can
// serve both.
#define GCL_MENUNAME (-8)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCLP_HICONSM (-34)
// Reads what is shared by all windows of the class. Setting the procedure or the cursor through
// SetClassLongPtr therefore reaches beyond the window that was passed in; for one window use
// SetWindowLongPtr.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);
// Answers 32 bits, which cannot hold a pointer or handle of a 64-bit process; use GetClassLongPtr
// for the GCLP_ indices.
DWORD GetClassLong(HWND hwnd, int index);
DWORD SetClassLong(HWND hwnd, int index, LONG value);

// The procedure runs several times before this returns, so code in it cannot yet rely on a
// variable that the returned handle is assigned to. For a WS_CHILD window the menu argument is not
// a menu but the child's id, cast to HMENU. Null means that the creation failed or was refused.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Creation hook of the calling thread: called for every window the thread
// creates, once the window has its handle and before its first message (the
// place of a creation hook on Windows). A framework attaches its window
// object there and may subclass the window, so that the object sees the
// whole creation. NULL removes the hook.
using WinCreateWindowHook = void (*)(HWND hwnd, void* context);
// There is one hook for the thread, and context is handed back to it on each call, so the caller
// keeps what it points to alive until the hook is replaced or removed.
void winSetCreateWindowHook(WinCreateWindowHook hook, void* context);
// Mouse message hook: sees every mouse message DispatchMessage is about to
// deliver (the place of a mouse hook on Windows), so that a service can follow
// presses and moves in any window, its descendants included. The window
// gets the message after the hook. NULL removes the hook.
using WinMouseMessageHook = void (*)(const MSG* msg, void* context);
// The hook only watches: it returns nothing and the message pointer is const, so it can neither
// swallow nor change the message. Messages sent straight to a window with SendMessage do not pass
// through DispatchMessage and so are not seen here.
void winSetMouseMessageHook(WinMouseMessageHook hook, void* context);
// Destroys the children and the owned windows as well. Handles to any of them are invalid
// afterwards, and code running inside a procedure of the window must not touch its object once
// WM_NCDESTROY has released it.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// For a popup window this answers the owner, not a parent. Use GetAncestor with GA_PARENT for the
// true parent, and GetWindow with GW_OWNER for the owner alone.
HWND GetParent(HWND hwnd);
// Leaves the style bits alone: a window that goes from top-level to child needs WS_POPUP cleared
// and WS_CHILD set by the caller. The answer is the previous parent.
HWND SetParent(HWND child, HWND newParent);
HWND GetDesktopWindow();
#define GA_PARENT 1
#define GA_ROOT 2
// Follows owners as well as parents, so from a control in an owned dialog it reaches the main
// window, where GA_ROOT stops at the dialog.
#define GA_ROOTOWNER 3
HWND GetAncestor(HWND hwnd, UINT flags);
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6
// Walking siblings with GW_HWNDNEXT goes down the z-order. A loop that moves or destroys windows
// on the way should fetch the next handle before it touches the current one.
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT relation);
HWND GetLastActivePopup(HWND hwnd);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);
// Visits all descendants, not just the direct children, until the callback answers FALSE. For
// direct children only, walk with GW_CHILD and GW_HWNDNEXT.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param);
HWND FindWindow(LPCSTR className, LPCSTR windowName);
// Searches the direct children of parent that follow childAfter in z-order, so passing the last
// hit back in finds the next one. A null class or window name matches anything.
HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

// size counts the terminating zero, so a buffer of 10 takes at most 9 bytes of text; text here is
// UTF-8, so that can be fewer than 9 characters. The result is the length without the zero.
int GetWindowText(HWND hwnd, LPSTR text, int size);
int GetWindowTextA(HWND hwnd, LPSTR text, int size);
int GetWindowTextLength(HWND hwnd);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);

// The fixed fields of a window have negative indices; from 0 up an index is a byte offset into the
// extra bytes asked for with cbWndExtra.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
#define GWL_WNDPROC GWLP_WNDPROC
#define GWL_HINSTANCE GWLP_HINSTANCE
#define GWL_HWNDPARENT GWLP_HWNDPARENT
#define GWL_USERDATA GWLP_USERDATA
#define GWL_ID GWLP_ID
// A dialog procedure answers only TRUE or FALSE, so the real result of a message, such as a
// refusal of TCN_SELCHANGING, is stored here with SetWindowLongPtr before it returns TRUE.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER
// Covers the three dialog slots above: each takes 8 bytes on a 64-bit build, so they end at byte
// 24. A class that uses DefDlgProc reserves at least this many extra bytes and puts its own data
// behind them.
#define DLGWINDOWEXTRA 30
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
// Answers the previous value. When a window is subclassed, that is the old procedure, which has to
// be kept and called through CallWindowProc for everything the new one does not handle. A style
// changed here shows in the frame only after SetWindowPos with SWP_FRAMECHANGED.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
// 32-bit access: for the extra bytes a 32-bit value at a byte offset; for
// the negative indices the value truncated to 32 bits (use the Ptr forms
// for procedures and handles).
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);

// The window keeps the handle and does not own what it refers to. Whoever sets a property removes
// it with RemoveProp, at the latest in WM_DESTROY, and frees the data.
BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
HANDLE GetProp(HWND hwnd, LPCSTR name);
HANDLE RemoveProp(HWND hwnd, LPCSTR name);

// The same name gives the same number each time, so separate modules can agree on a message
// without a shared constant. The number is known only at run time and cannot be a case label; 0
// means failure.
UINT RegisterWindowMessage(LPCSTR name);
UINT RegisterWindowMessageA(LPCSTR name);

// ---- messages and the queue ---------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window procedure and returns its answer, without going through the queue. Pointers to
// local records in lParam are therefore valid for the whole call, which is not so with
// PostMessage.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
// The message's own answer goes to result; the returned value only says whether the call was
// completed in time, so 0 means failure or a timeout.
LRESULT SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                           DWORD_PTR* result);
BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Use this and not a direct call for a procedure taken from GetWindowLongPtr, since on Windows
// that value may be a special handle and not a plain function address.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Every message a procedure does not handle has to end here, and its answer has to be returned.
// Creation, painting, closing and sizing depend on it: an unhandled WM_PAINT, for example, is
// validated here and would otherwise repeat without end.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define HWND_BROADCAST (reinterpret_cast<HWND>(static_cast<intptr_t>(0xffff)))
// Puts the message in the queue and returns at once, before it is handled. Whatever wParam and
// lParam point to has to live until then, so locals must not be posted; heap data passes to the
// receiver only if the post succeeded.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// Only asks the loop to end: the call returns, and WM_QUIT is seen once the messages already
// waiting have been fetched. exitCode arrives as wParam of that message. The usual place for the
// call is WM_DESTROY of the main window.
void PostQuitMessage(int exitCode);
// Leaves the message in the queue, so a loop that peeks this way without ever removing it finds
// the same one again and again.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
// Has three kinds of answer although it is declared BOOL: nonzero for a message, 0 for WM_QUIT
// and, by the Windows convention, -1 for an error such as an invalid window. A loop written as
// while (GetMessage(...)) keeps running on -1; compare with > 0.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Posts a WM_CHAR for a key press and leaves msg as it is, so it has to come before
// DispatchMessage. A message that an accelerator or IsDialogMessage has already used must not be
// passed here, or the key would act twice.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
// Waits for new input. Messages already looked at with PM_NOREMOVE do not count as new, so empty
// the queue with PeekMessage before waiting.
BOOL WaitMessage();
DWORD GetMessagePos();
LONG GetMessageTime();
BOOL InSendMessage();
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT)
// The combined masks build on each other: QS_INPUT is 0x07, QS_ALLEVENTS adds posted messages,
// timers and painting to make 0x3F, and this one adds sent messages to make 0x7F.
#define QS_ALLINPUT (QS_ALLEVENTS | QS_SENDMESSAGE)
DWORD GetQueueStatus(UINT flags);
BOOL GetInputState();

// ---- timers -------------------------------------------------------------
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// The pair of window and id names a timer, so pass the same hwnd as to SetTimer. For a timer set
// without a window the id is the one SetTimer returned, not the one that was asked for.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Test hook: the interval of a window's running timer; 0 when it has none
// of that id (tests deliver the WM_TIMER ticks themselves, a clock of their own).
UINT winTimerElapse(HWND hwnd, UINT_PTR id);

// ---- geometry -----------------------------------------------------------
#define SWP_NOSIZE 0x0001
// The NO flags switch parts of SetWindowPos off, so with flags 0 it moves, resizes, restacks and
// activates the window all at once. To change only the z-order, pass SWP_NOMOVE | SWP_NOSIZE |
// SWP_NOACTIVATE.
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// Makes the window work out its client area again through WM_NCCALCSIZE even when the size stays
// the same; needed after border, caption or scroll bar styles were changed.
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
// These values are markers for the insertAfter argument of SetWindowPos and not windows; other
// functions cannot use them. HWND_TOP is null, the same value as HWND_DESKTOP, so only the
// argument position tells the two apart.
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))
#define HWND_DESKTOP (static_cast<HWND>(nullptr))
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
HDWP BeginDeferWindowPos(int count);
// Answers the handle to use from now on, which may differ from the one passed in: assign it each
// time. On null the batch is lost, and EndDeferWindowPos must not be called with it.
HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Carries out all collected moves together, so the children of a resized window do not repaint one
// after the other. The handle is finished afterwards.
BOOL EndDeferWindowPos(HDWP info);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
// The answer is whether the window was visible before, not whether the call worked: FALSE from
// showing a hidden window is the normal case.
BOOL ShowWindow(HWND hwnd, int command);
// Takes the parents into account: a window with WS_VISIBLE inside a hidden parent counts as not
// visible. To ask about the window's own state, test the style bit.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL OpenIcon(HWND hwnd);
BOOL CloseWindow(HWND hwnd);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
// In screen coordinates and with the frame. GetClientRect in contrast always starts at 0, 0, so
// its right and bottom are the width and height, and the two results cannot be compared without
// ClientToScreen.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// A null window stands for the screen. A RECT can be passed as two points with count 2, which is
// how a rectangle is moved from one window's coordinates to another's in one call.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// Goes from the wanted client rectangle to the window rectangle around it. Left and top therefore
// move outwards, often below zero; pass the differences, right - left and bottom - top, as the
// size to CreateWindowEx. Room for scroll bars is not included.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
HWND WindowFromPoint(POINT point);
#define CWP_ALL 0x0000
#define CWP_SKIPINVISIBLE 0x0001
#define CWP_SKIPDISABLED 0x0002
#define CWP_SKIPTRANSPARENT 0x0004
// Looks at direct children only and answers the parent itself when the point is inside it but over
// no child; null means outside. The point is in client coordinates of the parent, while
// WindowFromPoint takes screen coordinates.
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);

// rectangles
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dest, const RECT* src);
// Empty means a width or a height of zero or less, so a rectangle with swapped edges is empty too,
// even though its coordinates are not zero.
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
// The left and top edges belong to the rectangle and the right and bottom ones do not: for (0, 0,
// 10, 10) the point (9, 9) is inside and (10, 9) is not. Adjacent rectangles thus never both claim
// a point.
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Moves each side by the amount given, so the width changes by twice dx: (10, 10, 20, 20) inflated
// by 2, 2 becomes (8, 8, 22, 22). Negative values shrink.
BOOL InflateRect(LPRECT rect, int dx, int dy);
// Answers FALSE and an empty dest when the two do not overlap. Rectangles that merely share an
// edge do not overlap, because the right and bottom edges lie outside.
BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);
// The result has to be a rectangle again, so something is cut off only where b covers a across its
// full width or height: (0, 0, 100, 50) less (0, 0, 30, 50) leaves (30, 0, 100, 50). Otherwise a
// is copied unchanged.
BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b);

// ---- metrics ------------------------------------------------------------
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
// FIXEDFRAME and SIZEFRAME are second names for the DLGFRAME and FRAME indices, so they cannot
// appear beside them as cases of one switch.
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXSMSIZE 52
#define SM_CYSMSIZE 53
#define SM_CXMENUSIZE 54
#define SM_CYMENUSIZE 55
#define SM_CXMINIMIZED 57
#define SM_CYMINIMIZED 58
#define SM_CXMAXTRACK 59
#define SM_CYMAXTRACK 60
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define SM_MOUSEWHEELPRESENT 75
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80
int GetSystemMetrics(int index);

#define SPI_GETBORDER 0x0005
#define SPI_GETWORKAREA 0x0030
#define SPI_GETICONTITLELOGFONT 0x001F
#define SPI_GETNONCLIENTMETRICS 0x0029
#define SPI_GETDRAGFULLWINDOWS 0x0026
#define SPI_GETWHEELSCROLLLINES 0x0068
struct NONCLIENTMETRICS {
    // Set to sizeof(NONCLIENTMETRICS) before SystemParametersInfo is asked with
    // SPI_GETNONCLIENTMETRICS; the size is also what uiParam is meant to carry.
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};
using NONCLIENTMETRICSA = NONCLIENTMETRICS;
// What pvParam has to point to depends on action: a RECT for SPI_GETWORKAREA, a NONCLIENTMETRICS
// for SPI_GETNONCLIENTMETRICS, a LOGFONT for SPI_GETICONTITLELOGFONT. The type is void*, so the
// compiler cannot catch a mismatch.
BOOL SystemParametersInfo(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);

// ---- monitors -------------------------------------------------------------
// There is one monitor, the primary one: its rectangle is the screen
// (0, 0, SM_CXSCREEN, SM_CYSCREEN) and its work area that of
// SPI_GETWORKAREA.
struct HMONITOR__;
using HMONITOR = HMONITOR__*;
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#define CCHDEVICENAME 32
struct MONITORINFO {
    DWORD cbSize;  // sizeof(MONITORINFO) or sizeof(MONITORINFOEX)
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;  // MONITORINFOF_*
};
// Begins with the whole MONITORINFO, so its address can be passed to GetMonitorInfo as it is. The
// value of cbSize decides whether szDevice is filled in; a record left at the smaller size keeps
// its old contents there.
struct MONITORINFOEX : MONITORINFO {
    char szDevice[CCHDEVICENAME];
};
using LPMONITORINFO = MONITORINFO*;
using MONITORINFOEXA = MONITORINFOEX;
using LPMONITORINFOEX = MONITORINFOEX*;
// The monitor that holds (or, for a rectangle, meets) the point, rectangle
// or window; outside every monitor `flags` decides: MONITOR_DEFAULTTONULL
// null, MONITOR_DEFAULTTOPRIMARY and MONITOR_DEFAULTTONEAREST the one monitor.
// An empty rectangle is taken as its top-left point; a window that does not
// exist is outside.
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// FALSE (ERROR_INVALID_PARAMETER) for an unknown monitor, a null record or
// a record of another size.
BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info);
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);

// ---- activation, focus and input state ----------------------------------
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Concerns windows of the calling thread, and the answer is the window that was active before,
// which can be null without an error.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
// From now on mouse messages go to this window even when the pointer is outside it, until
// ReleaseCapture or until another window takes over. Each capture on a press needs its release on
// the button-up, and WM_CAPTURECHANGED covers the case in between.
HWND SetCapture(HWND hwnd);
HWND GetCapture();
BOOL ReleaseCapture();
// Answers whether the window was disabled before, not whether the call succeeded. A modal dialog
// disables its owner this way; the owner has to be enabled again before the dialog is destroyed,
// or activation goes to some other window.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(LPRECT rect);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Keeps a counter: TRUE adds one, FALSE takes one away, and the cursor shows while it is 0 or
// more. Two calls with FALSE need two with TRUE.
int ShowCursor(BOOL show);
// The top bit says that the key is down, which makes the SHORT negative, and the lowest bit holds
// the toggle state of keys such as VK_CAPITAL. Test with < 0 or & 0x8000; a plain test for nonzero
// also reacts to the toggle.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
// Fills one byte for each virtual key, so the buffer needs 256 bytes; no size is passed that could
// limit the writing.
BOOL GetKeyboardState(PBYTE state);
#define MB_OK 0x00000000L
BOOL MessageBeep(UINT type);
// Test hook: the number of MessageBeep calls so far in this process.
UINT winBeepCount();
UINT GetDoubleClickTime();
// Runs a message loop of its own until the button goes up or the pointer leaves the small drag
// area, so other messages can be handled before it returns. TRUE means that a drag began.
BOOL DragDetect(HWND hwnd, POINT point);
// Holds a key down or lets it go, as if the keyboard did (tests and
// scripted input): GetKeyState and GetAsyncKeyState both see it.
void winSetKeyDown(int virtualKey, bool down);
// Input as the user gives it, for scripts and tests. Queued events reach
// the application one at a time, each when it next looks for a message and
// no earlier input message waits (so a window that captures the mouse on a
// press gets the moves that follow, and a modal loop started by a press
// receives the rest). A pointer event is at a screen point over a top-level
// window (WM_MOUSEMOVE, WM_LBUTTONDOWN/UP/DBLCLK, WM_RBUTTONDOWN/UP/DBLCLK)
// and is dropped when that window is gone by then; a key event goes to the
// window with the focus; a key state holds a key down or lets it go (Shift,
// Ctrl around a click). FALSE for another message, a window that is not
// one, or a key outside 1 to 255.
BOOL winQueueMouseInput(HWND topLevel, POINT screen, UINT message);
// Queues one edge only; a full key stroke takes two calls, down TRUE and then down FALSE.
BOOL winQueueKeyInput(int virtualKey, BOOL down, BOOL alt);
BOOL winQueueKeyState(int virtualKey, BOOL down);
// TRUE while queued input has not all been delivered.
BOOL winInputQueued();

// virtual keys
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
// F2 to F12 continue from VK_F1 without a gap, 0x71 to 0x7B, so function key n is VK_F1 + n - 1.
// Letters and digits have no names here because their codes are the ASCII values of 'A' to 'Z' and
// '0' to '9'.
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// Key messages carry the general codes VK_SHIFT, VK_CONTROL and VK_MENU; the left and right codes
// are for asking GetKeyState which side is held.
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5

// cursors (stock ids; icons are drawing objects, see gdi.h)
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)
// With a null instance name is one of the IDC_ numbers above; with a module it is that module's
// own resource. Stock cursors are shared and are not passed to DestroyCursor.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
BOOL DestroyCursor(HCURSOR cursor);
// The stock or resource id a cursor handle stands for (0 for none).
UINT winCursorId(HCURSOR cursor);

// ---- painting -----------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    // Only this part needs painting, in client coordinates; drawing outside it is clipped away.
    // Comparing items against it saves work in long lists.
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;
// Only for use while handling WM_PAINT: it validates the update area, which stops the message from
// repeating. Each call needs an EndPaint with the same record, on every way out of the handler.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// Covers the client area and, unlike BeginPaint, neither clips to the update area nor validates
// it. Each DC obtained here goes back through ReleaseDC with the same window.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
#define DCX_WINDOW 0x00000001L
#define DCX_CACHE 0x00000002L
#define DCX_CLIPCHILDREN 0x00000008L
#define DCX_CLIPSIBLINGS 0x00000010L
#define DCX_PARENTCLIP 0x00000020L
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
int ReleaseDC(HWND hwnd, HDC dc);
HWND WindowFromDC(HDC dc);
// Does not draw; it adds to the area the next WM_PAINT covers, so several calls end in one
// repaint. A null rect means the whole client area. With erase FALSE the old pixels stay under the
// new drawing, which avoids flicker when everything is painted over anyway.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// Sends WM_PAINT at once, bypassing the queue, if there is anything invalid, and does nothing
// otherwise. To force a repaint, invalidate first.
BOOL UpdateWindow(HWND hwnd);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800
// With both rect and region null the whole client area is meant. RDW_ERASE and RDW_FRAME have an
// effect only together with RDW_INVALIDATE, and nothing is painted before the next WM_PAINT unless
// RDW_UPDATENOW is given.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
BOOL LockWindowUpdate(HWND hwnd);
// Moves the pixels already there and invalidates the uncovered strip, so only that strip is
// painted. Drawing code has to use the new scroll position by the time the WM_PAINT arrives.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
// Renders a window with its children (client areas, composed in z-order)
// into a PNG file; paints pending updates first. For tests and for a look
// at a window without a display.
BOOL winRenderWindowToImage(HWND hwnd, LPCSTR pngPath);

// ---- scroll bars --------------------------------------------------------
struct SCROLLINFO {
    UINT cbSize;
    // Chooses the fields that are read or filled. Fields without their SIF_ bit are left alone, so
    // a wrong value in nPos does no harm unless SIF_POS is set.
    UINT fMask;
    int nMin;
    int nMax;
    // The thumb covers this many units, which lowers the highest reachable position to nMax -
    // nPage + 1: for a range of 0 to 99 and a page of 10 that is 90, where the last page shows 90
    // to 99.
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
// Leaves out SIF_DISABLENOSCROLL, which is no field but a wish: show the bar disabled instead of
// hiding it when there is nothing to scroll.
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
// Answers the position after the call, already limited to the range, so use the result and not the
// value passed in.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// ---- menus and accelerators ---------------------------------------------
#define MF_INSERT 0x00000000L
// The five operation flags share their bits with item flags: MF_CHANGE with MF_HILITE, MF_APPEND
// with MF_OWNERDRAW, MF_DELETE with MF_USECHECKBITMAPS, MF_REMOVE with MF_DEFAULT, while MF_INSERT
// is 0. In AppendMenu or InsertMenu the bits are read as item flags.
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
// Without this flag the item argument is a command id, because MF_BYCOMMAND is 0 and so is the
// silent default. Positions count from 0.
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
// Marks the last item of a level in a menu template as stored in resources. In a live menu the
// same bit is MF_HILITE.
#define MF_END 0x00000080L
#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
// Both MF_GRAYED and MF_DISABLED, so a test for either old flag finds an item that was grayed
// through MENUITEMINFO.
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
// The older way to ask for type and text in one go. The newer MIIM_FTYPE, MIIM_STRING and
// MIIM_BITMAP ask separately and are not meant to be combined with it.
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100
struct MENUITEMINFO {
    UINT cbSize;
    // Names the fields in use by their MIIM_ bits. Setting fType, fState or dwItemData without the
    // matching bit has no effect and gives no error.
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    // When text is read this is the room in dwTypeData on entry and the length of the text on
    // return. So it has to be set anew before each GetMenuItemInfo in a loop; a null dwTypeData
    // asks for the length only.
    UINT cch;
    HBITMAP hbmpItem;
};
using MENUITEMINFOA = MENUITEMINFO;
using LPMENUITEMINFO = MENUITEMINFO*;
using LPCMENUITEMINFO = const MENUITEMINFO*;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the submenus along with it. A menu attached to a window is destroyed with the window,
// so destroy by hand only what was never attached or was taken off with SetMenu.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// With MF_POPUP idNewItem is the handle of the submenu and not an id, which is why it is
// pointer-sized. What newItem means follows from the flags as well: text for MF_STRING, the
// program's own data for MF_OWNERDRAW.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// Destroys the submenu that the item opens. RemoveMenu only takes the item out and leaves the
// submenu alive, to be used elsewhere or destroyed by the caller. Positions behind the item move
// up by one in both, so remove several from the end backwards.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
// Despite its return type the answer is the previous state (enabled is 0), or -1 when there is no
// such item. So 0 does not mean failure here.
BOOL EnableMenuItem(HMENU menu, UINT idEnableItem, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT idCheckItem, UINT check);
// Marks an item highlighted (MF_HILITE) or not (MF_UNHILITE): an owner-drawn
// item so marked is drawn selected.
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// Answers 0xFFFFFFFF for a missing item. Check for that before testing bits, since every flag
// appears set in it. For an item that opens a submenu the low byte holds the flags and the next
// byte the number of items.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuItemCount(HMENU menu);
// Answers -1, as a UINT 0xFFFFFFFF, for an item that opens a submenu, and 0 for a separator that
// was given no id; use GetSubMenu for the former.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
HMENU GetMenu(HWND hwnd);
// The old menu is not destroyed: the caller keeps its handle from GetMenu and destroys it if it is
// no longer needed. A null menu takes the bar away.
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
// A MENU or MENUEX template (binary, as stored in resources).
HMENU LoadMenuIndirect(const void* menuTemplate);
HMENU LoadMenuIndirectA(const void* menuTemplate);
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
// Changes the meaning of the result of TrackPopupMenu: the chosen id comes back as the return
// value, 0 for none, and the owner gets no WM_COMMAND.
#define TPM_RETURNCMD 0x0100L
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// Takes the position in screen coordinates and returns when the menu is closed. Messages are
// handled meanwhile, so state that the caller holds may have changed by then.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void* params);
BOOL EndMenu();
// Test hook: answers the next popup menus without a user. The callback
// gets the menu (after WM_INITMENUPOPUP) and returns the chosen command id,
// or 0 to dismiss. Without a handler a popup menu is dismissed.
using WinMenuChooser = UINT (*)(HMENU menu, void* context);
void winSetPopupMenuChooser(WinMenuChooser chooser, void* context);
// Test hook: the owner-drawn items of the last popup menu opened, as they
// were drawn (one under the other, as wide as the widest), saved as a PNG
// image. FALSE when no popup with owner-drawn items was opened yet.
BOOL winSaveLastPopupMenuImage(LPCSTR pngPath);

// Says that key is a virtual key code; without it key is a character. FSHIFT, FCONTROL and FALT
// are meant for virtual keys, since a character already reflects the Shift key.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
// Takes 6 bytes in memory: the flag byte, one byte of padding and two words. Entries in a resource
// take 8, so resource data cannot be read as an array of this record and goes through
// winCreateAcceleratorsFromResource.
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;
HACCEL CreateAcceleratorTable(LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL accel);
// With null entries it answers how many the table holds; a second call with a buffer of that size
// copies them.
int CopyAcceleratorTable(HACCEL accel, LPACCEL entries, int count);
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
// An accelerator table resource: 8-byte entries (flags, key, command, pad),
// the last one flagged with 0x80.
HACCEL winCreateAcceleratorsFromResource(const void* data, DWORD size);
// Belongs in the loop before TranslateMessage. A nonzero answer means that the key has been turned
// into a command and its handling is finished, so the message must be neither translated nor
// dispatched.
int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg);
int TranslateAcceleratorA(HWND hwnd, HACCEL accel, LPMSG msg);

// owner-drawn items
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODT_TAB_CONTROL 101
#define ODT_LISTVIEW 102
// The ODA_ bits say why drawing is needed and the ODS_ bits how the item should look. Painting
// everything from itemState is correct for any action; the action only allows shortcuts.
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_COMBOBOXEDIT 0x1000
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    // Filled in by the receiver of WM_MEASUREITEM, as is itemHeight; the other fields arrive set.
    // It is sent while the control or menu is being built, for a dialog's controls possibly before
    // WM_INITDIALOG, so it cannot depend on work done there.
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    // The index of the item in a list or the command id in a menu. For an empty list box or combo
    // box it is -1, and then only the focus is to be drawn; check before using it as an index.
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    // Belongs to the control, so put back any font, pen, brush or mode selected into it before
    // returning.
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
struct DELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    ULONG_PTR itemData;
};
using LPDELETEITEMSTRUCT = DELETEITEMSTRUCT*;
// The answer to WM_COMPAREITEM gives the order: -1 when item 1 comes first, 0 for equal, 1 when
// item 2 does. It is asked for sorted owner-drawn lists that keep no strings.
struct COMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    ULONG_PTR itemData1;
    UINT itemID2;
    ULONG_PTR itemData2;
    DWORD dwLocaleId;
};
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;

// ---- dialogs ------------------------------------------------------------
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11
// Shared by labels that are never looked up. GetDlgItem cannot tell several of them apart, so a
// label whose text changes needs an id of its own. A template stores ids in 16 bits, where it
// reads 0xFFFF.
#define IDC_STATIC (-1)

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
// Made of DS_SETFONT and DS_FIXEDSYS, 0x48 together, so a template with it also has the font data
// that DS_SETFONT announces.
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// Found in the high word of the answer to DM_GETDEFID when there is a default button, whose id is
// in the low word. An answer of 0 means none.
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// The same bit as DLGC_WANTALLKEYS. A control's answer to WM_GETDLGCODE tells IsDialogMessage
// which keys it must not take for moving between controls.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// The fixed parts of a binary dialog template (the variable parts follow
// them in the template bytes).
struct DLGTEMPLATE {
    // In template bytes these fields fill 18 bytes (two DWORDs and five words), while sizeof gives
    // 20 because of alignment. The variable parts start at byte 18, so do not add
    // sizeof(DLGTEMPLATE) to find them.
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

// Modeless: returns with the dialog created, and the program's own loop has to pass messages to
// IsDialogMessage for Tab and Enter to work. Such a dialog is closed with DestroyWindow, not with
// EndDialog.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc);
// templateBytes: a DIALOG or DIALOGEX template as stored in resources.
HWND CreateDialogIndirectParam(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc,
                               LPARAM param);
HWND CreateDialogIndirectParamA(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc,
                                LPARAM param);
HWND CreateDialogIndirect(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc);
// Modal: disables the owner, runs its own message loop and returns the value given to EndDialog;
// -1 means that the dialog could not be created. Avoid -1 as a result of one's own.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc,
                               LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc,
                                LPARAM param);
INT_PTR DialogBoxIndirect(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc);
// What a template says of the dialog itself: its style, its size in dialog
// units and its caption (UTF-8, cut to captionSize - 1 bytes); FALSE for a
// malformed template. A property sheet labels a page's tab with the
// caption and makes room for its largest page.
BOOL winDialogTemplateFacts(const void* templateBytes, DWORD* style, SIZE* size, LPSTR caption, int captionSize);
// Only marks the dialog as finished: the procedure goes on after the call, and the window is
// destroyed when the modal loop sees the mark. Controls can therefore still be read right after
// it.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// TRUE means that the message has been handled completely, dispatching included; passing it on to
// TranslateMessage and DispatchMessage would handle it twice.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int size);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// A result of 0 can be a real zero or a text that is no number; translated tells which. With
// isSigned TRUE the bits are those of an int, so cast the result before comparing it with a
// negative value.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks one button and clears the others whose ids lie from firstId to lastId, so the ids of a
// group have to be consecutive with no foreign button between them.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Turns dialog units into pixels, using the font of this dialog. GetDialogBaseUnits speaks of the
// system font and gives other sizes for a dialog that sets its own.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();

// ---- message boxes ------------------------------------------------------
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
// The type packs several choices into separate digits, each to be taken out with its mask.
// MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124: 4 for the buttons, 0x20 for the icon and
// 0x100 for the second button as default.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Test hook: answers message boxes by script. The handler gets the box's
// text, caption and type and returns the button id (IDOK, IDYES …). With no
// handler and no display the box answers its default button and writes its
// text to stderr.
using WinMessageBoxHandler = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type, void* context);
// The handler and its context stay in use for the boxes that follow, so context has to outlive
// them; pass null to go back to the normal behavior.
void winSetMessageBoxHandler(WinMessageBoxHandler handler, void* context);
// The answer of the default button of a box of this type.
int winMessageBoxDefaultAnswer(UINT type);
// The answers of the buttons of a box of this type, left to right, into
// `buttons` (room for three); their count.
int winMessageBoxButtons(UINT type, int* buttons);

// ---- buttons --------------------------------------------------------------
#define BS_PUSHBUTTON 0x00000000L
// The kinds from BS_PUSHBUTTON to BS_OWNERDRAW are numbers and not flags: BS_AUTOCHECKBOX is 3,
// the bits of 1 and 2 together. Mask with BS_TYPEMASK and compare for equality.
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
// The AUTO kinds change their own check mark on a click; the plain ones only send BN_CLICKED and
// leave it to the parent to send BM_SETCHECK.
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_PUSHBOX 0x0000000AL
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_ICON 0x00000040L
#define BS_BITMAP 0x00000080L
#define BS_LEFT 0x00000100L
#define BS_RIGHT 0x00000200L
// Both BS_LEFT and BS_RIGHT set; BS_VCENTER likewise joins BS_TOP and BS_BOTTOM. Test the two bits
// together, or a centered button passes for a left-aligned one.
#define BS_CENTER 0x00000300L
#define BS_TOP 0x00000400L
#define BS_BOTTOM 0x00000800L
#define BS_VCENTER 0x00000C00L
#define BS_PUSHLIKE 0x00001000L
#define BS_MULTILINE 0x00002000L
#define BS_NOTIFY 0x00004000L
#define BS_FLAT 0x00008000L
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
// BM_GETSTATE answers the check state in the low two bits together with this bit and BST_FOCUS, so
// mask with 3 before comparing with BST_CHECKED. BM_GETCHECK answers the check state alone.
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

// ---- static ---------------------------------------------------------------
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_ETCHEDVERT 0x00000011L
#define SS_ETCHEDFRAME 0x00000012L
// The static kinds are numbers in the low five bits; those outside the mask, from SS_NOPREFIX on,
// can be combined with them freely.
#define SS_TYPEMASK 0x0000001FL
// Without it an ampersand in the text marks the next letter as a shortcut and is not shown; set it
// for labels that display file names or user text.
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_SUNKEN 0x00001000L
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0
#define STN_DBLCLK 1

// ---- edit -----------------------------------------------------------------
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
// Sent also when the program itself changes the text, for instance with SetWindowText, so a
// handler that writes to the same control needs a guard against calling itself.
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602
#define EM_GETSEL 0x00B0
// wParam is the start and lParam the end of the selection. 0 and -1 select all; -1 as start
// removes the selection.
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
// wParam is a character index somewhere in the line and not a line number; get it from
// EM_LINEINDEX first.
#define EM_LINELENGTH 0x00C1
// wParam decides whether the change can be undone. With an empty selection the text is inserted at
// the caret, so selecting the end first appends text.
#define EM_REPLACESEL 0x00C2
// The first WORD of the buffer holds its size before the call, and the copied line has no
// terminating zero; add one at the returned length, and leave room for it.
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_FMTLINES 0x00C8
#define EM_LINEFROMCHAR 0x00C9
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_GETLIMITTEXT 0x00D5

// ---- list box -------------------------------------------------------------
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
// Decides what an owner-drawn list keeps. Without it the pointer given to LB_ADDSTRING is stored
// as item data and LB_GETTEXT returns that value, not characters.
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NOSEL 0x4000L
// Mixes list box styles with two window styles: 0x00A00003 in all, the high part being WS_VSCROLL
// and WS_BORDER.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_OKAY 0
// Comes back through an LRESULT, so compare it as a signed value. For item data it is ambiguous,
// since -1 may also be what was stored there.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
// Meant for single-selection lists. With LBS_MULTIPLESEL or LBS_EXTENDEDSEL it speaks of the item
// with the focus, so use LB_GETSELCOUNT and LB_GETSELITEMS there.
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT 0x01A9

// ---- combo box ------------------------------------------------------------
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
// The three combo kinds are the numbers 1 to 3 in the low two bits, so this one contains the bits
// of both others; compare (style & 3) and do not test a single bit.
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
// The focus codes differ from the list box ones: 3 and 4 here, 4 and 5 for LBN_SETFOCUS and
// LBN_KILLFOCUS. A handler shared by both controls has to know which one sent the code.
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
// Changing the selection by message sends no CBN_SELCHANGE, so code that depends on the
// notification has to be called by hand. -1 clears the selection.
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_SETDROPPEDWIDTH 0x0160

// ---- scroll bar control ---------------------------------------------------
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

// ---- MDI ------------------------------------------------------------------
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    // MDI children get ids counting up from here, and the window list in the menu uses the same
    // ids as commands. Choose a start above all other command ids of the frame.
    UINT idFirstChild;
};
struct MDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HINSTANCE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
};
using LPMDICREATESTRUCT = MDICREATESTRUCT*;
#define MDIS_ALLCHILDSTYLES 0x0001
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002
// Takes the place of DefWindowProc in a frame and needs the client window as well. WM_COMMAND,
// WM_MENUCHAR, WM_SETFOCUS and WM_SIZE should reach it even when the frame handles them, or the
// window menu and the client's size stop working.
LRESULT DefFrameProc(HWND frame, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefFrameProcA(HWND frame, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam);
// Takes the place of DefWindowProc in an MDI child. It acts on messages such as WM_CHILDACTIVATE,
// WM_GETMINMAXINFO, WM_MOVE and WM_SIZE, so these are passed on after the child's own handling.
LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcA(HWND child, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL TranslateMDISysAccel(HWND mdiClient, LPMSG msg);
HWND CreateMDIWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                     HWND parent, HINSTANCE instance, LPARAM param);

// ---- clipboard ------------------------------------------------------------
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_DIBV5 17
// The clipboard can be open in one place at a time, so this may fail and has to be checked; each
// success needs a CloseClipboard.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Needs the clipboard open. It frees the old contents and makes the window given to OpenClipboard
// the owner, so it comes before the first SetClipboardData; with a null window there is no owner
// to ask for delayed rendering.
BOOL EmptyClipboard();
// data NULL announces delayed rendering: the owner gets WM_RENDERFORMAT
// when the format is asked for. Otherwise the clipboard takes the global
// memory block.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block stays the property of the clipboard: copy what is needed before CloseClipboard and do
// not free it.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// Starts with 0 and then takes the previous answer each time, until it answers 0. The clipboard
// has to be open during the walk.
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
UINT RegisterClipboardFormat(LPCSTR name);
UINT RegisterClipboardFormatA(LPCSTR name);
int GetClipboardFormatName(UINT format, LPSTR name, int size);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

// ---- dropped files ----------------------------------------------------------
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files; file NULL: the length of a name.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR file, UINT size);
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
// Frees the memory behind the HDROP from WM_DROPFILES, so every handler of that message calls it
// once, after the last query.
void DragFinish(HDROP drop);
// Delivers a drop of files onto a window that accepts them, as the peer
// does for a drop from outside: posts WM_DROPFILES with a new HDROP.
BOOL winDropFiles(HWND hwnd, const char* const* paths, UINT count, POINT clientPoint);


// ==== common controls =====================================================
#define WC_TOOLBAR "ToolbarWindow32"
#define TOOLBARCLASSNAME WC_TOOLBAR
#define TOOLTIPS_CLASS "tooltips_class32"
#define WC_TABCONTROL "SysTabControl32"
#define WC_TREEVIEW "SysTreeView32"
#define WC_LISTVIEW "SysListView32"
#define TRACKBAR_CLASS "msctls_trackbar32"
#define UPDOWN_CLASS "msctls_updown32"
#define PROGRESS_CLASS "msctls_progress32"
#define STATUSCLASSNAME "msctls_statusbar32"

struct INITCOMMONCONTROLSEX {
    // Set to sizeof(INITCOMMONCONTROLSEX); dwICC then picks the control classes to register by the
    // ICC_ bits.
    DWORD dwSize;
    DWORD dwICC;
};
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_WIN95_CLASSES 0x000000FF
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// common styles and notifications
#define CCS_TOP 0x00000001L
#define CCS_NOMOVEY 0x00000002L
// Contains the bits of CCS_TOP and CCS_NOMOVEY, so the three placement styles are to be compared
// as a number in the low two bits.
#define CCS_BOTTOM 0x00000003L
#define CCS_NORESIZE 0x00000004L
#define CCS_NOPARENTALIGN 0x00000008L
#define CCS_ADJUSTABLE 0x00000020L
#define CCS_NODIVIDER 0x00000040L
#define CCS_VERT 0x00000080L
#define CCM_SETBKCOLOR 0x2001
// Each control family counts its notification codes down from a start of its own. Written with
// unsigned constants the subtraction wraps in a defined way: NM_CLICK is 0xFFFFFFFE, the same bits
// as -2, and matches the UINT in NMHDR.
#define NM_FIRST 0U
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)
// Neither value is a color that RGB can build, since RGB leaves the top byte 0. Check for them
// before taking a color apart.
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

// ---- image lists ------------------------------------------------------------
#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x00000004
#define ILD_SELECTED ILD_BLEND50
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Pixels of maskColor become transparent. A wide bitmap is cut into images of the list's width,
// and the answer is the index of the first new one, or -1 on failure.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
// Index -1 appends, which is all that ImageList_AddIcon does; any other index overwrites that
// image. The icon remains the caller's.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1: all
// Within one list: ILCF_MOVE copies image iSrc over iDst, ILCF_SWAP swaps them.
#define ILCF_MOVE 0x00000000
#define ILCF_SWAP 0x00000001
BOOL ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags);
int ImageList_GetImageCount(HIMAGELIST list);
// Images added by raising the count have no defined picture until they are set with
// ImageList_Replace.
BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);
// Creates a new icon, which the caller destroys.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
HIMAGELIST ImageList_Duplicate(HIMAGELIST list);
HIMAGELIST ImageList_LoadBitmap(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF maskColor);

// ---- tool bar ---------------------------------------------------------------
struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    // Fills the two 4-byte ints and two single bytes before it up to 16, so on a 64-bit build
    // dwData starts on an 8-byte boundary without hidden padding.
    BYTE bReserved[6];
    DWORD_PTR dwData;
    // Either the index of a string added with TB_ADDSTRING or a pointer to text, which is why it
    // is pointer-sized; -1 means no text.
    INT_PTR iString;
};
using LPTBBUTTON = TBBUTTON*;
using LPCTBBUTTON = const TBBUTTON*;
struct TBADDBITMAP {
    HINSTANCE hInst;
    UINT_PTR nID;
};
struct TBREPLACEBITMAP {
    HINSTANCE hInstOld;
    UINT_PTR nIDOld;
    HINSTANCE hInstNew;
    UINT_PTR nIDNew;
    int nButtons;
};
struct TBBUTTONINFO {
    // Set to sizeof(TBBUTTONINFO). Only the parts named in dwMask are read or written, and the
    // button is found by command id unless TBIF_BYINDEX is set.
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPSTR pszText;
    int cchText;
};
// In TBADDBITMAP this marks nID as one of the built-in button sets; with a null instance nID is a
// bitmap handle, otherwise a resource id of that module.
#define HINST_COMMCTRL (reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(-1)))
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20
#define TBSTATE_ELLIPSES 0x40
#define TBSTATE_MARKED 0x80
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
// Neighboring buttons with TBSTYLE_CHECKGROUP act as radio buttons; a separator or a button
// without the style ends the group.
#define TBSTYLE_GROUP 0x0004
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010
#define TBSTYLE_NOPREFIX 0x0020
#define BTNS_BUTTON TBSTYLE_BUTTON
#define BTNS_SEP TBSTYLE_SEP
#define BTNS_CHECK TBSTYLE_CHECK
#define BTNS_GROUP TBSTYLE_GROUP
#define BTNS_CHECKGROUP TBSTYLE_CHECKGROUP
#define BTNS_DROPDOWN TBSTYLE_DROPDOWN
#define BTNS_AUTOSIZE TBSTYLE_AUTOSIZE
#define BTNS_NOPREFIX TBSTYLE_NOPREFIX
#define BTNS_SHOWTEXT 0x0040
#define BTNS_WHOLEDROPDOWN 0x0080
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_ALTDRAG 0x0400
#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_LIST 0x1000
#define TBSTYLE_CUSTOMERASE 0x2000
#define TBSTYLE_REGISTERDROP 0x4000
#define TBSTYLE_TRANSPARENT 0x8000
#define TBSTYLE_EX_DRAWDDARROWS 0x00000001
#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040
#define TBIF_BYINDEX 0x80000000
// Most tool bar messages that change a button take its command id, whereas TB_GETBUTTON,
// TB_DELETEBUTTON and TB_GETITEMRECT take its index. TB_COMMANDTOINDEX converts from one to the
// other.
#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_INDETERMINATE (WM_USER + 5)
#define TB_MARKBUTTON (WM_USER + 6)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_ISBUTTONINDETERMINATE (WM_USER + 13)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_ADDBUTTONS (WM_USER + 20)
#define TB_INSERTBUTTON (WM_USER + 21)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_CUSTOMIZE (WM_USER + 27)
#define TB_ADDSTRING (WM_USER + 28)
#define TB_GETITEMRECT (WM_USER + 29)
// Tells the tool bar the size of TBBUTTON that the program was built with, so it is sent before
// any bitmap or button is added.
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_GETTOOLTIPS (WM_USER + 35)
#define TB_SETTOOLTIPS (WM_USER + 36)
#define TB_SETPARENT (WM_USER + 37)
#define TB_SETROWS (WM_USER + 39)
#define TB_GETROWS (WM_USER + 40)
#define TB_SETCMDID (WM_USER + 42)
#define TB_CHANGEBITMAP (WM_USER + 43)
#define TB_GETBITMAP (WM_USER + 44)
#define TB_GETBUTTONTEXT (WM_USER + 45)
#define TB_REPLACEBITMAP (WM_USER + 46)
#define TB_SETINDENT (WM_USER + 47)
#define TB_SETIMAGELIST (WM_USER + 48)
#define TB_GETIMAGELIST (WM_USER + 49)
#define TB_GETRECT (WM_USER + 51)
#define TB_SETHOTIMAGELIST (WM_USER + 52)
#define TB_SETDISABLEDIMAGELIST (WM_USER + 54)
#define TB_SETSTYLE (WM_USER + 56)
#define TB_GETSTYLE (WM_USER + 57)
#define TB_GETBUTTONSIZE (WM_USER + 58)
#define TB_SETBUTTONWIDTH (WM_USER + 59)
#define TB_SETMAXTEXTROWS (WM_USER + 60)
#define TB_GETTEXTROWS (WM_USER + 61)
#define TB_GETBUTTONINFO (WM_USER + 65)
#define TB_SETBUTTONINFO (WM_USER + 66)
#define TB_HITTEST (WM_USER + 69)
#define TB_GETHOTITEM (WM_USER + 71)
#define TB_SETHOTITEM (WM_USER + 72)
#define TB_MOVEBUTTON (WM_USER + 82)
#define TB_GETMAXSIZE (WM_USER + 83)
#define TB_SETEXTENDEDSTYLE (WM_USER + 84)
#define TB_GETEXTENDEDSTYLE (WM_USER + 85)
#define TB_GETPADDING (WM_USER + 86)
#define TB_SETPADDING (WM_USER + 87)
#define TBN_FIRST (0U - 700U)
#define TBN_GETBUTTONINFO (TBN_FIRST - 0)
#define TBN_BEGINDRAG (TBN_FIRST - 1)
#define TBN_ENDDRAG (TBN_FIRST - 2)
#define TBN_BEGINADJUST (TBN_FIRST - 3)
#define TBN_ENDADJUST (TBN_FIRST - 4)
#define TBN_RESET (TBN_FIRST - 5)
#define TBN_QUERYINSERT (TBN_FIRST - 6)
#define TBN_QUERYDELETE (TBN_FIRST - 7)
#define TBN_TOOLBARCHANGE (TBN_FIRST - 8)
#define TBN_CUSTHELP (TBN_FIRST - 9)
#define TBN_DROPDOWN (TBN_FIRST - 10)
#define TBN_HOTITEMCHANGE (TBN_FIRST - 13)
#define TBN_DRAGOUT (TBN_FIRST - 14)
#define TBN_DELETINGBUTTON (TBN_FIRST - 15)
#define TBN_GETDISPINFO (TBN_FIRST - 16)
#define TBN_GETINFOTIP (TBN_FIRST - 18)
#define TBN_GETINFOTIPA TBN_GETINFOTIP
// Answers to TBN_DROPDOWN. The default value 0 says that the drop-down was handled;
// TBDDRET_NODEFAULT says it was not.
#define TBDDRET_DEFAULT 0
#define TBDDRET_NODEFAULT 1
#define TBDDRET_TREATPRESSED 2
struct NMTOOLBAR {
    NMHDR hdr;
    int iItem;
    TBBUTTON tbButton;
    int cchText;
    LPSTR pszText;
    RECT rcButton;
};
using LPNMTOOLBAR = NMTOOLBAR*;
struct NMTBGETINFOTIP {
    NMHDR hdr;
    LPSTR pszText;
    int cchTextMax;
    int iItem;
    LPARAM lParam;
};

// ---- tool tips ----------------------------------------------------------------
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100
// Given as a tool's text, it makes the tip ask its owner with TTN_GETDISPINFO each time. It is no
// readable address, so test for it before treating lpszText as a string.
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPSTR>(static_cast<intptr_t>(-1)))
struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    // An id of the program's choosing, or a window handle when uFlags has TTF_IDISHWND; in that
    // case rect is not used, because the tool is the whole window. Together with hwnd it
    // identifies the tool in all later messages.
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
using TOOLINFOA = TOOLINFO;
using LPTOOLINFO = TOOLINFO*;
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOL (WM_USER + 4)
#define TTM_DELTOOL (WM_USER + 5)
#define TTM_NEWTOOLRECT (WM_USER + 6)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLINFO (WM_USER + 8)
#define TTM_SETTOOLINFO (WM_USER + 9)
#define TTM_HITTEST (WM_USER + 10)
#define TTM_GETTEXT (WM_USER + 11)
#define TTM_UPDATETIPTEXT (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_ENUMTOOLS (WM_USER + 14)
#define TTM_GETCURRENTTOOL (WM_USER + 15)
#define TTM_TRACKACTIVATE (WM_USER + 17)
#define TTM_TRACKPOSITION (WM_USER + 18)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)
#define TTN_FIRST (0U - 520U)
#define TTN_GETDISPINFOA (TTN_FIRST - 0)
#define TTN_GETDISPINFOW (TTN_FIRST - 10)
#define TTN_GETDISPINFO TTN_GETDISPINFOA
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
#define TTN_NEEDTEXTW TTN_GETDISPINFOW
#define TTN_NEEDTEXT TTN_NEEDTEXTA
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
struct NMTTDISPINFOA {
    NMHDR hdr;
    LPSTR lpszText;
    // Room for a short text. The receiver either copies up to 79 bytes and a zero here or points
    // lpszText at longer text, which then has to stay valid after the handler returns.
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
struct NMTTDISPINFOW {
    NMHDR hdr;
    LPWSTR lpszText;
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using NMTTDISPINFO = NMTTDISPINFOA;
using TOOLTIPTEXTA = NMTTDISPINFOA;
using TOOLTIPTEXTW = NMTTDISPINFOW;
using TOOLTIPTEXT = NMTTDISPINFOA;

// ---- tab control --------------------------------------------------------------
#define TCS_BOTTOM 0x0002
// The same bit as TCS_BOTTOM; with TCS_VERTICAL it puts the tabs on the right, without it at the
// bottom.
#define TCS_RIGHT 0x0002
#define TCS_MULTISELECT 0x0004
#define TCS_FLATBUTTONS 0x0008
#define TCS_FORCEICONLEFT 0x0010
#define TCS_FORCELABELLEFT 0x0020
#define TCS_HOTTRACK 0x0040
#define TCS_VERTICAL 0x0080
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_SINGLELINE 0x0000
#define TCS_MULTILINE 0x0200
#define TCS_FIXEDWIDTH 0x0400
#define TCS_RAGGEDRIGHT 0x0800
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_OWNERDRAWFIXED 0x2000
#define TCS_TOOLTIPS 0x4000
#define TCS_FOCUSNEVER 0x8000
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010
struct TCITEM {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    // The size of the buffer in pszText when text is read; when text is set, the string ends at
    // its zero and this is not used.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using TCITEMA = TCITEM;
using LPTCITEM = TCITEM*;
struct TCHITTESTINFO {
    POINT pt;
    UINT flags;
};
#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)
#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEM (TCM_FIRST + 5)
#define TCM_SETITEM (TCM_FIRST + 6)
#define TCM_INSERTITEM (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_SETITEMEXTRA (TCM_FIRST + 14)
// Converts between the area of the whole control and the display area for the pages: wParam FALSE
// gives the page area inside a control of that size, TRUE the control size needed around a page.
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_SETPADDING (TCM_FIRST + 43)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCN_FIRST (0U - 550U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
// Sent after the selection has moved, when TCM_GETCURSEL gives the new page. At TCN_SELCHANGING it
// still gives the old one, and answering TRUE there keeps it. A change made with TCM_SETCURSEL
// sends neither.
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

// ---- tree view ------------------------------------------------------------------
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
// The TVI_ markers stand in for items: TVI_ROOT as a parent, the other three as positions in
// hInsertAfter. They point at nothing and are not items to ask about.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD)))
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
// The selected item. The same code asks for it with TVM_GETNEXTITEM and sets it with
// TVM_SELECTITEM.
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2
struct TVITEM {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    // Says which bits of state are meant. When an item is set, bits outside it are left alone, so
    // clearing TVIS_BOLD takes stateMask TVIS_BOLD with state 0.
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    // Lets an item show its expand button before it has children, so they can be added only when
    // TVN_ITEMEXPANDING arrives.
    int cChildren;
    LPARAM lParam;
};
using TVITEMA = TVITEM;
using LPTVITEM = TVITEM*;
struct TVINSERTSTRUCT {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEM item;
};
using LPTVINSERTSTRUCT = TVINSERTSTRUCT*;
struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action;
    // Which item and which of its fields are filled depends on the notification: a change of
    // selection fills both, TVN_DELETEITEM the old one, expanding and dragging the new one.
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;
#define TV_FIRST 0x1100
#define TVM_INSERTITEM (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEM (TV_FIRST + 12)
#define TVM_SETITEM (TV_FIRST + 13)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVN_FIRST (0U - 400U)
#define TVN_SELCHANGING (TVN_FIRST - 1)
#define TVN_SELCHANGED (TVN_FIRST - 2)
#define TVN_GETDISPINFO (TVN_FIRST - 3)
#define TVN_ITEMEXPANDING (TVN_FIRST - 5)
#define TVN_ITEMEXPANDED (TVN_FIRST - 6)
#define TVN_BEGINDRAG (TVN_FIRST - 7)
#define TVN_DELETEITEM (TVN_FIRST - 9)
#define TVN_KEYDOWN (TVN_FIRST - 12)

// ---- list view ------------------------------------------------------------------
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The four views are the numbers 0 to 3 and not flags: LVS_LIST has the bits of LVS_REPORT and
// LVS_SMALLICON. To switch, clear the mask and then set the new number.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_LABELTIP 0x00004000
#define LVIF_TEXT 0x00000001
#define LVIF_IMAGE 0x00000002
#define LVIF_PARAM 0x00000004
#define LVIF_STATE 0x00000008
#define LVIF_INDENT 0x00000010
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_STATEIMAGEMASK 0xF000
// Puts an image number into bits 12 to 15: 2 becomes 0x2000. With LVS_EX_CHECKBOXES number 1 is
// the empty box and 2 the checked one, and 0 means no state image.
#define INDEXTOSTATEIMAGEMASK(i) (static_cast<UINT>(i) << 12)
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3
// The two negative widths ask for a fit to the longest item or to the header text as well. They
// are requests for LVM_SETCOLUMNWIDTH, not widths that can be used in sums.
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2
struct LVITEM {
    UINT mask;
    int iItem;
    // 0 is the item itself and from 1 on the further columns. Only the item carries state and
    // lParam, and LVM_INSERTITEM takes 0 here; the columns are filled afterwards.
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LVITEMA = LVITEM;
using LPLVITEM = LVITEM*;
struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
using LVCOLUMNA = LVCOLUMN;
using LPLVCOLUMN = LVCOLUMN*;
struct LVFINDINFO {
    UINT flags;
    LPCSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    // The LVIF_ bits of what changed. For a selection, check LVIF_STATE here and then compare
    // LVIS_SELECTED in the old and the new state, because a single click brings several of these
    // notifications.
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
// Begins with the same fields as NMLISTVIEW and adds the modifier keys at the end.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEM (LVM_FIRST + 5)
#define LVM_SETITEM (LVM_FIRST + 6)
#define LVM_INSERTITEM (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
// wParam is the item to start after, and -1 starts before the first, so passing the previous
// answer back walks all matches. The answer is -1 at the end.
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_FINDITEM (LVM_FIRST + 13)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_GETCOLUMN (LVM_FIRST + 25)
#define LVM_SETCOLUMN (LVM_FIRST + 26)
#define LVM_INSERTCOLUMN (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXT (LVM_FIRST + 45)
#define LVM_SETITEMTEXT (LVM_FIRST + 46)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
// The comparison gets the lParam values of two items, not their indices, so each item needs an
// lParam that leads to its data. Indices held from before are out of date afterwards.
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVIF_DI_SETITEM 0x1000

// ---- track bar ------------------------------------------------------------------
#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
// TBS_TOP and TBS_LEFT share one bit, and TBS_VERT decides which is meant. The opposite sides are
// 0 and so the default.
#define TBS_TOP 0x0004
#define TBS_BOTTOM 0x0000
#define TBS_LEFT 0x0004
#define TBS_RIGHT 0x0000
#define TBS_BOTH 0x0008
#define TBS_NOTICKS 0x0010
#define TBS_ENABLESELRANGE 0x0020
#define TBS_FIXEDLENGTH 0x0040
#define TBS_NOTHUMB 0x0080
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_GETTIC (WM_USER + 3)
#define TBM_SETTIC (WM_USER + 4)
// wParam tells whether to redraw and lParam is the position; without a redraw the thumb stays
// where it was drawn.
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)
#define TBM_SETSEL (WM_USER + 10)
#define TBM_SETSELSTART (WM_USER + 11)
#define TBM_SETSELEND (WM_USER + 12)
#define TBM_GETNUMTICS (WM_USER + 16)
#define TBM_GETSELSTART (WM_USER + 17)
#define TBM_GETSELEND (WM_USER + 18)
#define TBM_CLEARSEL (WM_USER + 19)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)
// These are scroll codes in the low word of WM_HSCROLL or WM_VSCROLL, equal in number to the SB_
// ones; despite the prefix they have nothing to do with the tool bar's TB_ messages.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// ---- up-down ----------------------------------------------------------------------
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UD_MAXVAL 0x7fff
// The limits of the 16-bit messages: UDM_SETRANGE packs both ends into one lParam, so ends outside
// ±32767 need UDM_SETRANGE32. The upper end may be smaller than the lower; the arrows then count
// the other way.
#define UD_MINVAL (-UD_MAXVAL)
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UDN_FIRST (0U - 721U)
// Sent before the position changes, with the step in iDelta, which the receiver may alter. A
// nonzero answer refuses the change; inside a dialog it goes through DWLP_MSGRESULT.
#define UDN_DELTAPOS (UDN_FIRST - 1)
struct NMUPDOWN {
    NMHDR hdr;
    // Still the position before the change; the new one will be iPos + iDelta.
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;

// ---- progress bar -------------------------------------------------------------------
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04
// Packs both ends into the 16-bit halves of lParam. Larger totals, such as byte counts, need
// PBM_SETRANGE32 or scaling.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR CCM_SETBKCOLOR
// Read back with PBM_GETRANGE, whose lParam points here, since one answer cannot carry both 32-bit
// ends.
struct PBRANGE {
    int iLow;
    int iHigh;
};

// ---- status bar ----------------------------------------------------------------------
#define SBARS_SIZEGRIP 0x0100
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_OWNERDRAW 0x1000
// wParam joins the part number in the low byte with an SBT_ drawing style above it. The SB_ prefix
// is shared with the scroll bar codes, but these are messages to a status bar.
#define SB_SETTEXT (WM_USER + 1)
#define SB_GETTEXT (WM_USER + 2)
#define SB_GETTEXTLENGTH (WM_USER + 3)
// wParam is the number of parts and lParam an array of their right edges in client coordinates,
// not of widths; -1 as the last edge reaches to the border. Widths of 100 and 50 and a rest are
// given as 100, 150, -1.
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETICON (WM_USER + 15)
#define SB_SETTIPTEXT (WM_USER + 16)
#define SB_GETTIPTEXT (WM_USER + 18)
#define SB_GETICON (WM_USER + 20)
// The part number that stands for the single text shown in simple mode. It fills the whole low
// byte, so ordinary parts stay below 255.
#define SB_SIMPLEID 0x00ff
HWND CreateStatusWindow(LONG style, LPCSTR text, HWND parent, UINT id);

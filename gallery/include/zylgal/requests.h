#pragma once
// The image manager's request protocol: every question or change about the
// listed items (image buffers, type 1; graphs of the spectrum module,
// type 2) is one request record sent as message WM_TBREQUEST to the tab
// pages of the manager's tab container, one after the other, until the
// rule of its function is met. Without a tab container every function
// gives its no-manager answer.
#include <windows.h>

class CWnd;
class CPalette;

#define WM_TBREQUEST 0x0464
#define WM_TBLISTREQUEST 0x0465
#define WM_TBNOTIFY 0x0502
#define TBREQUEST_MAGIC 17465
#define TBLISTREQUEST_MAGIC 17466

// Notification codes (wParam of WM_TBNOTIFY to a tab's callback).
#define TBN_MINIPIC 18
#define TBN_LABELTIP 26
#define TBN_PICTURETIP 27
#define TBN_PROTECTED 28
#define TBN_ITEM 1010
#define TBN_OPERAND 1015
#define TBN_FOREIGNDROP 1020
#define TBN_TABVISIBLE 1280
#define TBN_SHOWINFO 1281
#define TBN_OTHERTYPECLICK 1282
#define TBN_CLEARMULTISEL 1283

// Item types.
#define TBTYPE_IMAGE 1
#define TBTYPE_GRAPH 2
// Operand roles.
#define TBROLE_SRC 1
#define TBROLE_SRC2 2
#define TBROLE_DEST 3
#define TBROLE_CURRENT 4
#define TBROLE_ACTIVE 5
#define TBROLE_DRAG 10
#define TBROLE_MASK 11
// Item properties.
#define TBPROP_TITLE 100
#define TBPROP_SIZETEXT 101
#define TBPROP_WORD 102
#define TBPROP_PROTECTION 103
#define TBPROP_ICON 104
#define TBPROP_REPAINT 105
#define TBPROP_GENERATION 106
#define TBPROP_PROTECTION2 107
#define TBPROP_PICTURE 108
#define TBPROP_SELECTION 109
#define TBPROP_FLAG 110
#define TBPROP_REFRESH 120

// The request record. Fields that carry addresses are pointer-sized; the
// order is the protocol's: the sender, the magic, the opcode, then the
// operands and the result fields of the opcode. Where each opcode keeps
// its operands (init: the value written before asking, also the
// no-answer value):
//   1 set property   wType, wItem, wProperty, dwValue value, dwResult flag
//   2 get property   wType, wItem, wProperty, dwValue buffer, dwResult (init -1)
//   3 set role       wType, wItem role, wProperty item
//   4 get role       wType, wItem role, wProperty result (init 255)
//   5 7 9 11 17 20   wType, dwValue the mode, text pointer or value
//   6 get constant   wType, dwValue buffer, wProperty buffer size
//   8 10 12 15 16    wType, dwResult (init -1)
//   13 14 icon text  wType, wItem icon id, dwValue text or buffer, dwResult -1
//   21 display       dwValue, dwResult: the two arguments
//   22 show info     wType, dwResult (init -1)
//   23 width limits  dwValue minimum (init 230), dwResult maximum (init 2000),
//                    dwAnswered (init -1)
//   24 focus        dwValue argument, dwResult answered (init 0)
//   25 empty item    wType, wItem, dwResult (init -1)
//   28 protected     wItem, dwResult (init 0)
//   30 item count    wType, dwValue count (init 0), dwResult answered (init -1)
struct tagTBREQUEST {
    HWND hSender;
    DWORD dwMagic;
    DWORD dwOpcode;
    WORD wType;
    WORD wItem;
    WORD wProperty;
    DWORD_PTR dwValue;
    DWORD_PTR dwResult;
    DWORD dwAnswered;
};

// The list request that an item table sends to its page: opcode 1 an item
// changed (dwFlag: invalidate it; dwChanged: paint it at once), 2 the width
// a title has (answer preset 0xFFFFFFFF), 30 the item count (list page).
struct tagTBLISTREQUEST {
    HWND hSender;
    DWORD dwMagic;
    DWORD dwOpcode;
    DWORD dwIndex;
    DWORD dwFlag;     // opcode 1; the answer of opcodes 2 and 30
    DWORD dwChanged;  // opcode 1
};

// A list asks its tab for an item's small picture (notification 18): the
// size of the box in, the picture's size and the picture (a CBitmap the
// list takes over, null none) out.
struct tagTBMINIPIC {
    HWND hSender;
    DWORD dwMagic;
    DWORD dwCode;
    void* pList;
    WORD wItem;
    DWORD dwWidth;
    DWORD dwHeight;
    void* pPicture;
};

// A list asks its tab for a tool-tip text (26 the label, 27 the picture).
struct tagTBTIPTEXT {
    HWND hSender;
    DWORD dwMagic;
    DWORD dwCode;
    WORD wItem;
    LPSTR pszText;
    DWORD dwSize;
};

// The notify callback of a tab: (page window, code, wParam, lParam).
typedef LRESULT(CALLBACK* TBNOTIFYPROC)(HWND page, UINT code, WPARAM wParam, LPARAM lParam);

extern "C" {

// Items are 1 .. 255: a larger item number is refused (the set does
// nothing, the get answers -1) rather than cut to its low byte.
void tbSetList(WORD type, WORD item, WORD property, DWORD_PTR value, DWORD flag);
LONG_PTR tbGetList(WORD type, WORD item, WORD property, DWORD_PTR parameter);
void tbSetItem(WORD type, WORD role, WORD item);
WORD tbGetItem(WORD type, WORD role);
void tbSetConstMode(WORD type, DWORD mode);
void tbGetConst(WORD type, LPSTR buffer, WORD size);
void tbSetConst(WORD type, LPCSTR text);
LONG tbGetMaskActive(WORD type);
void tbSetMaskActive(WORD type, DWORD value);
LONG tbGetMaskMode(WORD type);
void tbSetMaskMode(WORD type, DWORD value);
LONG tbIsDraggedObjectProtected(WORD type);
void tbSetIconText(WORD type, WORD icon, LPCSTR text);
void tbGetIconText(WORD type, WORD icon, LPSTR buffer);
LONG tbGetConstMode(WORD type);
LONG tbGetConstBase(WORD type);
void tbSetConstBase(WORD type, DWORD base);
void tbSetActive(WORD type, DWORD value);
void tbDisplayChange(DWORD first, DWORD second);
WORD tbGetItemCount(WORD type);
LONG_PTR tbShowInfoItem(WORD type);
int tbSetFocus(DWORD argument);
LONG_PTR tbIsEmptyItem(WORD type, WORD item);
// The constant of the type as a number: decimal text, or hexadecimal when
// it holds an "H" (cut at the last one); 0 when there is no readable
// constant. The low 16 bits.
WORD tbGetConstVal(WORD type);

// The item type of the visible tab (-1: only asks); see the protocol.
int tbDisplay(int type);
BOOL tbSetTab(int type, int subtype);
// Adds a tab: style 1 list, 2 gallery, 3 information page; FALSE for any
// other style or without manager. The bitmaps are CBitmap pointers or null.
BOOL tbAddTabItem(int style, int type, int subtype, DWORD iconMask, int position, LPCSTR title, void* bitmap,
                  void* bitmap2, int itemCount, TBNOTIFYPROC notify);
// Property 1 type, 2 subtype, 3 the fourth word, 4 the page window; tab 0
// the visible tab, else the index of the tab record.
DWORD_PTR tbGetProperty(int tab, int property);
int tbGetVisibleType(void);
int tbGetVisibleSubType(void);
int tbGetVisibleStyle(void);
LRESULT tbSendNotification(UINT code, WPARAM wParam, LPARAM lParam);
LRESULT tbSendImgNotification(UINT message, WPARAM wParam, LPARAM lParam);
// The largest number of list rows laid out at once (initially 16); the
// previous value.
int tbSetItemCount(int ignored, int count);
// The window that receives the lists' item notifications; TRUE.
BOOL tbRegister(int ignored, HWND window);
HWND tbGetRegisteredWnd(void);

// The warning that an item is write protected (type 2: a graph); the
// button pressed.
int tbIsProtectedWarning(HWND owner, WORD type, WORD item);

// The drag state shared by pages and drop targets.
HWND tbGetTrackingWnd(void);
ULONGLONG tbGetTrackingPoint(void);
HWND tbSetTracking(HWND window, int x, int y);
void tbClearTracking(void);
WORD tbGetFBFromPoint(BYTE type, int x, int y);

// One step of scrolling the visible page's list while a drag rests near
// its top or bottom edge (after a 120 ms wait); TRUE when it scrolled.
BOOL tbDragDropScroll(void);
// The gallery's palette callback: realises the palette for the visible
// gallery list; the number of colours changed, 0 unless a gallery shows.
int tbUpdateGalleryColors(CWnd* window, CPalette* palette, BOOL background);

}  // extern "C"

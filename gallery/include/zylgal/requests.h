#pragma once
// The image manager's request protocol: every question or change about the
// listed items (image buffers, type 1; graphs of the spectrum module,
// type 2) is one request record sent as message WM_TBREQUEST to the tab
// pages of the manager's tab container, one after the other, until the
// rule of its function is met. Without a tab container every function
// gives its no-manager answer.
#include <windows.h>

#define WM_TBREQUEST 0x0464
#define WM_TBNOTIFY 0x0502
#define TBREQUEST_MAGIC 17465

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
// operands and the result fields of the opcode.
struct tagTBREQUEST {
    HWND hSender;
    DWORD dwMagic;
    DWORD dwOpcode;
    WORD wType;
    WORD wItem;      // item, role or icon id
    WORD wProperty;  // property; the result item of opcode 4
    DWORD_PTR dwValue;   // value, parameter, text or buffer pointer
    DWORD_PTR dwResult;  // flag of opcode 1; the result field of the others
};

// The notify callback of a tab: (page window, code, wParam, lParam).
typedef LRESULT(CALLBACK* TBNOTIFYPROC)(HWND page, UINT code, WPARAM wParam, LPARAM lParam);

extern "C" {

void tbSetList(WORD type, BYTE item, WORD property, DWORD_PTR value, DWORD flag);
LONG_PTR tbGetList(WORD type, BYTE item, WORD property, DWORD_PTR parameter);
void tbSetItem(WORD type, WORD role, WORD item);
WORD tbGetItem(WORD type, WORD role);
WORD tbGetItemCount(WORD type);
LONG_PTR tbShowInfoItem(WORD type);
LONG_PTR tbIsEmptyItem(WORD type, WORD item);

// The item type of the visible tab (-1: only asks); see the protocol.
int tbDisplay(int type);
int tbGetVisibleType(void);
LRESULT tbSendNotification(UINT code, WPARAM wParam, LPARAM lParam);

// The warning that an item is write protected (type 2: a graph); the
// button pressed.
int tbIsProtectedWarning(HWND owner, WORD type, WORD item);

// The drag state shared by pages and drop targets.
HWND tbGetTrackingWnd(void);
ULONGLONG tbGetTrackingPoint(void);
HWND tbSetTracking(HWND window, int x, int y);
void tbClearTracking(void);
WORD tbGetFBFromPoint(BYTE type, int x, int y);

}  // extern "C"

#pragma once
// The spectrum module's exported functions, bound by name by other modules
// (GetProcAddress on "Spectra") and called by the macro language. Slot
// numbers are 1-based; 0 means the active spectrum unless a function says
// otherwise; N + 1 is the file preview's slot.
#include <windows.h>

class CWnd;
class CBitmap;
class CPropertySheet;

// Property ids of vurGetProp and vurSetProp.
#define SPCPROP_TITLE 0
#define SPCPROP_DATE 1
#define SPCPROP_TIME 2
#define SPCPROP_TEXT 3
#define SPCPROP_XUNIT 4
#define SPCPROP_YUNIT 5
#define SPCPROP_READOUTKEY 6
#define SPCPROP_COMMENT 7
#define SPCPROP_INUSE 8
#define SPCPROP_MODIFIED 9
#define SPCPROP_SAVED 10
#define SPCPROP_GENERATION 11
#define SPCPROP_LOCKED 12
#define SPCPROP_XDOMAIN 13
#define SPCPROP_PROTECTION 14
#define SPCPROP_PATH 15
#define SPCPROP_XSTART 16
#define SPCPROP_XEND 17
#define SPCPROP_XSTEP 18
#define SPCPROP_CHANNELS 19
#define SPCPROP_XSPAN 20
#define SPCPROP_FURTHER1 21
#define SPCPROP_FURTHER2 22
#define SPCPROP_TIMESTAMP 23
#define SPCPROP_FIRSTSHOWN 24
#define SPCPROP_LASTSHOWN 25
#define SPCPROP_SELECTED 26
#define SPCPROP_LOGMODE 27
#define SPCPROP_USEDISPLAYED 28
#define SPCPROP_PICKABORT 29
#define SPCPROP_DRAWTOOLS 30
#define SPCPROP_YFOLLOWSVIEW 31
#define SPCPROP_LIVETRACKING 32
#define SPCPROP_ONLINEKEEPSY 33

// A page factory of an information block: with `create` it adds its page
// to the sheet, without it removes and deletes it.
typedef BOOL (*VURINFOPAGEPROC)(CPropertySheet* sheet, BOOL create);

// A read-out callback: text for the x value and value under the mouse
// (at most 255 characters); nonzero when it wrote text.
typedef DWORD (*SPCCURSORINFOPROC)(double x, double y, char* text);

extern "C" {

// ---- module
DWORD RequiredResourceDllVersion(void);
LRESULT OnUpdateConfiguration(LPARAM unused);

// ---- slots and properties
WORD vurGetCount(void);
WORD vurGetActive(void);
void vurRefresh(void);
BOOL vurActivate(void);
BOOL vurGetDLLVersion(void);
void vurDelete(WORD number);
void vurCopyExtendedProps(WORD target, WORD source, BYTE what);
BOOL vurSetSpectrum(WORD number, double xStart, double xEnd, double xStep, DWORD count, const char* title,
                    const char* xUnit, const char* yUnit, const char* further1, const char* further2,
                    const double* values);
BOOL vurGetSpectrum(WORD number, double* xStart, double* xEnd, double* xStep, DWORD* count, char* title,
                    char* xUnit, char* yUnit, char* further1, char* further2, double* values, DWORD maxCount);
BOOL vurSetSpectrumOnline(WORD number, DWORD count, const double* values, BOOL refreshItem);
BOOL vurGetProp(WORD number, WORD id, void* value);
BOOL vurSetProp(WORD number, WORD id, const void* value);
HBITMAP vurGetBitmap(HWND window, WORD number, INT* width, INT* height);
CBitmap* vurGetBitmapObject(CWnd* window, WORD number, INT* width, INT* height);
HENHMETAFILE vurCreateEnhanceMetaFile(WORD index);
DWORD vurSetOverlay(WORD number, WORD overlaid, DWORD entry, WORD colour);
INT vurSelectEnergy(double x, double* picked);
BOOL vurCopySpectrum(WORD source, WORD target);

// ---- information blocks
BOOL vurSetInfo(WORD number, const char* name, const void* data, DWORD size);
BOOL vurGetInfo(WORD number, const char* name, void* buffer, DWORD size);
DWORD vurGetInfoSize(WORD number, const char* name);
BOOL vurDeleteInfo(WORD number, const char* name);

// ---- selection (also macro functions)
BOOL vurSetSelection(WORD wDsp, BOOL bSelection);
BOOL vurGetSelection(WORD wDsp);
WORD vurGetFirstSelectedLB(void);
WORD vurGetNextSelectedLB(void);
WORD vurGetLastSelectedLB(void);
WORD vurDeleteMultiSel(void);
BOOL vurAreMultiSelected(void);
int vurGetPropertyOfSelection(int nProp, void* pPropValue);
void recSpectraMultiSelection(BOOL bMarkAsRecorded);

// ---- processing history
BOOL vurSetHistory(WORD number, const char* text, BOOL append);
INT vurGetHistory(WORD number, char* buffer, DWORD size);
BOOL vurSetHistoryFlag(WORD number, BOOL flag);
BOOL vurGetHistoryFlag(WORD number);
BOOL vurEnableHistoryRecording(BOOL on);

// ---- information sheet
BOOL vurRegisterInfoPage(const char* blockName, VURINFOPAGEPROC callback);
BOOL vurUnregisterInfoPage(const char* blockName);
DWORD vurGetSpectrumForInfo(void);
INT_PTR vurShowInfoSheet(WORD number);

// ---- drawing
// Draws a slot (0: the active one) into a device context and rectangle
// (null: the view's client rectangle).
BOOL vurDrawSpectrum(WORD number, HDC dc, const RECT* rect, DWORD direct, DWORD metafileLayout, DWORD interactive,
                     DWORD noTitle, DWORD ignored);
// Background model curve 1 or 2 (kind 1 exponential, 2 power law, 3
// linear; another kind keeps the style) and marker line 1 to 4 (channel,
// -1 none); other indexes are ignored. With `redraw` the graph is redrawn
// and the window update's result returned, else 0.
DWORD vurSetBackground(DWORD index, DWORD kind, double p1, double p2, DWORD shown, DWORD redraw);
DWORD vurSetMarker(DWORD index, LONG channel, DWORD redraw);

// ---- processing exports
// The zero-loss calibration of a slot into another (0: the Src and Dest
// roles); 1 when the calibrated copy was written.
DWORD vurZeroLossCalibration(WORD source, WORD target);
// The deconvolution with its position dialog (0: the roles); 1 when written.
DWORD vurDeconvolution(WORD source, WORD target);
// The edge-stripping dialog for another module: 1 when confirmed, the five
// values then set.
DWORD vurDefineEdgeStripPara(double* lower, double* upper, DWORD* mode, double* a, double* b);

// ---- labels (slot 0: the active spectrum; 0 for an invalid slot, index,
// place or channel). Texts hold at most 99 characters and the NUL.
DWORD vurGetLabelCount(WORD slot, WORD* count);
DWORD vurGetLabelData(WORD slot, WORD index, char* text, DWORD* absoluteX, DWORD* absoluteY, DWORD* centred,
                      DWORD* line, DWORD* anchored, double* x, double* y, double* anchorX);
// Flags: bit 0 absolute, bit 1 centred, bit 2 line, bit 3 arrow.
INT vurGetLabelDataEx(WORD slot, WORD index, char* text, DWORD* flags, LONG* x, LONG* y, LONG* anchor);
DWORD vurAddLabel(WORD slot, const char* text, DWORD absoluteX, DWORD absoluteY, DWORD centred, DWORD line,
                  DWORD ignored, double x, double y, double anchorX);
DWORD vurAddLabelEx(WORD slot, const char* text, BYTE flags, LONG x, LONG y, LONG anchor, DWORD* id);
INT vurDeleteLabelByID(WORD slot, DWORD id);

// ---- axis scaling and stored views
// The displayed channels of a slot from two x values (y fitted to them
// with `fitY`).
DWORD vurScaleX(WORD number, double xFrom, double xTo, DWORD fitY);
DWORD vurScaleY(WORD number, double yMinimum, double yMaximum);
DWORD vurStoreView(WORD number);
DWORD vurRestoreView(WORD number);
DWORD vurResetView(WORD number);

// ---- cursor read-outs
// Adds text to the graph's read-out of spectra whose read-out key is the
// name: the callback gets the x value and the value and writes its text,
// answering nonzero when it wrote some.
DWORD vurRegisterCursorInfo(const char* name, SPCCURSORINFOPROC callback);
DWORD vurUnregisterCursorInfo(const char* name);

// ---- printing and pictures for other windows
// Draws the slot's graph (0: the active one) into the rectangle of a
// device context (device units) with the print fonts and without title;
// the caller owns the device context and its pages. Always 1.
DWORD vurPrintEx(HDC dc, WORD number, RECT* rect);
// Paints a small picture of the slot into a dialog item (item id's low
// word not 0) or into the rectangle given (dialog client coordinates);
// erase fills the face colour first; flags bit 0 a black frame, bit 1 a
// grey shadow. The answer of releasing the device context.
INT vurPaintDlgItem(WORD number, HWND dialog, DWORD itemId, DWORD erase, DWORD flags, RECT* rect);
// Kept for callers; they have no other effect.
void vurSetPreviewDestLB(WORD number);
void vurSetPreviewOKButtonText(char* text);

}  // extern "C"

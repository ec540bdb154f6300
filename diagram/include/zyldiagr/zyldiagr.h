#pragma once
// The diagram library: x/y, bar and area diagrams in document windows of
// the window class "Diagram", drawn by the chart server. Functions named
// dgm work on diagrams, dgo on their text objects; nearly all of them work
// on the selected diagram window and answer 0 (0.0) without one.
#include <windows.h>

// The host's window-creation callback: class name "Diagram", title, style,
// left, top, width and height, the window's record (to be delivered with
// the creation message) and the document type 3. The window or 0.
typedef HWND (*DGMCREATEWINDOWPROC)(LPCSTR className, LPCSTR title, DWORD style, const INT* rect, LPVOID record,
                                    WORD docType);

// Data kinds of the block functions.
#define DGM_AMPLITUDES 1
#define DGM_XVALUES 2

extern "C" {

// ---- windows
int dgmInit(DGMCREATEWINDOWPROC callback);
void dgmExit(void);
int dgmCheckServer(void);
HWND dgmCreateWindow(LPCSTR name);
LRESULT dgmWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int dgmSelectWindow(HWND window);
HWND dgmGetSelWindow(void);
WORD dgmGetVersion(void);

// ---- data
int dgmDataDim(int sets, int points);
int dgmDataSetBlock(int firstSet, int firstPoint, int setCount, int pointCount, const double* values, int kind);
int dgmDataGenBlock(int firstSet, int firstPoint, int setCount, int pointCount, double start, double step, int kind);
int dgmSetColorBuf(int count, const DWORD* colours);
double dgmGetDistMin(int set);
double dgmGetDistMax(int set);
double dgmGetMin(int set);
double dgmGetMax(int set);
int dgmCvtAxisFID(int function, int axes, int set);
int dgmCalcDistOfAmp(double amplitude, double* x);

// ---- properties
int dgmGetProp(HWND window, int id, void* buffer, int size);
int dgmSetProp(HWND window, int id, const void* buffer, int size);
double dgmGetPropDbl(int id);
int dgmSetPropDbl(int id, double value);
WORD dgmGetPropWord(int id);
int dgmSetPropWord(int id, WORD value);
int dgmSetTitle(LPCSTR text);
int dgmSetXTitle(LPCSTR text);
int dgmSetYTitle(LPCSTR text);
int dgmSetType(int type);
int dgmSetColor(int colour);
int dgmDisableAuto(void);

// ---- drawing
int dgmShow(void);
int dgmAutoArrange(int mask);

// ---- files
DWORD dgmSaveFile(HWND window, LPCSTR path);
HWND dgmLoadFile(LPCSTR path);

// ---- text objects
WORD dgoCreate(int kind, double x, double y);
int dgoDelete(WORD id);
int dgoDelAll(void);
int dgoSetText(WORD id, LPCSTR text);
int dgoGetText(WORD id, LPSTR buffer, int size);
int dgoSetPropDbl(WORD id, int property, double value);
double dgoGetPropDbl(WORD id, int property);
int dgoSetPropWord(WORD id, int property, WORD value);
WORD dgoGetPropWord(WORD id, int property);

// ---- dialogs, printing, clipboard
int dgmDlgParams(void);
DWORD dgmPrint(int showDialog);
DWORD dgmClipCpy(void);

}  // extern "C"

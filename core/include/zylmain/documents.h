#pragma once
// The flat document functions: how every library finds, classifies,
// enumerates, activates, saves, closes and places document windows without
// knowing their classes. A document is a window handle and, inside it, a
// sub-document identifier.
#include <windows.h>

class CWnd;

// Document type codes, decided by the window's run-time class name.
#define DOCTYPE_VIEWPORT 0    // "CMvpWnd"
#define DOCTYPE_TEXT 1        // "CTextDoc"
#define DOCTYPE_SHEET 2       // "CSheetDoc"
#define DOCTYPE_DIAGRAM 3     // "CDgmDoc"
#define DOCTYPE_SPECTRUM 4    // "CVurFrm"
#define DOCTYPE_ANY 5         // in filters only
#define DOCTYPE_USER 6        // "CUserDoc" and other MDI children
#define DOCTYPE_STACK 7       // "CMdiPile"
#define DOCTYPE_3D 8          // "Ca3dFrame"
#define DOCTYPE_TEMPLATE 10   // another MDI child whose document has a template
#define DOCTYPE_NONE 11
#define DOCTYPE_ARCHIVE 12    // "CArcMainMDI", "CArcMDIFrame"
#define DOCTYPE_REPORT 13     // "CZylReportFrame"
#define DOCTYPE_STM 14        // "CStmFrameWnd"

// docEnum flags
#define DOCENUM_SUBDOCS 0x1

// Options of docSaveAll and docCloseAll
#define DOCSAVE_VIEWPORTS 0x1   // include viewport windows
#define DOCSAVE_SPECTRA 0x2     // include spectrum windows
#define DOCSAVE_ASK 0x4         // save: ask instead of saving; close: close without asking
#define DOCSAVE_RECORDER 0x8    // close: the macro recorder's window too

// Called per document by docEnum; nonzero goes on.
typedef BOOL (*DOCENUMPROC)(HWND window, DWORD subDoc, LPARAM lParam);

// The load-context block: word 0 flags that callers of docLoad set for the
// loaders of other libraries (bit 0: a load through docLoad), word 1 a
// result that a loader may leave for its caller.
struct tagDOCLOADCONTEXT {
    DWORD dwFlags;
    UINT_PTR result;
};

extern "C" {

// ---- finding and classifying
HWND docGetActive(DWORD* subDoc);
DWORD docGetActiveSubDoc(HWND window);
WORD docGetObjectType(CWnd* window);
WORD docGetType(HWND window);
WORD docGetActiveType(void);
BOOL docEnum(DOCENUMPROC callback, LPARAM lParam, WORD type, DWORD flags);
int docGetCount(WORD type, BOOL subDocs);
HWND docFindWindow(const char* text, WORD type, DWORD* subDoc);
HWND docIsOpen(const char* path, DWORD* subDoc, WORD type);
HWND docGetFirstWindow(WORD type);
HWND docGetActiveImage(void);

// ---- activating and arranging
BOOL docSetActive(HWND window, DWORD subDoc);
BOOL docSetActiveSubDoc(HWND window, DWORD subDoc);
HWND docActivate(const char* text, WORD type, DWORD* subDoc);
BOOL docSetActiveType(WORD type);
BOOL docNext(HWND window);
BOOL docPrevious(HWND window);
BOOL docMinimize(HWND window);
BOOL docRestore(HWND window);
BOOL docMaximize(HWND window);
LRESULT docCallBaseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- documents
BOOL docGetTitle(HWND window, char* buffer, DWORD size, DWORD subDoc);
BOOL docGetPathName(HWND window, char* buffer, DWORD size, DWORD subDoc);
BOOL docSetPathName(HWND window, const char* path, DWORD subDoc);
BOOL docIsModified(HWND window, DWORD subDoc);
void docSetModifiedFlag(HWND window, BOOL modified, DWORD subDoc);
BOOL docLoad(const char* path, DWORD subDocId);
DWORD docLoadGetSubDocID(void);
tagDOCLOADCONTEXT* docLoadGetContext(void);
WORD docSetLoadMdiType(WORD type);
WORD docGetLoadMdiType(void);
DWORD docSave(HWND window, BOOL saveAs, DWORD subDoc);
BOOL docSaveModified(HWND window, DWORD subDoc);
DWORD docClose(HWND window, BOOL ask, DWORD passOn, DWORD subDoc);
BOOL docDestroy(HWND window);
DWORD docGetSaveAllOptions(void);
BOOL docSaveAll(WORD type, DWORD options);
DWORD docCloseAll(WORD type, DWORD options);

// ---- rectangles
BOOL docGetNormalRect(HWND window, RECT* rect);
BOOL docMakeRectVisible(RECT* rect, const SIZE* area, const SIZE* minVisible);
BOOL docScaleRect(RECT* rect, const SIZE* from, const SIZE* to);
BOOL docGetInitialRect(WORD type, RECT* rect, SIZE* clientSize, DWORD reserved);
BOOL docSetInitialRect(WORD type, const RECT* rect, const SIZE* clientSize, DWORD reserved);
BOOL docGetInitialRectScaled(WORD type, RECT* rect);

// ---- windows of libraries
// The document window of a library's window class: an MDI child of the
// main frame whose messages go to `libraryProc` (the creation message with
// `record` as its long parameter). `rect` holds left, top, width and
// height. Type 3 (diagram windows) so far; NULL for other types or when
// the window cannot be made.
HWND docCreateLibraryWindow(LPCSTR className, LPCSTR title, DWORD style, const INT* rect, LPVOID record, WORD type,
                            WNDPROC libraryProc);

}  // extern "C"

// Sets the document type that files loaded now go into while it lives.
class CSetLoadMdiType {
public:
    explicit CSetLoadMdiType(WORD type);
    ~CSetLoadMdiType();
    CSetLoadMdiType(const CSetLoadMdiType&) = delete;
    CSetLoadMdiType& operator=(const CSetLoadMdiType&) = delete;

private:
    WORD m_wPrevious;
};

#pragma once
// The print dialog: the printer (there is one, the stand-in printer that
// writes PDF files), the number of copies, collated or not, the print range
// (all, the selection unless the caller passes PD_NOSELECTION, or pages
// nFromPage to nToPage within nMinPage to nMaxPage unless it passes
// PD_NOPAGENUMS) and printing to a file (unless PD_HIDEPRINTTOFILE).
// With PD_ENABLEPRINTTEMPLATE the caller's template `lpPrintTemplateName`
// of `hInstance` is shown instead of the built-in one; it may carry any of
// the controls below, which then work as in the built-in dialog. With
// PD_ENABLEPRINTHOOK the hook sees every message first (WM_INITDIALOG, with
// the record as lParam, after the controls are filled in); a nonzero
// answer means it handled the message.
#include "win/gdi.h"

using LPPRINTHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPSETUPHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;   // out: a DEVMODE block the caller frees
    HGLOBAL hDevNames;  // out: a DEVNAMES block the caller frees
    HDC hDC;            // out with PD_RETURNDC
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
using PRINTDLGA = PRINTDLG;
using LPPRINTDLG = PRINTDLG*;

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_RETURNDC 0x00000100
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_ENABLEPRINTTEMPLATE 0x00004000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_HIDEPRINTTOFILE 0x00100000

// Controls of the print dialog.
#define ORV_IDC_PRINT_PRINTER 0x0410  // static: the printer's name
#define ORV_IDC_PRINT_COPIES 0x0411   // edit: copies, 1 to 999
#define ORV_IDC_PRINT_ALL 0x0412      // radio button: print everything
#define ORV_IDC_PRINT_SELECTION 0x0413  // radio button: print the selection
#define ORV_IDC_PRINT_PAGES 0x0414      // radio button: print pages from .. to
#define ORV_IDC_PRINT_FROM 0x0415       // edit: the first page
#define ORV_IDC_PRINT_TO 0x0416         // edit: the last page
#define ORV_IDC_PRINT_COLLATE 0x0417    // check box: copies as complete sets
#define ORV_IDC_PRINT_TO_FILE 0x0418    // check box: print to a file
#define ORV_IDC_PRINT_COLLATE_PICTURE 0x043E  // static: the collate picture

// TRUE when the user chose OK: the device names (the default flag set),
// the device mode (the caller's, when it passed one, else a new one; its
// dmCopies and nCopies both hold the copies), the range, collate and
// print-to-file flags and (PD_RETURNDC) a printer DC of that device mode. FALSE when
// cancelled; CommDlgExtendedError tells an error from a cancel (0).
BOOL PrintDlg(LPPRINTDLG record);
inline BOOL PrintDlgA(LPPRINTDLG record) { return PrintDlg(record); }
DWORD CommDlgExtendedError();

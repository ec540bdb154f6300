#pragma once
// The print dialog of the product line.
#include <windows.h>

extern "C" {

// Shows the print dialog for the record (the caller sets the copies);
// `flags` as the callers pass them (4) is not used. TRUE when the user
// chose to print: the record holds the chosen printer's names.
BOOL dlgPrint(PRINTDLG* record, DWORD flags);

// A device context of a printer: `which` 1 the application's printer (the
// stand-in PDF printer, with the device mode last selected through
// appSelectPrinter). The caller deletes it (DeleteDC). NULL for other
// values or when the printer cannot be opened.
#define PRN_DEFAULT_PRINTER 1
HDC prnGetDC(int which);

// The page margins in millimetres (left, top, right, bottom), from the
// profile section "Print" ("LeftMargin", "TopMargin", "RightMargin",
// "BottomMargin"; 15 each by default, negative values read as 0), and
// with a device context the whole sheet's size in millimetres (`paper`
// may be null). FALSE without `margins`.
BOOL prnGetMargins(HDC dc, RECT* margins, SIZE* paper);

// Converts a rectangle in place between millimetres on the sheet and the
// device units of a printer, whose origin is the printable area's corner:
// PRNCVT_TO_DEVICE millimetres to device units, PRNCVT_TO_MM the reverse.
// FALSE without a device context or rectangle or for another mode.
#define PRNCVT_TO_MM 1
#define PRNCVT_TO_DEVICE 2
BOOL prnCvtDevicePoints(HDC dc, RECT* rect, int mode);

// Prints a table window (zylsheet) as a document on the printer: the
// column headers on every page, then the rows as shown, as many as fit
// the rectangle (device units) on each page, columns as wide as their
// widest text and narrowed together when they do not fit. FALSE without a
// table, printer or usable rectangle, or when the printer fails.
BOOL PrintSheetStyle(HWND table, HDC dc, const RECT* rect);

// The application's printer into a print-dialog record: its device names
// and device mode (the one last selected, else the printer's defaults) as
// new blocks the caller frees. FALSE without a record of the right size.
BOOL appGetPrinterDeviceDefaults(PRINTDLG* record);
// Makes the printer of the device names and mode the application's (the
// mode is copied; `flags` is not used). FALSE for another printer.
BOOL appSelectPrinter(HGLOBAL devNames, HGLOBAL devMode, DWORD flags);
// Announces a changed printer; the stand-in has no window that shows the
// printer, so nobody is told (`flags` is not used).
void appNotifyPrinterChanged(DWORD flags);

}  // extern "C"

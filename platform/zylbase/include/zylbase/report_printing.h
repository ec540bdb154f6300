#pragma once
// Reports of image records: a module that keeps records (an image archive)
// registers numbered report procedures; the base library runs the print
// loop over them, a page per record with the record's image above its
// texts.
#include <windows.h>

// Procedure numbers and their types (registered as PRNREPORTPROC, called
// as their number's type).
#define PRNPROC_BEGIN 1    // prepares the job: 0, or -1 without records to print
#define PRNPROC_END 2      // ends the job
#define PRNPROC_DEVICE 3   // kind 1: the printer's DC is taken; kind 2: it is given back
#define PRNPROC_COUNT 4    // the records still to print
#define PRNPROC_NEXT 5     // loads the next record's image: its buffer, 0 when it could not
#define PRNPROC_MEASURE 6  // lines, label width and line height the texts need in width x height
#define PRNPROC_DRAW 7     // draws the current record's texts into the rectangle
#define PRNPROC_SETTINGS 8 // the module's report settings dialog
#define PRNPROC_COUNT_OF 8

typedef void (*PRNREPORTPROC)(void);
typedef int (*PRNBEGINPROC)(void);
typedef void (*PRNENDPROC)(void);
typedef int (*PRNDEVICEPROC)(int kind, HDC dc);
typedef int (*PRNCOUNTPROC)(void);
typedef WORD (*PRNNEXTPROC)(void);
typedef int (*PRNMEASUREPROC)(HDC dc, int width, int height, LPCSTR font, int* lines, int* labelWidth, int* lineHeight);
typedef int (*PRNDRAWPROC)(HDC dc, const RECT* rect);
typedef int (*PRNSETTINGSPROC)(void);

extern "C" {

// Registers (null: removes) the procedure of a number 1 to 8; FALSE for
// another number.
BOOL prnSetReportProc(int number, PRNREPORTPROC procedure);
PRNREPORTPROC prnGetReportProc(int number);

// The font of the records' texts ("face,points,bold,italic").
#define PRN_REPORT_FONT "Arial,10,0,0"

// Prints the registered module's records on the printer as one document:
// a page per record within the page margins (prnGetMargins), the record's
// image fitted into the upper part with its proportions kept, its texts
// (procedure 7) in the lower part, as high as procedure 6 measured them
// (at most half the page). A record whose image does not load is left out.
// FALSE when procedures 1 to 7 are not all registered, there is nothing
// to print, or the printer fails.
BOOL prnPrintReport(HDC dc, LPCSTR documentName);

} // extern "C"

#pragma once
// Printing the open report with the module's own loop: the print dialog
// (or none), the page-format check, one print job with collated passes,
// pages and copies drawn through the page viewport, a modeless dialog that
// shows the page printing and lets the user stop, and the page's print
// form (no grid, no border, white ground) put back afterwards. The print
// state is published to the rest of the module.
#include <windows.h>

#include <cstdint>
#include <vector>

class CReportPrint;

// The choices of the last print dialog, kept in profile section "Report".
struct tagREPPRINTINFO {
    int32_t valid;        // "PrintInfoValid": the record holds a dialog's choices
    int32_t printToFile;  // "PrintToFile"
    int32_t quality;      // "PrintQuality": 2 full-resolution pictures, 1 reduced
    int32_t copies;       // "PrintCopies"
    int32_t collate;      // "PrintCollate": copies as complete sets
    int32_t rangeMode;    // "PrintRangeMode": 0 all, 1 the current page, 2 page numbers
    int32_t rangeFrom;    // "PrintRangeFrom"
    int32_t rangeTo;      // "PrintRangeTo"
};

// What repPrint answers.
enum : int { kRepPrintFailed = 0, kRepPrinted = 1, kRepPrintCancelled = 2 };

extern "C" {

// Prints the current report: with `withDialog` the print dialog asks first,
// else the application's printer prints at once with the remembered
// settings. 1 printed; 2 cancelled (the dialog, a page-format question, the
// abort dialog's Cancel or repAbortPrintCommand); 0 failed (no report, no
// printer, the printer refused the job or a page, an error, which is
// reported).
int WINAPI repPrint(int withDialog);
// TRUE while a page is being drawn onto the printer.
BOOL WINAPI repIsPrinting(void);
// Asks the running print to stop after the page in progress; TRUE.
BOOL WINAPI repAbortPrintCommand(void);

}  // extern "C"

// One page printed `copies` times in a row.
struct RepPrintVisit {
    LONG page;
    int copies;
};
// The pages in the order they go to the printer: with `collate` `copies`
// passes over first..last, each page once; else one pass, each page
// `copies` times. At least one copy; no page when first > last.
std::vector<RepPrintVisit> repPrintVisits(LONG first, LONG last, int copies, BOOL collate);

// The settings from and to the profile; 1. Saving leaves the remembered
// range alone for the page of a page template.
int LoadPrintInfo(tagREPPRINTINFO* info);
int SavePrintInfo(const tagREPPRINTINFO* info, BOOL templatePage);
// Fills the dialog's record from the settings before it runs.
void InitPrintDialog(CReportPrint& dialog, const tagREPPRINTINFO& info, BOOL templatePage, BOOL withDialog,
                     LONG currentPage, LONG firstPage, LONG lastPage);
// Takes the user's choices into the settings; `first` and `last` the range
// printed.
void StorePrintDialog(tagREPPRINTINFO* info, const CReportPrint& dialog, LONG first, LONG last, BOOL templatePage);
// The abort dialog's printer text ("<device> on <port>"); "?" when it does
// not fit the capacity; empty without device names.
void GetPrinterText(HGLOBAL devNames, char* buffer, int capacity);
// 1 to go on; 0 when the user declined printing on a paper or orientation
// other than the report's (without warnings the print goes on).
int CheckPrinterPageFormat(const DEVMODE* mode);

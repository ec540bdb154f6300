#pragma once
// Printing the active archive's selected records through the base library's
// report loop: the module supplies the records, their images and their texts
// (the printed-list field view); the base library lays out the pages.
#include <windows.h>

class CArcDoc;

// Registers the module's report procedures with the base library (install)
// or removes them and frees what a job left behind (!install).
void arcSetPrintProcedures(bool install);

// Prints the archive's selected records, a page per record in selection
// order: with the print dialog (withDialog) or on the default printer.
// FALSE when nothing was printed (cancelled, no selection, printer failure).
BOOL arcPrintRecords(CArcDoc* archive, bool withDialog);

// Printing record lists through the base library's report loop.
#include "record_printing.h"

void arcSetPrintProcedures(bool) {}

BOOL arcPrintRecords(CArcDoc *, bool) { return FALSE; }

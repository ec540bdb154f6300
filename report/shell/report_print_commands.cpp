// The host's print commands in a report window.
#include "report_doc.h"
#include "report_print.h"

#include <hosa/commands.h>

namespace {

constexpr UINT kPrintCommand = 107;
constexpr UINT kPrintDirectCommand = 110;

}  // namespace

void CZylReportDoc::OnFilePrint() { HOSASetCommandReturnValue(kPrintCommand, repPrint(1), 1); }

void CZylReportDoc::OnFilePrintDirect() { HOSASetCommandReturnValue(kPrintDirectCommand, repPrint(0), 1); }

#include "report_command.h"

IMPLEMENT_DYNAMIC(CZylReportCommand, CODCommand)

CString CZylReportCommand::GetDescription() const {
    CString text;
    text.Format("%s: %d components", CODCommand::GetDescription().GetString(), GetComponents().GetSize());
    return text;
}

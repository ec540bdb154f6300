/*
 * Runs one SQL statement typed by the user on an archive's database and appends a tab-separated
 * line about it to a log file. The dialog only collects the text and reacts to the result;
 * arcExecuteSqlStatement does the checks, the question, the run and the logging in that order. A
 * statement that succeeds closes the dialog and is remembered in the document as the text offered
 * next time.
 */
#include "sql_dialog.h"

#include <pwd.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

#include "document.h"
#include "texts.h"
#include "util.h"
#include "vault.h"
#include "window_text.h"

IMPLEMENT_DYNAMIC(CArcDlgSqlStatement, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgSqlStatement, CDialog)
ON_BN_CLICKED(1001, &CArcDlgSqlStatement::OnClearText)
ON_BN_CLICKED(9, &CArcDlgSqlStatement::OnHelp)
END_MESSAGE_MAP()

namespace arc_sql_dialog {

constexpr int kRefusedVault = 4470, kRefusedShared = 4471, kRefusedReadOnly = 4472, kConfirm = 4473,
              kLogFailed = 4474, kLogName = 4475;

std::string userName() {
    const passwd* entry = ::getpwuid(::geteuid());
    // Falls back to the numeric user id when the account has no entry, so the log column is never
    // left without a user.
    return entry && entry->pw_name ? entry->pw_name : std::to_string(::geteuid());
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// One line per statement, whatever lines it spans.
std::string oneLine(const std::string& statement) {
    std::string line;
    for (const char c : statement) {
        // Backslashes are doubled so that a typed \n stays distinct from a real line break. Tabs
        // stay as they are, which is harmless to the columns because the statement is the last
        // one.
        if (c == '\\') line += "\\\\";
        else if (c == '\n') line += "\\n";
        else if (c == '\r') line += "\\r";
        else line += c;
    }
    return line;
}

}  // namespace arc_sql_dialog

int arcSqlStatementRefusal(const CArcDoc* document) {
    using namespace arc_sql_dialog;
    // Tested before the document, so this reason wins even when there is no archive; a null
    // document is reported as read-only.
    if (arcIsFdaSecurity()) return kRefusedVault;
    if (!document || document->IsReadOnly()) return kRefusedReadOnly;
    if (!document->IsExclusive()) return kRefusedShared;
    return 0;
}

std::string arcSqlLogPath(const CArcDoc& document) {
    return CArcUtil::JoinPath(document.Paths().DatabaseDirectory(),
                              arcUtil().GetString(arc_sql_dialog::kLogName).c_str());
}

int arcExecuteSqlStatement(CArcDoc* document, const std::string& statement) {
    using namespace arc_sql_dialog;
    // Checked here as well as in arcRunSqlDialog, so the rule holds for each statement and for
    // every caller.
    if (const int refusal = arcSqlStatementRefusal(document)) {
        arcMessageBox(refusal, nullptr, MB_ICONSTOP, IDOK);
        return kSqlStatementNotRun;
    }
    const std::string name = document->Paths().DatabaseFileName(false);
    const std::string question = arcUtil().Format(kConfirm, name.c_str(), statement.c_str());
    if (arcMessageBox(0, question.c_str(), MB_YESNO | MB_ICONQUESTION, IDNO) != IDYES) return kSqlStatementNotRun;
    const std::string logPath = arcSqlLogPath(*document);
    // Opened before the statement runs, so that nothing is executed when the log cannot be opened.
    std::ofstream log(logPath, std::ios::app);
    if (!log) {
        arcMessageBox(0, arcUtil().Format(kLogFailed, logPath.c_str()).c_str(), MB_ICONSTOP, IDOK);
        return kSqlStatementNotRun;
    }
    // The result is logged whatever it is, so failed statements leave a line too.
    const int result = dbExecSQL(document->Database(), statement.c_str());
    log << utcNow() << '\t' << userName() << '\t' << document->ArchiveId() << '\t' << name << '\t' << result << '\t'
        << oneLine(statement) << '\n';
    return result;
}

CArcDlgSqlStatement::CArcDlgSqlStatement(CArcDoc* document) : CDialog(133u), document_(document) {}

BOOL CArcDlgSqlStatement::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetDlgItemText(m_hWnd, 1000, document_->LastSqlStatement().c_str());
    CArcUtil::SelectAndFocus(m_hWnd, 1000);
    // FALSE keeps the focus just set; TRUE would let the dialog manager move it to its default
    // control.
    return FALSE;
}

void CArcDlgSqlStatement::OnClearText() {
    ::SetDlgItemText(m_hWnd, 1000, "");
    ::SetFocus(::GetDlgItem(m_hWnd, 1000));
}

void CArcDlgSqlStatement::OnHelp() { arcShowHelp(32091); }

void CArcDlgSqlStatement::OnOK() {
    const std::string text = arcItemText(m_hWnd, 1000);
    BeginWaitCursor();
    const int result = arcExecuteSqlStatement(document_, text);
    EndWaitCursor();
    if (result != 0) {
        // For kSqlStatementNotRun the user has already had a message or declined, so only engine
        // errors are reported. Either way the dialog stays open with the text selected for
        // correction.
        if (result != kSqlStatementNotRun) arcUtil().ReportDbError();
        CArcUtil::SelectAndFocus(m_hWnd, 1000);
        return;
    }
    statement_ = text;
    CDialog::OnOK();
}

int arcRunSqlDialog(CArcDoc* document) {
    if (!document) return 0;
    arc::ResourceScope resources;
    if (const int refusal = arcSqlStatementRefusal(document)) {
        arcMessageBox(refusal, nullptr, MB_ICONSTOP, IDOK);
        return 0;
    }
    CArcDlgSqlStatement dialog(document);
    // Reached with IDOK only after a statement returned 0, so a failed or cancelled one does not
    // replace the remembered text.
    if (dialog.DoModal() == IDOK) document->SetLastSqlStatement(dialog.Statement());
    return 0;
}

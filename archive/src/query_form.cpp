/*
 * Runs a form with one entry per field of the query view and makes the typed texts the archive's
 * filter. The index of an entry in pages_.fields also gives its control id, counted from
 * pages_.ids.control, and the entry's position leads to the field's record in the archive's field
 * table. OK builds the clause, applies it and only then stores the texts in those records, from
 * which the next form is filled. A text that cannot be used or a filter that fails leaves the form
 * open.
 */
#include "query_form.h"

#include <cstring>

#include "document.h"
#include "entry_dialog_frame.h"
#include "macro_lines.h"
#include "module_state.h"
#include "query_clause.h"
#include "texts.h"
#include "util.h"
#include "zylutil/macro_recording.h"

IMPLEMENT_DYNAMIC(CArcDlgQueryForm, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgQueryForm, CDialog)
ON_BN_CLICKED(CArcDlgQueryForm::kClearId, &CArcDlgQueryForm::OnClear)
ON_BN_CLICKED(CArcDlgQueryForm::kHelpId, &CArcDlgQueryForm::OnHelp)
ON_NOTIFY(TCN_SELCHANGE, 1010, &CArcDlgQueryForm::OnTabChanged)
END_MESSAGE_MAP()

namespace arc_query_form {

constexpr int kQueryView = 4;
// The filter found no record: the filter has told the user.
constexpr int kNothingFound = -1401;

}  // namespace arc_query_form

CArcDlgQueryForm::CArcDlgQueryForm(CArcDoc* archive, CWnd* parent) : CDialog(kTemplateId, parent), archive_(archive) {}

BOOL CArcDlgQueryForm::OnInitDialog() {
    CDialog::OnInitDialog();
    pages_.dialog = m_hWnd;
    pages_.dialogId = kArcQueryFormDialog;
    pages_.ids.marker = -1;
    pages_.ids.button = -1;
    pages_.fields = arcEntryFieldList(archive_, arc_query_form::kQueryView);
    arcFrameEntryDialog(pages_, archive_, 10, 0, {IDOK, IDCANCEL, kClearId, kHelpId});
    const auto& table = archive_->FieldTable();
    for (size_t i = 0; i < pages_.fields.size(); ++i)
        ::SetDlgItemText(m_hWnd, pages_.ids.control + static_cast<int>(i),
                         table[static_cast<size_t>(pages_.fields[i].position)].queryText);
    arcFocusFirstEntry(pages_);
    // FALSE keeps the focus set just above; on TRUE the dialog manager would set it to its own
    // default control.
    return FALSE;
}

BOOL CArcDlgQueryForm::PreTranslateMessage(MSG* message) {
    if (arcTabKeys(pages_.tab, message, true)) return TRUE;
    return CDialog::PreTranslateMessage(message);
}

void CArcDlgQueryForm::OnTabChanged(NMHDR*, LRESULT* result) {
    arcShowEntryPage(pages_, archive_);
    *result = 0;
}

// Empties only the controls. The filter and the stored query texts stay as they are until OK, so
// Cancel after clearing changes neither.
void CArcDlgQueryForm::OnClear() {
    for (size_t i = 0; i < pages_.fields.size(); ++i)
        ::SetDlgItemText(m_hWnd, pages_.ids.control + static_cast<int>(i), "");
    if (pages_.fields.empty()) return;
    arcRevealEntry(pages_, archive_, 0);
}

void CArcDlgQueryForm::OnHelp() { arcShowHelp(32069); }

bool CArcDlgQueryForm::BuildClause(std::string* clause) {
    const auto& table = archive_->FieldTable();
    for (size_t i = 0; i < pages_.fields.size(); ++i) {
        const ARC_FIELD& field = table[static_cast<size_t>(pages_.fields[i].position)];
        ArcQueryTextFault fault = ArcQueryTextFault::kNone;
        const std::string condition = arcQueryCondition(field, arcEntryText(pages_, i), &fault);
        // Only the date fault is reported here, since a value that fails the conversion has
        // already been warned about.
        if (fault == ArcQueryTextFault::kDate) arcMessageWithText(3939, field.name, MB_ICONSTOP, IDOK);
        if (fault != ArcQueryTextFault::kNone) {
            arcRevealEntry(pages_, archive_, i);
            // The clause may already hold the conditions of earlier fields, so the caller must not
            // use it after false.
            return false;
        }
        if (condition.empty()) continue;
        // Conditions are joined only from the second one on, as in "[A] >= 5 and [B] = 'x'";
        // fields left empty add nothing.
        if (!clause->empty()) *clause += " and ";
        *clause += condition;
    }
    return true;
}

void CArcDlgQueryForm::OnOK() {
    std::string clause;
    if (!BuildClause(&clause)) return;
    const int applied = archive_->ApplyFilter(clause);
    if (applied == arc_query_form::kNothingFound) return;
    if (applied != 0) {
        arcMessageBox(3944, nullptr, MB_ICONSTOP, IDOK);
        return;
    }
    // Recorded as the filter command with the finished clause, so a macro replays the expression
    // without this form. A clause that failed is not recorded.
    arcRecordCommand(3459, {clause});
    auto& table = archive_->FieldTable();
    for (size_t i = 0; i < pages_.fields.size(); ++i) {
        ARC_FIELD& field = table[static_cast<size_t>(pages_.fields[i].position)];
        const std::string text = arcEntryText(pages_, i);
        // strncpy leaves no terminator when the text fills the buffer, hence the explicit one
        // below. A longer text is cut only in this stored copy; the filter has used it in full.
        std::strncpy(field.queryText, text.c_str(), sizeof field.queryText - 1);
        field.queryText[sizeof field.queryText - 1] = '\0';
    }
    CDialog::OnOK();
}

LRESULT CALLBACK arcRunQueryForm(tagHOSACMD* command) {
    // An archive shown in a window, or open without one in a macro run.
    CArcDoc* archive = CArcUtil::GetValidActiveDoc();
    if (HOSAAsksForState(command)) return archive ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!archive) return 0;
    // Set before the form runs, so even a cancelled form is what the repeat command runs next.
    arc::setLastQueryKind(arc::kQueryForm);
    // Run from a macro, the form records nothing of its own.
    CEnableRecorder recorder(!command || !command->pArgs);
    arc::ResourceScope resources;
    CArcDlgQueryForm dialog(archive, CArcUtil::GetDocFrame(archive));
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) archive->UpdateAllViews(nullptr, 1);
    return result;
}

/*
 * Shows a field's text, source and cell position on a property page and turns the edits into one
 * command. SetField must supply the field before the dialog is initialised. OnInitDialog then
 * fills the controls and ties the number edits to m_row and m_column; CreateCommand reads
 * everything back and compares it with the field's current values.
 */
#include "field_opt_page.h"

#include "field_component.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_source_commands.h"
#include "text_component.h"

#include <afx/frame.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/property_sheets.h>

IMPLEMENT_DYNCREATE(CFieldOptPage, CPropertyPage)

namespace {

constexpr UINT kFieldPageHelp = 44135;

}  // namespace

BEGIN_MESSAGE_MAP(CFieldOptPage, CPropertyPage)
    ON_COMMAND(ID_HELP, &CFieldOptPage::OnPageHelp)
END_MESSAGE_MAP()

CFieldOptPage::CFieldOptPage() : CPropertyPage(kFieldPageTemplate) {}

void CFieldOptPage::OnPageHelp() { ShowHelp(1, kFieldPageHelp); }

BOOL CFieldOptPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (!m_field) return TRUE;
    try {
        const CZylReportTextComponent* textPart = m_field->GetValuePart();
        // Kept as loaded, so that CreateCommand can tell whether the user edited the text.
        if (textPart) m_text = textPart->GetText();
        SetDlgItemText(kFieldTextEdit, m_text);
        SetDlgItemText(kFieldSourceEdit, m_field->GetFilePattern());
        m_row = m_field->GetRow();
        m_column = m_field->GetColumn();
        nedInit(::GetDlgItem(m_hWnd, kFieldRowEdit), &m_row, kFieldRowMin, kFieldRowMax);
        nedInit(::GetDlgItem(m_hWnd, kFieldColumnEdit), &m_column, kFieldColumnMin, kFieldColumnMax);
        GetDlgItem(kFieldTextEdit)->EnableWindow(textPart != nullptr);
        // Only a spreadsheet cell has a document and a cell to change.
        const bool cell = m_field->GetFieldType() == REP_FIELD_SHEET_CELL;
        for (int id : {kFieldSourceEdit, kFieldRowEdit, kFieldColumnEdit}) GetDlgItem(id)->EnableWindow(cell);
    } catch (CException* e) {
        repReportException(e);
    }
    return TRUE;
}

CODCommand* CFieldOptPage::CreateCommand() {
    // A property sheet creates a page's window when the page is first shown, so a page never
    // visited has nothing to read and yields no command.
    if (!m_hWnd || !m_field) return nullptr;
    // The number edits were given the addresses of m_row and m_column, so they are brought up to
    // date before both members are copied below.
    for (int id : {kFieldRowEdit, kFieldColumnEdit}) nedUpdate(::GetDlgItem(m_hWnd, id), TRUE);
    using Values = CZylReportFieldSourceCommand::Values;
    const Values old = CZylReportFieldSourceCommand::Read(*m_field);
    // Starting from the field's own values keeps an unedited text equal to the old one, so an
    // untouched page compares equal and returns null.
    Values values = old;
    GetDlgItemText(kFieldSourceEdit, values.source);
    values.row = m_row;
    values.column = m_column;
    // The shown text changes only when it was edited.
    CString text;
    GetDlgItemText(kFieldTextEdit, text);
    if (text != m_text) values.text = text;
    if (values == old) return nullptr;
    return new CZylReportFieldSourceCommand(repGetCurrentModel(FALSE), m_field, values);
}

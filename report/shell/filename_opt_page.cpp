/*
 * Fills the file page from the component and turns what was typed back into a command.
 * OnInitDialog reads the component's values into the members and binds the area fields to them;
 * CreateCommand pulls the fields back into those members and compares the result with a fresh
 * reading of the component. The component has to be set before the dialog is initialised, since
 * without one nothing is read and no command is made.
 */
#include "filename_opt_page.h"

#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_source_commands.h"
#include "table_component.h"

#include <afx/frame.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/property_sheets.h>

IMPLEMENT_DYNCREATE(CFilenameOptPage, CPropertyPage)

namespace {

constexpr UINT kFilenamePageHelp = 44144;
constexpr int kFirstRowMin = -256, kFirstMax = 65536, kFirstColumnMin = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CFilenameOptPage, CPropertyPage)
    ON_COMMAND(ID_HELP, &CFilenameOptPage::OnPageHelp)
END_MESSAGE_MAP()

CFilenameOptPage::CFilenameOptPage() : CPropertyPage(kFilenamePageTemplate) {}

void CFilenameOptPage::OnPageHelp() { ShowHelp(1, kFilenamePageHelp); }

bool CFilenameOptPage::isTable() const { return dynamic_cast<CZylReportTableComponent*>(m_component) != nullptr; }

BOOL CFilenameOptPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    try {
        CZylReportFileSourceCommand::Values values;
        if (m_component && CZylReportFileSourceCommand::Read(*m_component, values)) {
            SetDlgItemText(kFileNameEdit, values.name);
            m_firstRow = int(values.firstRow);
            m_firstColumn = int(values.firstColumn);
            m_rowCount = int(values.rowCount);
            m_columnCount = int(values.columnCount);
        }
        if (isTable()) {
            // Each field gets the address of its member, so the members must hold the component's
            // values by now. The counts may be 0, and the first row may go down to -256 while the
            // first column starts at 1.
            const struct {
                int id;
                int* value;
                int minimum, maximum;
            } fields[] = {{kTableFirstRowEdit, &m_firstRow, kFirstRowMin, kFirstMax},
                          {kTableFirstColumnEdit, &m_firstColumn, kFirstColumnMin, kFirstMax},
                          {kTableRowCountEdit, &m_rowCount, 0, CZylReportTableComponent::kMaxRows},
                          {kTableColumnCountEdit, &m_columnCount, 0, CZylReportTableComponent::kMaxColumns}};
            for (const auto& f : fields) nedInit(::GetDlgItem(m_hWnd, f.id), f.value, f.minimum, f.maximum);
        }
        // The area's fields and their labels belong to tables only.
        for (int id = kTableFirstRowEdit; id <= kTableLastAreaLabel; ++id)
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(isTable() ? SW_SHOW : SW_HIDE);
    } catch (CException* e) {
        repReportException(e);
    }
    return TRUE;
}

CODCommand* CFilenameOptPage::CreateCommand() {
    CZylReportFileSourceCommand::Values old;
    if (!m_hWnd || !m_component || !CZylReportFileSourceCommand::Read(*m_component, old)) return nullptr;
    // Starting from a copy keeps the area of a diagram or graph as it was, so for them a changed
    // name alone makes a command.
    CZylReportFileSourceCommand::Values values = old;
    GetDlgItemText(kFileNameEdit, values.name);
    if (isTable()) {
        // The loop relies on the four edit ids running from 2027 to 2030 without a gap; TRUE
        // carries the typed numbers into the members.
        for (int id = kTableFirstRowEdit; id <= kTableColumnCountEdit; ++id) nedUpdate(::GetDlgItem(m_hWnd, id), TRUE);
        values.firstRow = m_firstRow;
        values.firstColumn = m_firstColumn;
        values.rowCount = m_rowCount;
        values.columnCount = m_columnCount;
    }
    if (values == old) return nullptr;
    return new CZylReportFileSourceCommand(repGetCurrentModel(FALSE), m_component, values);
}

/*
 * Undoable changes of the source that a field, chart picture or table names. A caller can take the
 * present values with Read, alter them and hand them to the constructor; Execute reads the
 * component again into m_old and writes the new values, and Unexecute writes m_old back. Both
 * directions share one write method, so they touch the same settings. The commands keep plain
 * pointers to their components, which must outlive them.
 */
#include "report_source_commands.h"

#include "chart_picture.h"
#include "field_component.h"
#include "table_component.h"
#include "text_component.h"

IMPLEMENT_DYNAMIC(CZylReportFieldSourceCommand, CZylReportCommand)
IMPLEMENT_DYNAMIC(CZylReportFileSourceCommand, CZylReportCommand)

// ---- fields ----

CZylReportFieldSourceCommand::Values CZylReportFieldSourceCommand::Read(const CZylReportField& field) {
    // Without a value part the text stays empty, and write leaves it out as well.
    Values values;
    if (const CZylReportTextComponent* text = field.GetValuePart()) values.text = text->GetText();
    values.source = field.GetFilePattern();
    values.row = field.GetRow();
    values.column = field.GetColumn();
    return values;
}

CZylReportFieldSourceCommand::CZylReportFieldSourceCommand(CODModel* model, CZylReportField* field,
                                                           const Values& values)
    : CZylReportCommand(model, "FieldSource Command", kTypeID), m_field(field), m_new(values) {
    // A null field leaves the set empty, and Execute and Unexecute then return FALSE.
    if (field) m_components.Add(field);
}

void CZylReportFieldSourceCommand::write(const Values& values) {
    if (CZylReportTextComponent* text = m_field->GetValuePart()) text->SetText(values.text);
    m_field->SetSheetCell(values.source, values.row, values.column);
    if (m_model) m_model->UpdateComponent(m_field);
}

BOOL CZylReportFieldSourceCommand::Execute() {
    if (!m_field) return FALSE;
    // Read at each Execute, so a redo remembers what the field holds at that moment, not what it
    // held when the command was made.
    m_old = Read(*m_field);
    write(m_new);
    m_done = true;
    return TRUE;
}

BOOL CZylReportFieldSourceCommand::Unexecute() {
    // Before the first Execute m_old holds only defaults; m_done keeps these from being written
    // into the field.
    if (!m_field || !m_done) return FALSE;
    write(m_old);
    m_done = false;
    return TRUE;
}

// ---- diagrams, graphs and tables ----

BOOL CZylReportFileSourceCommand::Read(const CODComponent& component, Values& values) {
    if (const auto* picture = dynamic_cast<const CZylReportChartPicture*>(&component)) {
        // Cleared first, so a chart picture reports an area of zeros whatever the caller passed
        // in.
        values = Values{};
        values.name = picture->GetDocumentPattern();
        return TRUE;
    }
    const auto* table = dynamic_cast<const CZylReportTableComponent*>(&component);
    if (!table) return FALSE;
    // The order must follow the members of Values: name, first row, first column, row count,
    // column count.
    values = Values{table->m_filePattern, table->m_firstRow, table->m_firstColumn, table->m_rowCount,
                    table->m_columnCount};
    return TRUE;
}

CZylReportFileSourceCommand::CZylReportFileSourceCommand(CODModel* model, CODComponent* component,
                                                         const Values& values)
    : CZylReportCommand(model, "FileSource Command", kTypeID), m_component(component), m_new(values) {
    if (component) m_components.Add(component);
}

// Execute lets only the two kinds that Read knows get here; for a chart picture the area is
// ignored.
void CZylReportFileSourceCommand::write(const Values& values) {
    if (auto* picture = dynamic_cast<CZylReportChartPicture*>(m_component)) picture->SetDocumentPattern(values.name);
    if (auto* table = dynamic_cast<CZylReportTableComponent*>(m_component)) {
        table->m_filePattern = values.name;
        table->m_firstRow = values.firstRow;
        table->m_firstColumn = values.firstColumn;
        table->m_rowCount = values.rowCount;
        table->m_columnCount = values.columnCount;
    }
}

BOOL CZylReportFileSourceCommand::Execute() {
    // Read both fills m_old and tests the kind: for another kind of component nothing is written
    // and the command reports failure.
    if (!m_component || !Read(*m_component, m_old)) return FALSE;
    write(m_new);
    m_done = true;
    return TRUE;
}

BOOL CZylReportFileSourceCommand::Unexecute() {
    if (!m_component || !m_done) return FALSE;
    write(m_old);
    m_done = false;
    return TRUE;
}

#pragma once
// Undoable changes of where components take their contents from: a
// field's shown text, its spreadsheet document and cell; the file of a
// diagram, graph or table and the area of a table. The components take
// the new source's contents when the report next fills them.
#include "report_command.h"

#include <cstdint>

class CZylReportField;
class CZylReportTableComponent;

class CZylReportFieldSourceCommand : public CZylReportCommand {
    DECLARE_DYNAMIC(CZylReportFieldSourceCommand)
public:
    static constexpr UINT kTypeID = 1046;
    struct Values {
        CString text;  // of the value part; kept as it is without one
        CString source;
        int32_t row = 0;
        int32_t column = 0;
        bool operator==(const Values&) const = default;
    };
    static Values Read(const CZylReportField& field);

    CZylReportFieldSourceCommand(CODModel* model, CZylReportField* field, const Values& values);
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    void write(const Values& values);

    CZylReportField* m_field;
    Values m_new;
    Values m_old;
};

// The file of a diagram, graph or table: the name pattern of the document
// it is taken from; for a table also the area of the spreadsheet.
class CZylReportFileSourceCommand : public CZylReportCommand {
    DECLARE_DYNAMIC(CZylReportFileSourceCommand)
public:
    static constexpr UINT kTypeID = 1047;
    struct Values {
        CString name;
        LONG firstRow = 0, firstColumn = 0, rowCount = 0, columnCount = 0;
        bool operator==(const Values&) const = default;
    };
    // The component's values; FALSE for a component of another kind.
    static BOOL Read(const CODComponent& component, Values& values);

    CZylReportFileSourceCommand(CODModel* model, CODComponent* component, const Values& values);
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    void write(const Values& values);

    CODComponent* m_component;
    Values m_new;
    Values m_old;
};

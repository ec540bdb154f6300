#pragma once
// The file page of the component property sheet: the name of the file a
// diagram, graph or table is taken from and, for a table, the area of the
// spreadsheet it shows (first row and column, number of rows and
// columns). When the sheet applies, the changes reach the component as
// one undoable command; it takes the file's contents when the report next
// fills it.
#include "component_sheet.h"

#include <afx/propsheet.h>

inline constexpr UINT kFilenamePageTemplate = 79;
inline constexpr int kFileNameEdit = 2026, kTableFirstRowEdit = 2027, kTableFirstColumnEdit = 2028,
                     kTableRowCountEdit = 2029, kTableColumnCountEdit = 2030, kTableLastAreaLabel = 2034;

class CFilenameOptPage : public CPropertyPage, public CZylCommandPage {
    DECLARE_DYNCREATE(CFilenameOptPage)
public:
    CFilenameOptPage();
    // The diagram, graph or table to edit (others are left alone).
    void SetComponent(CODComponent* component) { m_component = component; }
    // The command of the values shown when they differ from the
    // component's.
    CODCommand* CreateCommand() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPageHelp();
    DECLARE_MESSAGE_MAP()

private:
    bool isTable() const;

    CODComponent* m_component = nullptr;
    // The table's area while the page edits it.
    int m_firstRow = 0;
    int m_firstColumn = 0;
    int m_rowCount = 0;
    int m_columnCount = 0;
};

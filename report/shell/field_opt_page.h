#pragma once
// The field page of the component property sheet: the text a field shows
// and, for a field that shows one cell of a spreadsheet document, that
// document and the cell's row and column. When the sheet applies, the
// changes reach the field as one undoable command.
#include "component_sheet.h"

#include <afx/propsheet.h>

class CZylReportField;

inline constexpr UINT kFieldPageTemplate = 76;
inline constexpr int kFieldTextEdit = 2020, kFieldSourceEdit = 2021, kFieldRowEdit = 2022, kFieldColumnEdit = 2023;
// Rows at or below the negative of the sheet's row-label start address
// header rows.
inline constexpr int kFieldRowMin = -256, kFieldRowMax = 65536, kFieldColumnMin = 1, kFieldColumnMax = 65536;

class CFieldOptPage : public CPropertyPage, public CZylCommandPage {
    DECLARE_DYNCREATE(CFieldOptPage)
public:
    CFieldOptPage();
    void SetField(CZylReportField* field) { m_field = field; }
    // The command of the values shown when they differ from the field's.
    CODCommand* CreateCommand() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPageHelp();
    DECLARE_MESSAGE_MAP()

private:
    CZylReportField* m_field = nullptr;
    int m_row = 0;
    int m_column = 0;
    CString m_text;
};

#pragma once
// Set Table Cell and Insert Table from Sheet: the user names a table of the
// report and either a cell (row, column) with its new text, or a
// spreadsheet by its title or file path with an area of it (first and last
// column and row; all empty: the whole visible sheet). The table is changed
// through the module's table exports, as other modules change it.
#include <zylutil/dialogs.h>

#include <string>

inline constexpr UINT kTableDialog = 903;
inline constexpr int kTableNameField = 260, kTableSourceLabel = 261, kTableSourceField = 262;
inline constexpr int kTableNumberLabels[4] = {263, 264, 265, 266};
inline constexpr int kTableNumberFields[4] = {267, 268, 269, 270};

class CRepTableDlg : public CZylDialog {
public:
    enum Mode { SetCell, FromSheet };
    CRepTableDlg(Mode mode, std::string table, CWnd* parent = nullptr);

    // The choice once the dialog ended with OK. SetCell: the text, numbers
    // 0 and 1 the row and column. FromSheet: the sheet, numbers 0 to 3 the
    // first column, first row, last column and last row when hasArea.
    const std::string& GetTable() const { return m_table; }
    const std::string& GetSource() const { return m_source; }
    LONG GetNumber(int index) const { return m_numbers[index]; }
    bool HasArea() const { return m_hasArea; }

protected:
    BOOL OnInitDialog() override;
    // Keeps the choice; a missing table or sheet name or a number that is
    // no whole number keeps the dialog open with a message.
    void OnOK() override;

private:
    int numberCount() const { return m_mode == SetCell ? 2 : 4; }
    bool readNumbers();

    Mode m_mode;
    std::string m_table;
    std::string m_source;
    LONG m_numbers[4] = {};
    bool m_hasArea = false;
};

// The name of the first named table on the current page, empty when none.
std::string repFirstTableOfPage();
// The commands: the dialog, then the table changed. 1 when it changed, 2
// when the user cancelled, 0 after a message that says why nothing changed.
LRESULT repSetTableCellByDialog();
LRESULT repInsertTableFromSheetByDialog();

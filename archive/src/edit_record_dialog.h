#pragma once
// The record-edit dialog (dialog 128): the current record's field values
// on the record-entry pages of the insert view, written back in place.
#include <afx/dialog.h>

#include <vector>

#include "dao/variant.h"
#include "entry_pages.h"

class CArcDoc;

class CArcDlgEditRecord : public CDialog {
    DECLARE_DYNAMIC(CArcDlgEditRecord)
public:
    static constexpr UINT kTemplateId = 128;
    static constexpr int kHelpId = 9;

    explicit CArcDlgEditRecord(CArcDoc* archive, CWnd* parent = nullptr);
    ~CArcDlgEditRecord() override;

    // Reserves the archive's current record for this dialog (the images
    // recordset in edit mode): false, told to the user, when another
    // dialog holds it or the database refuses.
    bool Reserve();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnOK() override;
    void OnCancel() override;

    const ArcEntryPages& Pages() const { return pages_; }

protected:
    afx_msg void OnHelp();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnLongText(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // The current record's row of the archive's cache; -1 outside it.
    int CachedRow() const;
    void ShowValues(int row);
    // Writes the shown fields' values into the current record, with
    // today's change date and time when stampChange, else with those of
    // values; false (the edit cancelled, message 3928) on a database error.
    bool Write(const std::vector<VARIANT>& values, bool stampChange);
    // Puts the values before the dialog back (a check-in that failed).
    void Undo();
    void ReleaseEdit();

    CArcDoc* archive_;
    ArcEntryPages pages_;
    std::vector<VARIANT> values_, before_;
    HGLOBAL picture_ = nullptr;
    bool editing_ = false;
};

// Runs the edit dialog for the archive's current record: 0 when it ran
// (whatever the user chose), -1 when it could not.
int arcEditRecord(CArcDoc* doc);

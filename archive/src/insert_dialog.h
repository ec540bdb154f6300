#pragma once
// The record-entry dialog (dialog 127): the new record's thumbnail beside
// the pages of the archive's insert view, where the user types its values.
#include <afx/dialog.h>

#include <string>

#include "entry_pages.h"

class CArcDoc;
class CArcInsertJob;

class CArcDlgInsert : public CDialog {
    DECLARE_DYNAMIC(CArcDlgInsert)
public:
    static constexpr UINT kTemplateId = 127;
    static constexpr int kNextImageId = 1000;
    static constexpr int kHelpId = 9;
    static constexpr int kTabId = 1010;
    // The archive view whose fields the dialog shows.
    static constexpr int kInsertView = 5;

    // caption: the dialog's caption in place of the template's ("" keeps
    // it; a caption also chooses the help topic).
    CArcDlgInsert(CArcInsertJob* job, CArcDoc* archive, std::string caption = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;

    const ArcEntryPages& Pages() const { return pages_; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnNextImage();
    afx_msg void OnHelp();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Builds the pages from the first tab and sizes the dialog around them.
    void LayOut();
    void MoveButtons(int okLeft);
    // Fills the job's values from its image and the defaults and shows them.
    void ShowJobValues();
    void FocusFirstEntry();
    void CopyReplacedRecordToRecentInput();
    // Ends the run without a record: the half-made one is deleted unless an
    // image is being replaced.
    void Abandon();
    void DeleteHalfMadeRecord();
    // Takes the next pending image for the same dialog: false on a
    // database failure.
    bool ContinueWithNextImage();
    void EditLongText(int field);

    CArcInsertJob* job_;
    CArcDoc* archive_;
    std::string caption_;
    ArcEntryPages pages_;
    RECT firstTabRect_{};
};

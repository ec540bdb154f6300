#pragma once
// The query form (dialog 130, command 3469): values typed per field of the
// query view become the archive's filter.
#include <afx/dialog.h>

#include <string>

#include "entry_pages.h"
#include "hosa/records.h"

class CArcDoc;

class CArcDlgQueryForm : public CDialog {
    DECLARE_DYNAMIC(CArcDlgQueryForm)
public:
    static constexpr UINT kTemplateId = 130;
    static constexpr int kClearId = 1000;
    static constexpr int kHelpId = 9;

    explicit CArcDlgQueryForm(CArcDoc* archive, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnOK() override;

    const ArcEntryPages& Pages() const { return pages_; }

protected:
    afx_msg void OnClear();
    afx_msg void OnHelp();
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The filter clause of the typed texts; false (with the offending field
    // shown) when a text cannot be used.
    bool BuildClause(std::string* clause);

    CArcDoc* archive_;
    ArcEntryPages pages_;
};

// Command 3469: enabled while there is an active archive; runs the form
// (the query kind becomes the query form) and answers its result; on OK the
// archive's views are updated.
LRESULT CALLBACK arcRunQueryForm(tagHOSACMD* command);

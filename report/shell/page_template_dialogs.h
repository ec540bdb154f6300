#pragma once
// Choosing and naming the page templates of a report: the chooser (55),
// which can also delete templates (on OK), and the name dialog (56) with
// the operations that save the current page as a page template and end
// the editing of a template page.
#include <afx/controls.h>
#include <zylutil/dialogs.h>

#include <vector>

inline constexpr UINT kPageTemplateDialog = 55, kPageTemplateNameDialog = 56;
inline constexpr int kPageTemplateList = 350, kPageTemplateDelete = 351, kPageTemplateNameBox = 360;

class CDlgPageTemplate : public CZylDialog {
public:
    // A nonzero mode offers deleting (where the report may be changed).
    explicit CDlgPageTemplate(UINT mode, CWnd* parent = nullptr);

    const std::vector<CString>* m_names = nullptr;
    std::vector<CString> m_deleted;  // deleted from the report on OK
    CString m_preset;
    UINT m_mode;
    CString m_chosen;

protected:
    BOOL OnInitDialog() override;
    // Deletes the names marked for deleting; a template still used by
    // pages keeps the dialog open. An empty list ends it as cancelled.
    void OnOK() override;
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()
};

class CDlgPageTemplateName : public CZylDialog {
public:
    explicit CDlgPageTemplateName(CWnd* parent = nullptr);

    const std::vector<CString>* m_names = nullptr;
    CString m_preset;
    CString m_name;

protected:
    BOOL OnInitDialog() override;
    // A name is required, never the empty template's; an existing one is
    // overwritten only when the person agrees.
    void OnOK() override;
    afx_msg void OnEditChange();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_nameBox;
};

// Asks a name and saves the current page as page template under it: 0
// while record groups wait, else the dialog's answer.
INT_PTR repSavePageAsTemplateDlg();
// Ends the editing of a template page, asking first whether a changed
// template is saved, and goes back to the page shown before in a document
// report: IDYES (saved), IDNO (nothing to save or not saved) or IDCANCEL
// (the person cancelled the question or the naming; the template page stays).
INT_PTR repEndTemplateEdit();

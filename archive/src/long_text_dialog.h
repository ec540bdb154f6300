#pragma once
// The long-text dialog (dialog 129): a memo field's whole text in a
// multi-line control, with the field's name as caption.
#include <afx/dialog.h>

#include <string>

class CArcDlgEditText : public CDialog {
    DECLARE_DYNAMIC(CArcDlgEditText)
public:
    static constexpr UINT kTemplateId = 129;
    static constexpr int kTextId = 1000;

    CArcDlgEditText(CWnd* parent, std::string caption, std::string text, bool editable);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The text after the dialog: changed only by OK in an editable dialog.
    const std::string& Text() const { return text_; }

private:
    std::string caption_, text_;
    bool editable_;
};

// Shows a memo field's text read-only.
void arcShowLongText(HWND owner, const std::string& caption, const std::string& text);

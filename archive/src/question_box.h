#pragma once
// The question box with five answers (dialog 136): yes, yes to all, no, no
// to all and cancel.
#include <afx/dialog.h>

#include <string>

class CArcDlgQuestion : public CDialog {
    DECLARE_DYNAMIC(CArcDlgQuestion)
public:
    CArcDlgQuestion(const std::string& caption, const std::string& question);

    BOOL OnInitDialog() override;
    // OK (the script's "yes") answers yes; Cancel, Escape and the close box
    // answer 3.
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnAnswer(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    std::string caption_, question_;
};

// Asks with dialog 136: 6 yes, 10 yes to all, 7 no, 11 no to all, 3
// cancel, 2 when the dialog could not run; 0 without caption or question.
// With warnings off it shows nothing and answers defaultAnswer.
int arcQuestionBox(UINT captionId, const char* caption, UINT questionId, const char* question, int defaultAnswer);

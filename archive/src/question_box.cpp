/*
 * Shows a question in a dialog and returns the id of the chosen answer. With warnings switched off
 * the default answer is returned without a dialog, and a caption or question given neither as text
 * nor as an id yields 0.
 */
#include "question_box.h"

#include "texts.h"
#include "util.h"
#include "zylutil/messages.h"

IMPLEMENT_DYNAMIC(CArcDlgQuestion, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgQuestion, CDialog)
ON_COMMAND_RANGE(IDYES, 11, &CArcDlgQuestion::OnAnswer)
END_MESSAGE_MAP()

CArcDlgQuestion::CArcDlgQuestion(const std::string& caption, const std::string& question)
    : CDialog(136u), caption_(caption), question_(question) {}

BOOL CArcDlgQuestion::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(caption_.c_str());
    SetDlgItemText(1000, question_.c_str());
    return TRUE;
}

// The message map sends the whole range from IDYES (6) to 11 here; 8 and 9 are ignored and leave
// the dialog open.
void CArcDlgQuestion::OnAnswer(UINT id) {
    if (id == IDYES || id == IDNO || id == 10 || id == 11) EndDialog(static_cast<int>(id));
}

void CArcDlgQuestion::OnOK() { EndDialog(IDYES); }

// Cancelling answers 3 rather than IDCANCEL, which is 2, the value arcQuestionBox returns when
// DoModal fails.
void CArcDlgQuestion::OnCancel() { EndDialog(3); }

int arcQuestionBox(UINT captionId, const char* caption, UINT questionId, const char* question, int defaultAnswer) {
    if (!utlWarningsEnabled()) return defaultAnswer;
    if ((!caption && !captionId) || (!question && !questionId)) return 0;
    const std::string captionText = caption ? caption : arcUtil().GetString(captionId);
    const std::string questionText = question ? question : arcUtil().GetString(questionId);
    arc::ResourceScope resources;
    CArcDlgQuestion dialog(captionText, questionText);
    const INT_PTR answer = dialog.DoModal();
    return answer < 0 ? 2 : static_cast<int>(answer);
}

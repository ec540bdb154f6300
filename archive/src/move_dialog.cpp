/*
 * Asks for a target directory and moves the files of the selected records there. The command
 * handler checks the active archive, works out a starting directory and runs the dialog; OnOK
 * itself performs the move through the document's selection, and the handler then reads the result
 * from the closed dialog.
 */
#include "move_dialog.h"

#include "document.h"
#include "record_files.h"
#include "texts.h"
#include "util.h"
#include "zylutil/directory_dialog.h"

IMPLEMENT_DYNAMIC(CArcDlgMoveFiles, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgMoveFiles, CDialog)
ON_BN_CLICKED(1001, &CArcDlgMoveFiles::OnBrowse)
ON_BN_CLICKED(9, &CArcDlgMoveFiles::OnHelp)
END_MESSAGE_MAP()

std::string arcWithoutTrailingSeparator(std::string directory) {
    // Roots keep their separator: "C:\" has three characters with a colon second and stays whole,
    // while "C:\Img\" becomes "C:\Img".
    const bool root = directory == "/" || directory == "\\\\" ||
                      (directory.size() == 3 && directory[1] == ':');
    while (!root && directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
    return directory;
}

CArcDlgMoveFiles::CArcDlgMoveFiles(CArcDoc* doc, const std::string& target) : CDialog(139u), doc_(doc), target_(target) {}

BOOL CArcDlgMoveFiles::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(arcUtil().GetString(3822).c_str());
    SetDlgItemText(1000, target_.c_str());
    SetDlgItemText(3825, arcUtil().Format(3825, static_cast<int>(doc_->Selection().Selected().size())).c_str());
    CArcUtil::SelectAndFocus(m_hWnd, 1000);
    return FALSE;
}

void CArcDlgMoveFiles::OnBrowse() {
    char folder[MAX_PATH] = {};
    ::GetDlgItemText(m_hWnd, 1000, folder, sizeof folder);
    if (dlgGetDir(m_hWnd, folder, sizeof folder, nullptr) == 1)
        SetDlgItemText(1000, arcWithoutTrailingSeparator(folder).c_str());
}

void CArcDlgMoveFiles::OnHelp() {}

void CArcDlgMoveFiles::OnOK() {
    char typed[MAX_PATH] = {};
    ::GetDlgItemText(m_hWnd, 1000, typed, sizeof typed);
    target_ = arcWithoutTrailingSeparator(typed);
    EndDialog(IDOK);
    // EndDialog only marks the dialog as finished, so the move below still runs before DoModal
    // returns. With an empty or refused directory DoModal still gives IDOK, but the result stays
    // 0.
    if (target_.empty() || !arcUtil().EnsureDirectory(target_, true)) return;
    moved_ = doc_->Selection().MoveFiles(target_);
}

LRESULT CALLBACK arcCmdMoveFiles(tagHOSACMD* command) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    const bool allowed = doc && doc->IsExclusive() && !doc->IsReadOnly();
    if (HOSAAsksForState(command)) return allowed ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    // The state answer above ignores the selection, so the command can be enabled with nothing
    // selected; it then ends here.
    if (!allowed || doc->Selection().Selected().empty()) return 0;
    const std::string root = CArcImgFiles::GetRecordDirectory(doc->ArchiveId(), doc, -1, nullptr, false);
    arc::ResourceScope resources;
    CArcDlgMoveFiles dialog(doc, root);
    if (dialog.DoModal() != IDOK) return 0;
    return dialog.MoveResult();
}

#pragma once
// Moving the files of the selected records (dialog 139, command 3501).
#include <afx/dialog.h>

#include <string>

#include "hosa/records.h"

class CArcDoc;

class CArcDlgMoveFiles : public CDialog {
    DECLARE_DYNAMIC(CArcDlgMoveFiles)
public:
    CArcDlgMoveFiles(CArcDoc* doc, const std::string& target);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The result of the move the dialog ran (1 all moved), 0 when none ran.
    int MoveResult() const { return moved_; }

protected:
    afx_msg void OnBrowse();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    CArcDoc* doc_;
    std::string target_;
    int moved_ = 0;
};

// A directory as the move takes it: without a trailing separator unless it
// is a root.
std::string arcWithoutTrailingSeparator(std::string directory);

LRESULT CALLBACK arcCmdMoveFiles(tagHOSACMD* command);

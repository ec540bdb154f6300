#pragma once
// Setting, changing or removing the password of an archive opened
// exclusively (dialog 122, command 3474): the archive database and its
// record database always get the same password.
#include <afx/dialog.h>

#include <string>

#include "hosa/records.h"

class CArcDoc;

class CArcDlgChangePassword : public CDialog {
    DECLARE_DYNAMIC(CArcDlgChangePassword)
public:
    CArcDlgChangePassword(CArcDoc* doc, bool hasPassword);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    afx_msg void OnEditChange(UINT id);
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    std::string Text(int id) const;
    // Gives the record database the new password; on failure the archive
    // database gets the old one back. False when the two differ afterwards
    // or the change failed.
    bool ChangeRecordDatabase(const std::string& oldPassword, const std::string& newPassword);

    CArcDoc* doc_;
    bool hasPassword_;
    long currentRecordId_ = -1;
};

LRESULT CALLBACK arcCmdChangePassword(tagHOSACMD* command);

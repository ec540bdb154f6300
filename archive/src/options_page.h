#pragma once
// The module's page in the host's Options sheet (template 124): the
// user's settings, which new archives take over.
#include <string>

#include "zylutil/property_sheets.h"

class CArcDlgOptions : public CZylPropertyPage {
    DECLARE_DYNCREATE(CArcDlgOptions)
public:
    CArcDlgOptions();

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

    double volumeSize = 600;
    WORD quality = 75;
    std::string databaseDirectory, imageDirectory;
    int nameByFormat = 0;
    std::string nameFormat = "%n %i";
    int switch3691 = 1, switch3693 = 1;

protected:
    afx_msg void OnStorageChange();
    afx_msg void OnBrowseDatabaseDirectory();
    afx_msg void OnBrowseImageDirectory();
    afx_msg void OnNameByFormat();
    afx_msg void OnResetFormat();
    afx_msg void OnConfirmInsertion();
    DECLARE_MESSAGE_MAP()

private:
    bool Checked(int id) const;
    std::string Text(int id) const;
    // Checks the two directories (a changed text must be a usable
    // directory) and keeps them.
    bool CheckDirectories();
};

// Puts the page into the host's Options sheet when it opens and takes it
// out when it closes (host event 14024).
void arcInitOptionsPage();
void arcExitOptionsPage();

#pragma once
// The settings of the active archive (dialog 125, command 3476).
#include <afx/dialog.h>

#include <string>

#include "hosa/records.h"

class CArcDoc;

class CArcDlgDbSettings : public CDialog {
    DECLARE_DYNAMIC(CArcDlgDbSettings)
public:
    explicit CArcDlgDbSettings(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CArcDoc* doc = nullptr;
    int thumbnailSize = 1;
    WORD fileType = 14, fileSubType = 0, quality = 75;
    WORD limitMode = 0, recordLimit = 1;
    int volumeSize = 600;
    int nameByFormat = 0, switch3691 = 1, switch3693 = 1;
    std::string nameFormat = "%n %i";
    std::string imageDirectory;

protected:
    afx_msg void OnBrowse();
    afx_msg void OnStorageChange();
    afx_msg void OnNameByFormat();
    afx_msg void OnResetFormat();
    afx_msg void OnLimitMode();
    afx_msg void OnConfirmInsertion();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    bool Checked(int id) const;
    void Enable(int id, bool on);

    std::string givenImageDirectory_;
    double volumeSizeField_ = 600;
};

// Command 3476: the active archive's settings, from the dialog or from a
// macro's arguments (four numbers: thumbnail size, file type, subtype and
// quality; then the volume directory, kept when empty); recorded with
// them. 1 when they were stored.
LRESULT CALLBACK arcCmdArchiveSettings(tagHOSACMD* command);

#pragma once
// The dialogs that ask about volumes: a volume's directory (109), the name
// of a new volume (108) and where the files of new records go (119).
#include <afx/dialog.h>

#include <string>

class CArcDlgVolume : public CDialog {
    DECLARE_DYNAMIC(CArcDlgVolume)
public:
    CArcDlgVolume(const std::string& caption, const std::string& message, const std::string& directory,
                  bool allowEdit);

    BOOL OnInitDialog() override;
    void OnOK() override;
    const std::string& Directory() const { return directory_; }
    // The volume the browser looks for below a chosen directory (its
    // label; empty: none).
    std::string wantedName, wantedLabel;

protected:
    afx_msg void OnBrowse();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    std::string caption_, message_, directory_;
    bool allowEdit_;
};

class CArcDlgVolumeName : public CDialog {
    DECLARE_DYNAMIC(CArcDlgVolumeName)
public:
    CArcDlgVolumeName(const std::string& message, const std::string& name);

    BOOL OnInitDialog() override;
    void OnOK() override;
    const std::string& Name() const { return name_; }

protected:
    afx_msg void OnNameChange();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    std::string message_, name_;
};

class CArcDlgVolumeChoice : public CDialog {
    DECLARE_DYNAMIC(CArcDlgVolumeChoice)
public:
    // choice 1 make a volume here, 2 choose another directory, 3 insert a
    // volume's medium.
    CArcDlgVolumeChoice(const std::string& directory, int choice, bool allowOther);

    BOOL OnInitDialog() override;
    void OnOK() override;
    int Choice() const { return choice_; }

protected:
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    std::string directory_;
    int choice_;
    bool allowOther_;
};

// The first directory below directory (depth first) whose marker carries
// label; "" when none does.
std::string arcFindVolumeBelow(const std::string& directory, const std::string& label);

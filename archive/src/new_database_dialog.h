#pragma once
// The new-archive dialog (107): the archive's name, its database and image
// directories, and an archive whose structure the new one copies, or the
// active archive it is made from. It checks all it can before it closes.
#include <afx/commdlg.h>
#include <afx/dialog.h>

#include <string>

class CArcDoc;

class CArcDlgNewDatabase : public CDialog {
    DECLARE_DYNAMIC(CArcDlgNewDatabase)
public:
    CArcDlgNewDatabase();
    ~CArcDlgNewDatabase() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Inputs before the dialog runs; results after OK.
    std::string name, databaseDirectory, imageDirectory, structureSource;
    int fromActiveArchive = 0;
    CArcDoc* activeArchive = nullptr;
    // The structure source's password (a result only; wiped with the dialog).
    std::string password;

protected:
    afx_msg void OnNameChange();
    afx_msg void OnDatabaseDirectoryChange();
    afx_msg void OnImageDirectoryChange();
    afx_msg void OnBrowseDatabaseDirectory();
    afx_msg void OnBrowseImageDirectory();
    afx_msg void OnBrowseStructureSource();
    afx_msg void OnFromActive();
    afx_msg void OnStructure();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    std::string Text(int id) const;
    // Sets a control's text without taking it for the user's change.
    void SetText(int id, const std::string& text);
    void UpdateOk();
    bool BrowseDirectory(int id);
    bool TargetCheck();
    bool StructureSourceCheck(const std::string& source);

    std::string databaseBase_, imageBase_;
    bool databaseEdited_ = false, imageEdited_ = false, settingText_ = false;
    std::string keptImageDirectory_, keptStructureSource_;
};

// The file dialog that picks a structure source: a file that fails the
// structure source check keeps it open.
class CArcFileDlgOpenSrcStruct : public CFileDialog {
public:
    explicit CArcFileDlgOpenSrcStruct(const std::string& preset);
    INT_PTR DoModal() override;
};

// Checks an archive as the structure source of a new one, asking for its
// password when it has one: true when it may be used.
bool arcValidateStructureSource(const std::string& path);

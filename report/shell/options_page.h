#pragma once
// The report module's page in the host's options sheet: the document
// folder, the user's and the workgroup's template folders (each with a
// browse button) and four switches of inserting and editing. Leaving the
// page checks the folders: a missing one is offered to be made, and the
// document and user template folders must take a new file.
#include <zylutil/property_sheets.h>

#include <string>

inline constexpr UINT kOptionsPageTemplate = 51;
inline constexpr int kOptDocumentFolder = 180, kOptBrowseDocument = 181;
inline constexpr int kOptUserTemplates = 185, kOptBrowseUser = 186;
inline constexpr int kOptWorkgroupTemplates = 187, kOptBrowseWorkgroup = 188;
inline constexpr int kOptCopyImage = 192, kOptDirectDrop = 193, kOptThumbnails = 213, kOptTemplateEdit = 219;

class CRepDlgOptions : public CZylPropertyPage {
    DECLARE_DYNCREATE(CRepDlgOptions)
public:
    CRepDlgOptions();

    BOOL OnKillActive() override;
    BOOL OnApply() override;

    // A file can be made in the folder: a file of a fresh name is made
    // exclusively and deleted again, so no file of the user's is touched.
    // Unless `report`, a refusal shows no message (2802).
    static int TestDirectoryWritable(const std::string& path, BOOL report);
    // The folder and the name joined by exactly one separator.
    static std::string JoinPath(const std::string& folder, const std::string& name);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnBrowseDocument() { OnBrowse(kOptDocumentFolder); }
    afx_msg void OnBrowseUser() { OnBrowse(kOptUserTemplates); }
    afx_msg void OnBrowseWorkgroup() { OnBrowse(kOptWorkgroupTemplates); }
    DECLARE_MESSAGE_MAP()

private:
    // Lets the user choose a folder for the edit `id`, starting at the
    // folder it shows.
    void OnBrowse(int id);
    // 1 when the folder in the edit `id` is usable (it exists or was made,
    // and with `testWritable` takes a new file); 0 after a message.
    int CheckDirectory(int id, BOOL testWritable);
};

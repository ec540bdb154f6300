/*
 * Shows the module's shared options in a property page and writes them back when the sheet is
 * applied. The edits and check boxes hold the pending values: browsing changes only an edit, and
 * the options stay as they are until OnApply. The folders are checked in OnKillActive, which the
 * framework calls before OnApply, so OnApply copies the texts without testing them again.
 */
#include "options_page.h"

#include "rep_util.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_strings.h"
#include "report_viewport.h"

#include <wem_paths.h>
#include <zylutil/directory_dialog.h>
#include <zylutil/system.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

IMPLEMENT_DYNCREATE(CRepDlgOptions, CZylPropertyPage)

namespace {

constexpr UINT kStrOptionsCaption = 205;
constexpr UINT kOptionsHelp = 44001;
constexpr int kPathSize = 260;

CZylReportOptions& options() { return repGetModule().m_options; }

// The message `id` with the path in it, as an exclamation box.
void warnAbout(UINT id, const std::string& path) {
    // The buffer grows with the path, which leaves 1024 bytes for the message itself; snprintf
    // cuts off a longer text. The message must hold one %s, for the path.
    std::vector<char> text(1024 + path.size());
    std::snprintf(text.data(), text.size(), repLoadString(id), path.c_str());
    repMessageBox(0, text.data(), MB_OK | MB_ICONEXCLAMATION, IDOK);
}

// stat follows links, so a link to a folder counts as a folder. A path that cannot be looked up
// answers false, just like a plain file.
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A chosen folder without its trailing separators; the root keeps its own.
std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRepDlgOptions, CZylPropertyPage)
    ON_BN_CLICKED(kOptBrowseDocument, &CRepDlgOptions::OnBrowseDocument)
    ON_BN_CLICKED(kOptBrowseUser, &CRepDlgOptions::OnBrowseUser)
    ON_BN_CLICKED(kOptBrowseWorkgroup, &CRepDlgOptions::OnBrowseWorkgroup)
END_MESSAGE_MAP()

CRepDlgOptions::CRepDlgOptions() : CZylPropertyPage(kOptionsPageTemplate, kOptionsHelp) {
    m_nCaptionId = kStrOptionsCaption;
}

BOOL CRepDlgOptions::OnInitDialog() {
    CZylPropertyPage::OnInitDialog();
    try {
        const CZylReportOptions& o = options();
        SetDlgItemText(kOptDocumentFolder, o.DocumentDirectory);
        SetDlgItemText(kOptUserTemplates, o.UserTemplateDirectory);
        SetDlgItemText(kOptWorkgroupTemplates, o.WorkgroupTemplateDirectory);
        CheckDlgButton(kOptCopyImage, o.CopyImageOnInsert ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kOptDirectDrop, o.DirectImageDrop ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kOptThumbnails, o.DisplayThumbnails ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kOptTemplateEdit, o.PagetemplateEdit ? BST_CHECKED : BST_UNCHECKED);
    } catch (CException* e) {
        repReportException(e);
    }
    return TRUE;
}

void CRepDlgOptions::OnBrowse(int id) {
    try {
        char folder[kPathSize] = "";
        ::GetDlgItemText(m_hWnd, id, folder, kPathSize);
        // The buffer carries the starting folder in and the chosen one out. Any answer but 1
        // leaves the edit as it was.
        if (dlgGetDir(m_hWnd, folder, kPathSize, nullptr) != 1) return;
        SetDlgItemText(id, withoutTrailingSeparator(folder).c_str());
    } catch (CException* e) {
        repReportException(e);
    }
}

BOOL CRepDlgOptions::OnKillActive() {
    // The checks stop at the first folder that fails, so the later ones are not looked at until it
    // is put right. The workgroup folder is not tried for writing, so one that refuses new files
    // still passes. Answering FALSE keeps this page active.
    if (!CheckDirectory(kOptDocumentFolder, TRUE) || !CheckDirectory(kOptUserTemplates, TRUE) ||
        !CheckDirectory(kOptWorkgroupTemplates, FALSE))
        return FALSE;
    return CZylPropertyPage::OnKillActive();
}

// The tests go from the text to the disk: first the form of the path, then whether something else
// already has that name, then making the folder, and last the trial file. Each step relies on the
// one before it.
int CRepDlgOptions::CheckDirectory(int id, BOOL testWritable) {
    if (!GetDlgItem(id)) return 0;
    char text[kPathSize] = "";
    ::GetDlgItemText(m_hWnd, id, text, kPathSize);
    const std::string path = text;
    // The path kinds from WEM_PATH_RELATIVE upwards are turned down, and a relative path is one of
    // them.
    if (WEM_AnalizePath(text) >= WEM_PATH_RELATIVE) {
        warnAbout(kStrFolderPathUnusable, path);
        return 0;
    }
    // A file of that name is no folder to be made.
    if (sysExistsPath(text) && !isFolder(path)) {
        warnAbout(kStrNotAFolder, path);
        return 0;
    }
    if (!CRepUtil::EnsureFolder(path, true)) return 0;
    // Looked at again after EnsureFolder, so that the write test below starts only from a folder
    // that is really there.
    if (!isFolder(path)) {
        warnAbout(kStrNotAFolder, path);
        return 0;
    }
    return testWritable ? TestDirectoryWritable(path, TRUE) : 1;
}

// Separators are stripped from both sides before one is put between them: "a//" and "/b" give
// "a/b". The root "/" becomes empty first and so gives "/b".
std::string CRepDlgOptions::JoinPath(const std::string& folder, const std::string& name) {
    std::string joined = folder;
    while (!joined.empty() && (joined.back() == '/' || joined.back() == '\\')) joined.pop_back();
    size_t first = 0;
    while (first < name.size() && (name[first] == '/' || name[first] == '\\')) ++first;
    return joined + "/" + name.substr(first);
}

int CRepDlgOptions::TestDirectoryWritable(const std::string& path, BOOL report) {
    std::string probe = JoinPath(path, ".report-write-test-XXXXXX");
    // mkstemp replaces the six X characters in place, so it needs the string's own writable
    // buffer; afterwards `probe` holds the real name that unlink needs.
    const int file = ::mkstemp(probe.data());
    if (file >= 0) {
        ::close(file);
        ::unlink(probe.c_str());
        return 1;
    }
    if (report) warnAbout(kStrFolderNotWritable, path);
    return 0;
}

BOOL CRepDlgOptions::OnApply() {
    try {
        CZylReportOptions& o = options();
        char text[kPathSize] = "";
        // Pairs each edit with the option it fills; the pointers lead into the module's options,
        // so the loop below changes them directly.
        const std::pair<int, CString*> folders[] = {{kOptDocumentFolder, &o.DocumentDirectory},
                                                    {kOptUserTemplates, &o.UserTemplateDirectory},
                                                    {kOptWorkgroupTemplates, &o.WorkgroupTemplateDirectory}};
        for (const auto& [id, option] : folders) {
            ::GetDlgItemText(m_hWnd, id, text, kPathSize);
            *option = text;
        }
        o.CopyImageOnInsert = IsDlgButtonChecked(kOptCopyImage) == BST_CHECKED;
        o.DirectImageDrop = IsDlgButtonChecked(kOptDirectDrop) == BST_CHECKED;
        o.DisplayThumbnails = IsDlgButtonChecked(kOptThumbnails) == BST_CHECKED;
        o.PagetemplateEdit = IsDlgButtonChecked(kOptTemplateEdit) == BST_CHECKED;
        // The new options are already set here. An open report takes over the picture resolution
        // before the redraw, so that the redraw shows it.
        if (repGetCurrentDoc(TRUE)) {
            if (CZylReportModel* model = repGetCurrentModel(TRUE))
                model->SetImageResolution(o.DisplayThumbnails ? kReducedPictures : kFullPictures);
            if (CZylReportViewport* viewport = repGetCurrentViewport(TRUE)) viewport->Redraw();
        }
    } catch (CException* e) {
        // An error is reported and the base class still gives the answer; options set before the
        // error keep their new values.
        repReportException(e);
    }
    return CZylPropertyPage::OnApply();
}

/*
 * Runs the dialog that asks for the RTF file's path and the picture options, and keeps the answers
 * in its members for the caller. The constructor reads the last path from the profile,
 * OnInitDialog puts the members into the controls, and OnOK takes them back once the path is
 * accepted. A path chosen by browsing is remembered and skips the checks in acceptPath, while a
 * typed one has to pass them. Until the base class's OnOK is reached, each refusal or error leaves
 * the dialog open.
 */
#include "rtf_export_options_dlg.h"

#include "open_command.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_module.h"

#include <afx/exception.h>
#include <zylutil/profile.h>

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr UINT kRtfOptionsHelp = 44112;
constexpr UINT kStrBrowseTitle = 315, kStrNoFile = 571, kStrReplaceFile = 572;
constexpr DWORD kRtfSaveDialog = REP_FD_SAVE | REP_FD_RTF;
constexpr const char* kSection = "Report";
constexpr const char* kPathKey = "RtfExportDirectory";
constexpr int kProfileLocation = 3;

// A control that the window does not have is passed over.
void enable(CWnd& window, int id, bool on) {
    if (CWnd* control = window.GetDlgItem(id)) control->EnableWindow(on);
}

bool checked(const CWnd& window, int id) { return window.IsDlgButtonChecked(id) == BST_CHECKED; }

bool isFolder(const CString& path) {
    std::error_code error;
    return fs::is_directory(static_cast<LPCSTR>(path), error);
}

// The path with ".rtf" at its end, unless it ends so already (in any case).
CString withRtfExtension(const CString& path) {
    // "report.RTF" stays as it is, "report" becomes "report.rtf", and "report.doc" becomes
    // "report.doc.rtf", since another extension is not replaced.
    const std::string text = static_cast<LPCSTR>(path);
    const std::string extension = fs::path(text).extension().string();
    return strcasecmp(extension.c_str(), ".rtf") == 0 ? path : path + ".rtf";
}

}  // namespace

// Reads the state from the check boxes, so these must be set before the call.
void repEnableRtfPictureOptions(CWnd& window) {
    const bool reduced = checked(window, kRtfReduced);
    // Reduced pictures switch off all the other picture options. The lines below then narrow this:
    // resolution and quality are open only if their own box is checked too.
    for (int id : {kRtfResample, kRtfResolution, kRtfUseJpeg, kRtfQuality}) enable(window, id, !reduced);
    const bool resolution = checked(window, kRtfResample) && !reduced;
    enable(window, kRtfResolution, resolution);
    enable(window, kRtfResolutionLabel, resolution);
    const bool quality = checked(window, kRtfUseJpeg) && !reduced;
    enable(window, kRtfQuality, quality);
    enable(window, kRtfQualityLabel, quality);
}

BEGIN_MESSAGE_MAP(CRtfExportOptionsDlg, CZylDialog)
    ON_BN_CLICKED(kRtfBrowse, &CRtfExportOptionsDlg::OnBrowse)
    ON_BN_CLICKED(kRtfReduced, &CRtfExportOptionsDlg::OnPictureOption)
    ON_BN_CLICKED(kRtfResample, &CRtfExportOptionsDlg::OnPictureOption)
    ON_BN_CLICKED(kRtfUseJpeg, &CRtfExportOptionsDlg::OnPictureOption)
END_MESSAGE_MAP()

CRtfExportOptionsDlg::CRtfExportOptionsDlg(CWnd* parent) : CZylDialog(kRtfOptionsTemplate, parent, kRtfOptionsHelp) {
    // With no stored path the default leaves this empty, and the dialog opens with an empty field.
    char path[MAX_PATH] = "";
    appGetProfileString(kSection, kPathKey, "", path, sizeof path, kProfileLocation);
    m_path = path;
}

BOOL CRtfExportOptionsDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    try {
        CheckDlgButton(kRtfReduced, m_reducedPictures ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kRtfResample, m_resample ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kRtfUseJpeg, m_useJpeg ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemInt(kRtfResolution, UINT(m_resolution), TRUE);
        SetDlgItemInt(kRtfQuality, UINT(m_jpegQuality), TRUE);
        SetDlgItemText(kRtfPath, m_path);
        focusPath();
        // Comes after the check boxes have been filled, because it works from what they show.
        repEnableRtfPictureOptions(*this);
    } catch (CException* e) {
        repReportException(e);
    }
    // The focus is set here.
    return FALSE;
}

void CRtfExportOptionsDlg::focusPath() {
    CWnd* edit = GetDlgItem(kRtfPath);
    if (!edit) return;
    // 0 to -1 selects the whole text, so typing replaces the path.
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SendMessage(EM_SCROLLCARET);
    GotoDlgCtrl(edit);
}

void CRtfExportOptionsDlg::OnBrowse() {
    try {
        CString path;
        GetDlgItemText(kRtfPath, path);
        // "/home/docs" becomes "/home/docs/" if it is a folder; other text goes to the file dialog
        // as typed.
        if (isFolder(path) && path.Right(1) != "/") path += "/";
        if (repDoFileDialog(repGetCurrentDoc(TRUE), path, kStrBrowseTitle, kRtfSaveDialog) != 1) return;
        SetDlgItemText(kRtfPath, path);
        // Kept so that OnOK can recognise the path. Text edited afterwards no longer matches and
        // is checked like a typed path.
        m_browsedPath = path;
    } catch (CException* e) {
        repReportException(e);
    }
}

// Returns true if the file may be written: either the user agrees to replace an existing one, or a
// new one can be made there. The order matters, since the probe at the end relies on the file not
// existing and on its folder being there.
bool CRtfExportOptionsDlg::acceptPath(const CString& path) {
    std::error_code error;
    const std::string file = static_cast<LPCSTR>(path);
    if (fs::exists(file, error) && !fs::is_directory(file, error)) {
        CString question;
        question.Format(static_cast<LPCSTR>(repLoadString(kStrReplaceFile)), file.c_str());
        if (repMessageBox(0, question, MB_YESNO | MB_ICONEXCLAMATION, IDNO) == IDYES) return true;
        focusPath();
        return false;
    }
    const size_t slash = file.rfind('/');
    // The folder is asked for only if the slash lies beyond index 1: "/x/a.rtf" asks for "/x",
    // while "a.rtf", "/a.rtf" and "./a.rtf" need no folder made.
    if (slash != std::string::npos && slash > 1 && !CRepUtil::EnsureFolder(file.substr(0, slash), true)) return false;
    if (isFolder(path)) {
        repMessageBox(kStrNoFile, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        focusPath();
        return false;
    }
    // A probe: the file is made and at once deleted again. It did not exist,
    // so nothing of the user's is touched.
    const int probe = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    // O_EXCL makes the open fail if a file has appeared since the check above, so the unlink below
    // is reached only after this call made the file.
    if (probe < 0) {
        // Copied at once, because later calls may change errno.
        const int osError = errno;
        try {
            // Thrown only to be caught here, so that the failure is reported like other file
            // errors, with its path.
            AfxThrowFileException(CFileException::OsErrorToException(osError), osError, file.c_str());
        } catch (CException* e) {
            repReportException(e);
        }
        focusPath();
        return false;
    }
    ::close(probe);
    ::unlink(file.c_str());
    return true;
}

void CRtfExportOptionsDlg::OnOK() {
    try {
        CString path;
        GetDlgItemText(kRtfPath, path);
        if (path.IsEmpty()) {
            repMessageBox(kStrNoFile, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
            focusPath();
            return;
        }
        path = withRtfExtension(path);
        // The comparison uses the path with its extension. If "a" was browsed, it is now "a.rtf",
        // differs from the remembered path and goes through acceptPath.
        if (path.CompareNoCase(m_browsedPath) != 0 && !acceptPath(path)) return;
        // The members change only from here on, so a refused path leaves the earlier settings as
        // they were.
        m_path = path;
        m_reducedPictures = checked(*this, kRtfReduced);
        m_resample = checked(*this, kRtfResample);
        m_useJpeg = checked(*this, kRtfUseJpeg);
        m_resolution = int(GetDlgItemInt(kRtfResolution, nullptr, TRUE));
        m_jpegQuality = int(GetDlgItemInt(kRtfQuality, nullptr, TRUE));
        // Forgotten after use, so that a later run of the same dialog object checks the path
        // again.
        m_browsedPath.Empty();
        appWriteProfileString(kSection, kPathKey, m_path, kProfileLocation);
        CZylDialog::OnOK();
    } catch (CException* e) {
        repReportException(e);
    }
}

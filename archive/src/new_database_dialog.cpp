/*
 * Collects and checks what a new archive needs: name, database and image directories, and a
 * structure source. Until the user edits them, the directory fields follow the typed name, which
 * is why program changes and user changes to a field are told apart. A structure source is checked
 * either when it is browsed for or on OK; a password found then passes through a shared buffer
 * into the dialog's own member. OnOK writes the public results only after every check has passed.
 */
#include "new_database_dialog.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstring>

#include "creator.h"
#include "directory_field.h"
#include "document.h"
#include "module_state.h"
#include "structure_dialog.h"
#include "move_dialog.h"
#include "texts.h"
#include "util.h"
#include "volumes.h"
#include "zylbase/file_types.h"
#include "zylutil/profile.h"

IMPLEMENT_DYNAMIC(CArcDlgNewDatabase, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgNewDatabase, CDialog)
ON_EN_CHANGE(1010, &CArcDlgNewDatabase::OnNameChange)
ON_EN_CHANGE(1011, &CArcDlgNewDatabase::OnDatabaseDirectoryChange)
ON_EN_CHANGE(1014, &CArcDlgNewDatabase::OnImageDirectoryChange)
ON_BN_CLICKED(1012, &CArcDlgNewDatabase::OnBrowseDatabaseDirectory)
ON_BN_CLICKED(1015, &CArcDlgNewDatabase::OnBrowseImageDirectory)
ON_BN_CLICKED(1017, &CArcDlgNewDatabase::OnBrowseStructureSource)
ON_BN_CLICKED(1018, &CArcDlgNewDatabase::OnFromActive)
ON_BN_CLICKED(1013, &CArcDlgNewDatabase::OnStructure)
ON_BN_CLICKED(9, &CArcDlgNewDatabase::OnHelp)
END_MESSAGE_MAP()

namespace arc_new_database_dialog {

// The structure source checked last and the password found for it, shared
// by the dialog and its file dialog; the password is wiped as soon as it is
// taken over.
std::string g_lastValidated;
char g_password[260] = {};

void wipePassword() { std::memset(g_password, 0, sizeof g_password); }

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string withSeparator(std::string directory) {
    if (!directory.empty() && !isSeparator(directory.back())) directory += '/';
    return directory;
}

}  // namespace arc_new_database_dialog

bool arcValidateStructureSource(const std::string& path) {
    using arc_new_database_dialog::g_password;
    arc::ResourceScope resources;
    CArcDbCreator creator;
    // The first try goes without a password; the result -2 is what leads to the password question.
    int result = creator.CheckArchiveFile(path, nullptr);
    if (result == 0) {
        arc_new_database_dialog::g_lastValidated = path;
        return true;
    }
    if (result == -2) {
        arcMessageBox(3916, nullptr, MB_ICONINFORMATION, IDOK);
        char typed[20] = {};
        // Asks again for as long as the check answers -2. Cancelling returns false and leaves
        // g_lastValidated as it was, so the path does not count as checked.
        for (;;) {
            if (arcUtil().AskPassword(typed, sizeof typed) != IDOK) return false;
            result = creator.CheckArchiveFile(path, typed);
            if (result != -2) break;
            arcUtil().ReportDbError();
        }
        arc_new_database_dialog::g_lastValidated = path;
        arc_new_database_dialog::wipePassword();
        // The copy stops one byte short of the buffer, and the wipe just before it left that last
        // byte zero, so the text stays terminated.
        std::strncpy(g_password, typed, sizeof g_password - 1);
        std::memset(typed, 0, sizeof typed);
        return true;
    }
    // The comma operator shows the message first and then makes the function return false.
    if (result == -3) return arcMessageWithText(3917, path, MB_ICONSTOP, IDOK), false;
    if (result == -4) return arcMessageBox(3936, nullptr, MB_ICONSTOP, IDOK), false;
    if (result == -5) return arcMessageBox(3937, nullptr, MB_ICONSTOP, IDOK), false;
    return true;  // missing or unreadable: the creation reports it
}

// ---- the structure source's file dialog ------------------------------------------

CArcFileDlgOpenSrcStruct::CArcFileDlgOpenSrcStruct(const std::string& preset)
    : CFileDialog(TRUE, nullptr, preset.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY) {
    m_strTitle = arcUtil().GetString(3813).c_str();
    char folder[MAX_PATH] = {};
    sysGetDlgDir(300, 0, folder, sizeof folder);
    m_strInitialDir = folder;
    if (LPSTR filter = sysGetGroupFilterString(0x1000800)) {
        m_strFilter = filter;
        // The filter text belongs to the caller and is freed once m_strFilter holds its own copy.
        std::free(filter);
    }
}

INT_PTR CArcFileDlgOpenSrcStruct::DoModal() {
    for (;;) {
        const INT_PTR result = CFileDialog::DoModal();
        // Only a file that passed the check, or a cancel, leaves the loop. When the caller sees
        // IDOK, a password typed during the check is therefore waiting in g_password.
        if (result != IDOK || arcValidateStructureSource(static_cast<const char*>(GetPathName()))) return result;
    }
}

// ---- the dialog -------------------------------------------------------------------

CArcDlgNewDatabase::CArcDlgNewDatabase() : CDialog(107u) { arc_new_database_dialog::wipePassword(); }

CArcDlgNewDatabase::~CArcDlgNewDatabase() {
    arc_new_database_dialog::wipePassword();
    arc::wipeText(password);
}

std::string CArcDlgNewDatabase::Text(int id) const {
    char text[MAX_PATH + 1] = {};
    ::GetDlgItemText(m_hWnd, id, text, sizeof text);
    return text;
}

void CArcDlgNewDatabase::SetText(int id, const std::string& text) {
    // The edit control sends its change notification while SetDlgItemText is still running, so the
    // flag is up exactly when the change handlers look at it.
    settingText_ = true;
    SetDlgItemText(id, text.c_str());
    settingText_ = false;
}

BOOL CArcDlgNewDatabase::OnInitDialog() {
    CDialog::OnInitDialog();
    // The bases end in a separator so that a name can be appended directly: "/data" becomes
    // "/data/", and typing "Steel" gives "/data/Steel".
    databaseBase_ = arc_new_database_dialog::withSeparator(databaseDirectory);
    imageBase_ = arc_new_database_dialog::withSeparator(imageDirectory);
    SetText(1010, name);
    SetText(1011, databaseBase_);
    SetText(1014, imageBase_);
    SetText(1016, structureSource);
    databaseEdited_ = imageEdited_ = false;
    HWND fromActive = ::GetDlgItem(m_hWnd, 1018);
    if (appGetProfileInt("Database", "EnableLinkExtract", 0, 3)) {
        ::EnableWindow(fromActive, activeArchive != nullptr);
        ::SendMessage(fromActive, BM_SETCHECK, fromActiveArchive && activeArchive ? BST_CHECKED : BST_UNCHECKED, 0);
    } else {
        ::ShowWindow(fromActive, SW_HIDE);
    }
    UpdateOk();
    ::SendDlgItemMessage(m_hWnd, 1010, EM_LIMITTEXT, 20, 0);
    ::SetFocus(::GetDlgItem(m_hWnd, 1010));
    // Forgets the path checked in an earlier run, so this run checks its source again.
    arc_new_database_dialog::g_lastValidated.clear();
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the default
    // control.
    return FALSE;
}

void CArcDlgNewDatabase::UpdateOk() {
    const bool fromActive = ::SendDlgItemMessage(m_hWnd, 1018, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // The image directory is required only when the archive is not made from the active one.
    const bool enable = !Text(1010).empty() && !Text(1011).empty() && (fromActive || !Text(1014).empty());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), enable);
}

void CArcDlgNewDatabase::OnNameChange() {
    if (settingText_) return;
    const std::string typed = Text(1010);
    // A directory field follows the name until the user edits it. Emptying an edited field makes
    // it follow again: with base "/data/" and an empty field, the name "A1" fills in "/data/A1".
    if (!(databaseEdited_ && !Text(1011).empty())) SetText(1011, databaseBase_ + typed);
    if (!(imageEdited_ && !Text(1014).empty())) SetText(1014, imageBase_ + typed);
    UpdateOk();
}

void CArcDlgNewDatabase::OnDatabaseDirectoryChange() {
    if (!settingText_) {
        // The image directory copies the database directory only if both started from the same
        // base, ignoring case, and the user has not given the image field a text of its own.
        if ((!imageEdited_ || Text(1014).empty()) && strcasecmp(databaseBase_.c_str(), imageBase_.c_str()) == 0) {
            SetText(1014, Text(1011));
            imageEdited_ = false;
        }
        // Set for the user's changes only; a text set through SetText leaves the field following
        // the name.
        databaseEdited_ = true;
    }
    UpdateOk();
}

void CArcDlgNewDatabase::OnImageDirectoryChange() {
    if (!settingText_) imageEdited_ = true;
    UpdateOk();
}

bool CArcDlgNewDatabase::BrowseDirectory(int id) {
    return arcBrowseDirectoryField(m_hWnd, id);  // as the user's change
}

void CArcDlgNewDatabase::OnBrowseDatabaseDirectory() {
    // When both fields hold the same directory, the image field is released first so that the
    // change handler can carry the browsed directory over to it. After a successful browse it is
    // marked as edited, and typing a name no longer replaces it.
    if (strcasecmp(Text(1014).c_str(), Text(1011).c_str()) == 0) imageEdited_ = false;
    if (BrowseDirectory(1011)) imageEdited_ = true;
}

void CArcDlgNewDatabase::OnBrowseImageDirectory() { BrowseDirectory(1014); }

void CArcDlgNewDatabase::OnBrowseStructureSource() {
    CArcFileDlgOpenSrcStruct dialog(Text(1016));
    if (dialog.DoModal() != IDOK) return;
    SetText(1016, static_cast<const char*>(dialog.GetPathName()));
    // The old password belonged to the previous source; it is wiped before the new one is taken
    // over and the shared buffer cleared.
    arc::wipeText(password);
    password = arc_new_database_dialog::g_password;
    arc_new_database_dialog::wipePassword();
}

void CArcDlgNewDatabase::OnFromActive() {
    const bool checked = ::SendDlgItemMessage(m_hWnd, 1018, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (checked) {
        // The two texts are kept so that clearing the check box brings them back; both fields and
        // their browse buttons are disabled while it is checked.
        keptImageDirectory_ = Text(1014);
        keptStructureSource_ = Text(1016);
        SetText(1014, "");
        SetText(1016, "");
    } else {
        SetText(1014, keptImageDirectory_);
        SetText(1016, keptStructureSource_);
    }
    for (int id : {1014, 1015, 1016, 1017}) ::EnableWindow(::GetDlgItem(m_hWnd, id), !checked);
    UpdateOk();
}

void CArcDlgNewDatabase::OnStructure() {
    // The fields of the active archive, if any: the new archive's
    // structure itself comes from its structure source.
    CArcDlgStructure dialog(this);
    dialog.DoModal();
}

void CArcDlgNewDatabase::OnHelp() { arcShowHelp(32062); }

bool CArcDlgNewDatabase::TargetCheck() {
    // The file name is the typed name plus the extension from text 3700. Whatever already exists
    // at that path, file or directory, refuses the name and sends the user back to it.
    const std::string path = CArcUtil::JoinPath(Text(1011), (Text(1010) + arcUtil().GetString(3700)).c_str());
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    arcMessageWithText(3909, path, MB_ICONSTOP, IDOK);
    CArcUtil::SelectAndFocus(m_hWnd, 1010);
    return false;
}

bool CArcDlgNewDatabase::StructureSourceCheck(const std::string& source) {
    // An empty source is accepted, and the path validated last is not checked again, which spares
    // the user a second password question. Comparison is exact, so a path spelled differently is
    // checked anew.
    const bool valid = source.empty() || source == arc_new_database_dialog::g_lastValidated ||
                       arcValidateStructureSource(source);
    if (valid) {
        // An empty buffer leaves the member alone: the password may already have been taken over
        // when the source was browsed for.
        if (arc_new_database_dialog::g_password[0]) {
            arc::wipeText(password);
            password = arc_new_database_dialog::g_password;
        }
        arc_new_database_dialog::wipePassword();
        return true;
    }
    CArcUtil::SelectAndFocus(m_hWnd, 1016);
    return false;
}

void CArcDlgNewDatabase::OnOK() {
    arc::ResourceScope resources;
    // The image directory must not lie inside another archive's volume.
    if (!appGetProfileInt("Database", "AllowVolumesFromOtherDbs", 0, 2)) {
        // Looks for a volume marker in the directory and then in each parent: "/vol/a/b",
        // "/vol/a", "/vol". The walk stops when no separator is left or the only one is the first
        // character, so the root itself is not examined.
        std::string directory = arcWithoutTrailingSeparator(Text(1014));
        while (!directory.empty()) {
            std::string markerName, markerLabel;
            if (CArcVolumes::ReadMarker(directory, &markerName, &markerLabel)) {
                arcMessageBox(3830, nullptr, MB_ICONSTOP, IDOK);
                return;
            }
            const size_t cut = directory.find_last_of("/\\");
            if (cut == std::string::npos || cut == 0) break;
            directory.erase(cut);
        }
    }
    std::string database = Text(1011);
    if (CArcUtil::AddBackslashIfDrive(&database)) SetText(1011, database);
    if (!arcUtil().ValidateDirectoryField(m_hWnd, 1011)) return;
    const bool fromActive = ::SendDlgItemMessage(m_hWnd, 1018, BM_GETCHECK, 0, 0) == BST_CHECKED;
    std::string source = Text(1016);
    std::string image = Text(1014);
    // With the active archive as origin, its own database file is the structure source, and the
    // image directory is neither validated nor returned.
    if (fromActive && activeArchive) {
        source = activeArchive->Paths().GetDatabaseFile(false);
    } else {
        if (CArcUtil::AddBackslashIfDrive(&image)) SetText(1014, image);
        // An image directory equal to the database directory was validated just above and is not
        // validated twice.
        if (image != database && !arcUtil().ValidateDirectoryField(m_hWnd, 1014)) return;
    }
    // The target is checked first, so a name already in use is reported before a password can be
    // asked for.
    if (!TargetCheck() || !StructureSourceCheck(source)) return;
    name = Text(1010);
    databaseDirectory = database;
    imageDirectory = fromActive ? std::string() : image;
    structureSource = source;
    fromActiveArchive = fromActive ? 1 : 0;
    EndDialog(IDOK);
}

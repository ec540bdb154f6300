/*
 * Shows the user's archive settings as a page of the host's Options sheet. A hook on the sheet's
 * events creates the page when the sheet opens and deletes it when the sheet closes, with one
 * global pointer telling whether a page exists. OnInitDialog copies the settings into members and
 * controls; OnApply reads the controls back and hands the values to the setters. The directory
 * texts first shown stay in two globals, against which CheckDirectories compares both when the
 * page is left and on Apply.
 */
#include "options_page.h"

#include "directory_field.h"
#include "document.h"
#include "hosa/hooks.h"
#include "hosa/option_events.h"
#include "settings.h"
#include "storage_options.h"
#include "zylbase/file_types.h"
#include "texts.h"
#include "util.h"
#include "vault.h"
#include "zylutil/numeric_fields.h"
#include "zylutil/profile.h"

IMPLEMENT_DYNCREATE(CArcDlgOptions, CZylPropertyPage)

BEGIN_MESSAGE_MAP(CArcDlgOptions, CZylPropertyPage)
ON_CBN_SELCHANGE(1002, &CArcDlgOptions::OnStorageChange)
ON_CBN_SELCHANGE(1003, &CArcDlgOptions::OnStorageChange)
ON_BN_CLICKED(1006, &CArcDlgOptions::OnBrowseDatabaseDirectory)
ON_BN_CLICKED(1008, &CArcDlgOptions::OnBrowseImageDirectory)
ON_BN_CLICKED(1011, &CArcDlgOptions::OnNameByFormat)
ON_BN_CLICKED(1012, &CArcDlgOptions::OnResetFormat)
ON_BN_CLICKED(1014, &CArcDlgOptions::OnConfirmInsertion)
END_MESSAGE_MAP()

namespace arc_options_page {

// The page of the sheet that is open (the module adds one page at a time).
CArcDlgOptions* g_page = nullptr;
// Null while no hook is set; the handler needs it to pass events on.
HHOSAHOOK g_sheetHook = nullptr;

// The directories as shown when the page was filled: only a changed text
// has to be a usable directory.
std::string g_shownDatabaseDirectory, g_shownImageDirectory;

LRESULT CALLBACK onOptionSheet(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHOPTIONSHEET*>(argument);
    if (record && record->nKind == OPTIONSHEET_OPTIONS && record->pSheet) {
        // The test of g_page keeps a second open event from overwriting the pointer to a page that
        // is still in the sheet.
        if (record->nPhase == OPTIONSHEET_OPEN && !g_page) {
            arc::ResourceScope resources;
            g_page = static_cast<CArcDlgOptions*>(RUNTIME_CLASS(CArcDlgOptions)->CreateObject());
            dlgInsertPageAt(record->pSheet, g_page, static_cast<int>(record->nNumber));
        } else if (record->nPhase == OPTIONSHEET_CLOSE && g_page) {
            // The page leaves the sheet before it is deleted, so that the sheet never holds a
            // pointer to a destroyed page.
            dlgRemovePage(record->pSheet, g_page);
            delete g_page;
            g_page = nullptr;
        }
    }
    // Reached for handled and unhandled events alike, so other hooks on the sheet still get their
    // turn.
    return menuCallNextHook(g_sheetHook, argument);
}

}  // namespace arc_options_page

void arcInitOptionsPage() {
    // A second call must not set another hook, because the handle of the first would be lost and
    // could not be removed.
    if (!arc_options_page::g_sheetHook)
        arc_options_page::g_sheetHook = menuSetHook(MH_OPTIONSHEET, &arc_options_page::onOptionSheet);
}

void arcExitOptionsPage() {
    // Clearing the handle afterwards makes a repeated exit do nothing and lets the hook be set
    // again.
    if (arc_options_page::g_sheetHook) menuRemoveHook(arc_options_page::g_sheetHook);
    arc_options_page::g_sheetHook = nullptr;
}

CArcDlgOptions::CArcDlgOptions() : CZylPropertyPage(124u, 32101) {
    m_strCaption = arcUtil().GetString(4040).c_str();
    const std::string section = arcUtil().GetString(4000);
    // Both switches are read from the profile with 1 as the default, while the other values come
    // from the user settings in OnInitDialog.
    switch3691 = appGetProfileInt(section.c_str(), arcUtil().GetString(4054).c_str(), 1, 1);
    switch3693 = appGetProfileInt(section.c_str(), arcUtil().GetString(4055).c_str(), 1, 1);
}

bool CArcDlgOptions::Checked(int id) const {
    return ::SendDlgItemMessage(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Returns at most MAX_PATH (260) characters; a longer text is cut, the extra array element being
// for the closing zero.
std::string CArcDlgOptions::Text(int id) const {
    char text[MAX_PATH + 1] = {};
    ::GetDlgItemText(m_hWnd, id, text, sizeof text);
    return text;
}

BOOL CArcDlgOptions::OnInitDialog() {
    CZylPropertyPage::OnInitDialog();
    CArcUserSettings& user = arcUserSettings();
    quality = user.quality;
    // The address of quality is handed over here, as that of volumeSize is below. OnApply uses
    // both after nedUpdate without reading the controls itself, so they have to be members that
    // live as long as the page.
    arcInitStorageOptions(m_hWnd, 1000, user.galleryThumbnailSize, 1002, user.fileType, 1003, user.fileSubType, 1004,
                          &quality);
    // The second size list: the class new archives take.
    HWND sizes = ::GetDlgItem(m_hWnd, 1001);
    // Classes 1 to 3 take the strings 3752 to 3754 and are kept as item data. The selection set
    // after the loop is class - 1, so class 2 is row 1; this holds only while the rows stay in the
    // order added.
    for (int c = 1; c <= 3; ++c) {
        const LRESULT index = ::SendMessage(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(arcUtil().GetString(3751 + c).c_str()));
        ::SendMessage(sizes, CB_SETITEMDATA, index, c);
    }
    ::SendMessage(sizes, CB_SETCURSEL, user.newThumbnailSize - 1, 0);
    volumeSize = user.volumeSize;
    nedInit(::GetDlgItem(m_hWnd, 1009), &volumeSize, 0, 100000);
    nedUpdate(::GetDlgItem(m_hWnd, 1009));
    // The browse buttons are disabled together with the two fields, since they would otherwise
    // still change the texts.
    if (arcIsFdaSecurity())
        for (int id : {1005, 1007, 1006, 1008}) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    CArcVolDirContext context;
    context.userSettings = &user;
    databaseDirectory = user.databaseDirectory;
    imageDirectory = arcGetVolumeDirectoryText(2, &context, nullptr);
    SetDlgItemText(1005, databaseDirectory.c_str());
    SetDlgItemText(1007, imageDirectory.c_str());
    arc_options_page::g_shownDatabaseDirectory = databaseDirectory;
    arc_options_page::g_shownImageDirectory = imageDirectory;
    nameByFormat = user.nameByFormat;
    nameFormat = user.nameFormat;
    ::SendDlgItemMessage(m_hWnd, 1011, BM_SETCHECK, nameByFormat ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendDlgItemMessage(m_hWnd, 1013, BM_SETCHECK, switch3691 ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendDlgItemMessage(m_hWnd, 1014, BM_SETCHECK, switch3693 ? BST_CHECKED : BST_UNCHECKED, 0);
    SetDlgItemText(1010, nameFormat.c_str());
    // Setting a check mark by message sends no click, so the handler is called directly to enable
    // or disable the format field and its reset button.
    OnNameByFormat();
    return TRUE;
}

void CArcDlgOptions::OnStorageChange() { arcApplyStorageRules(m_hWnd, 1002, 1003, 1004); }

void CArcDlgOptions::OnBrowseDatabaseDirectory() { arcBrowseDirectoryField(m_hWnd, 1005); }

void CArcDlgOptions::OnBrowseImageDirectory() { arcBrowseDirectoryField(m_hWnd, 1007); }

void CArcDlgOptions::OnNameByFormat() {
    const bool on = Checked(1011);
    ::EnableWindow(::GetDlgItem(m_hWnd, 1010), on);
    ::EnableWindow(::GetDlgItem(m_hWnd, 1012), on);
}

// Changes only the field, to the same text nameFormat starts with; the setting follows on Apply.
void CArcDlgOptions::OnResetFormat() { SetDlgItemText(1010, "%n %i"); }

void CArcDlgOptions::OnConfirmInsertion() {
    // The message belongs to switching the box off; switching it on passes silently.
    if (Checked(1014)) return;
    arc::ResourceScope resources;
    arcMessageBox(4056, nullptr, MB_ICONEXCLAMATION, IDOK);
}

// Stops at the first refused field. A text equal to the one first shown is accepted unchecked, so
// a stored directory that cannot be reached at the moment does not block the page.
bool CArcDlgOptions::CheckDirectories() {
    const struct {
        int id;
        const std::string& shown;
        std::string* kept;
    } fields[] = {{1005, arc_options_page::g_shownDatabaseDirectory, &databaseDirectory},
                  {1007, arc_options_page::g_shownImageDirectory, &imageDirectory}};
    for (const auto& field : fields) {
        std::string text = Text(field.id);
        if (text != field.shown && !arcUtil().ValidateDirectoryField(m_hWnd, field.id)) return false;
        CArcUtil::AddBackslashIfDrive(&text);
        *field.kept = text;
    }
    return true;
}

// A refused directory keeps the user on this page.
BOOL CArcDlgOptions::OnKillActive() { return CheckDirectories() && CZylPropertyPage::OnKillActive(); }

BOOL CArcDlgOptions::OnApply() {
    arc::ResourceScope resources;
    // Checked before the first setter, so a refused directory leaves the settings untouched.
    if (!CheckDirectories()) return FALSE;
    CArcUserSettings& user = arcUserSettings();
    // In this chain the setter stands before "&& stored", so that each later setter still runs
    // after an earlier one failed, and one failure is enough to make the result false.
    bool stored = user.SetGalleryThumbnailSize(arcComboSelection(m_hWnd, 1000, user.galleryThumbnailSize));
    if (CArcDoc* doc = CArcUtil::GetActiveDoc()) doc->UpdateAllViews(nullptr, 4);
    stored = user.SetNewThumbnailSize(arcComboSelection(m_hWnd, 1001, user.newThumbnailSize)) && stored;
    // The type is looked up from the combo box's text; 0 means that none was found, and the focus
    // goes back to the box.
    const WORD type = sysGetFileType(Text(1002).c_str());
    if (!type) {
        arcMessageBox(3966, nullptr, MB_ICONSTOP, IDOK);
        CArcUtil::SelectAndFocus(m_hWnd, 1002);
        return FALSE;
    }
    // Has to come before quality and volumeSize are stored below. If the first field is refused,
    // the second is not tried.
    if (!nedUpdate(::GetDlgItem(m_hWnd, 1004), TRUE) || !nedUpdate(::GetDlgItem(m_hWnd, 1009), TRUE)) return FALSE;
    stored = user.SetFileType(type) && stored;
    stored = user.SetFileSubType(static_cast<WORD>(arcComboSelection(m_hWnd, 1003, user.fileSubType))) && stored;
    stored = user.SetQuality(quality) && stored;
    // The cast drops a fraction: 600.7 is stored as 600.
    stored = user.SetVolumeSize(static_cast<int>(volumeSize)) && stored;
    stored = user.SetDatabaseDirectory(databaseDirectory) && stored;
    stored = user.SetImageDirectory(imageDirectory) && stored;
    nameByFormat = Checked(1011) ? 1 : 0;
    nameFormat = Text(1010);
    switch3691 = Checked(1013) ? 1 : 0;
    switch3693 = Checked(1014) ? 1 : 0;
    stored = user.SetNameByFormat(static_cast<WORD>(nameByFormat)) && stored;
    stored = user.SetNameFormat(nameFormat) && stored;
    stored = user.SetSwitch3691(static_cast<WORD>(switch3691)) && stored;
    stored = user.SetSwitch3693(static_cast<WORD>(switch3693)) && stored;
    // A setting that could not be written keeps the page open.
    return stored && CZylPropertyPage::OnApply();
}

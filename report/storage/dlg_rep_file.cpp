// The report file dialogs: what both variants share.
#include "dlg_rep_file.h"

#include "rep_file_group.h"
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_options.h"

#include <zylutil/profile.h>

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <string>

// Runs a dialog that shows report files by folder, one tab per folder group. Each tab's lParam
// points at a group owned by m_groups, and the current tab decides which folder and kinds of file
// are read. Changing the tab refills the list and then restores the item remembered for that tab;
// OK copies the selected file's name and folder into the public members for the caller. List items
// carry an entry index as item data, because sorting moves items but not that index.
IMPLEMENT_DYNAMIC(CDlgRepFile, CZylDialog)

BEGIN_MESSAGE_MAP(CDlgRepFile, CZylDialog)
ON_COMMAND_RANGE(CDlgRepFile::kFirstViewCommand, CDlgRepFile::kFirstViewCommand + 2, &CDlgRepFile::OnViewCommand)
ON_COMMAND(CDlgRepFile::kDeleteCommand, &CDlgRepFile::OnDeleteFile)
ON_NOTIFY(NM_CLICK, CDlgRepFile::kListId, &CDlgRepFile::OnListClick)
ON_NOTIFY(NM_DBLCLK, CDlgRepFile::kListId, &CDlgRepFile::OnListDoubleClick)
ON_NOTIFY(TCN_SELCHANGE, CDlgRepFile::kTabsId, &CDlgRepFile::OnTabChanged)
ON_NOTIFY_RANGE(TTN_GETDISPINFO, CDlgRepFile::kFirstViewCommand, CDlgRepFile::kDeleteCommand,
                &CDlgRepFile::OnToolTipText)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr const char* kDialogSection = "Report";
constexpr const char* kGroupsSection = "Report Files";
constexpr int kDialogProfile = 0;
constexpr int kMaxUserGroups = 20;
constexpr DWORD kWaitCursorAfter = 500;  // ms of listing before the wait cursor shows
constexpr UINT kStrFolderMissing = 2534;
constexpr UINT kStrToolTips = 581;       // 581-584: the tool bar's buttons
// Command 4711 gives string 581 and 4714 gives 584, so commands and strings must keep the same
// order.
constexpr UINT kToolTipBase = 4130;      // tool tip string = command id - 4130
constexpr UINT kToolBarBitmap = 1001;
constexpr UINT kDocumentIcon = 1004;
constexpr UINT kTemplateIcon = 1003;
constexpr int kToolBarPlaceholder = 1001;
// The views of the tool bar's buttons 4711 to 4713, by "FileDialogView".
constexpr DWORD kViews[] = {LVS_ICON, LVS_LIST, LVS_REPORT};
// Must equal the number of entries in kViews, since clampView and OnOK use it as the bound for
// that table.
constexpr int kViewCount = 3;

// Compares the last four characters without regard to case, so the extension must be given with
// its dot and three letters: "A.ZRD" matches ".zrd".
bool hasExtension(const std::string& name, const char* extension) {
    return name.size() >= 4 && ::strcasecmp(name.c_str() + name.size() - 4, extension) == 0;
}

bool startsWithWorkingMark(const char* name) { return ::strncasecmp(name, "~$", 2) == 0; }

// A "FileDialogView" outside the table names no view: the nearest one serves.
int clampView(int index) { return index < 0 ? 0 : index >= kViewCount ? kViewCount - 1 : index; }

// The loaded string is itself the format, so it must hold exactly one placeholder for a string.
CString formattedString(UINT id, LPCSTR value) {
    CString text;
    text.Format(repLoadString(id), value);
    return text;
}

}  // namespace

CDlgRepFile::CDlgRepFile(UINT templateId, CWnd* parent, UINT helpContext)
    : CZylDialog(templateId, parent, helpContext) {}

CDlgRepFile::~CDlgRepFile() = default;

CString& CDlgRepFile::LastTemplateName() {
    static CString name = "Normal";
    return name;
}

int& CDlgRepFile::LastOpenGroup() {
    static int group = 0;
    return group;
}

BOOL CDlgRepFile::OnInitDialog() {
    m_selectedName.Empty();
    m_selectedFolder.Empty();
    CZylDialog::OnInitDialog();
    m_tabs.SubclassDlgItem(kTabsId, this);
    m_list.SubclassDlgItem(kListId, this);
    CreateToolBar();
    const HINSTANCE module = repGetModule().GetResourceHandle();
    m_list.Init(::LoadIcon(module, MAKEINTRESOURCE(kDocumentIcon)), ::LoadIcon(module, MAKEINTRESOURCE(kTemplateIcon)));
    // A stored 7 becomes 2 and a stored -1 becomes 0, so the table access below stays in range.
    const int view = clampView(appGetProfileInt(kDialogSection, "FileDialogView", 0, kDialogProfile));
    m_list.SetView(kViews[view]);
    // CreateToolBar makes the first button checked; it is released before the button of the stored
    // view is pressed.
    m_toolBar.CheckButton(kFirstViewCommand, FALSE);
    m_toolBar.CheckButton(kFirstViewCommand + UINT(view), TRUE);
    m_tabBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CDlgRepFile::CreateToolBar() {
    CRect place(0, 0, 0, 0);
    // The template's placeholder control only supplies the position and is then hidden. Without it
    // the tool bar sits at 0, 0.
    if (CWnd* placeholder = GetDlgItem(kToolBarPlaceholder)) {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        placeholder->ShowWindow(SW_HIDE);
    }
    const DWORD style = WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER | TBSTYLE_TOOLTIPS |
                        TBSTYLE_FLAT;
    // The tool bar takes the list's control id, so both send notifications under the same number.
    // That is why the click handlers compare hwndFrom.
    m_toolBar.Create(style, CRect(place.left, place.top, place.left + 96, place.top + 23), this, kListId);
    m_toolBar.SetButtonStructSize(sizeof(TBBUTTON));
    m_toolBar.SetBitmapSize(CSize(16, 16));
    TBADDBITMAP bitmap{repGetModule().GetResourceHandle(), kToolBarBitmap};
    // The bitmap holds four 16 by 16 images, which the first number of each button below selects
    // as 0 to 3.
    m_toolBar.Send(TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&bitmap));
    // The three view buttons form one check group, so pressing one releases the others; the
    // separator ends the group before the delete button.
    const TBBUTTON buttons[] = {
        {0, int(kFirstViewCommand), TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECKGROUP, {}, 0, 0},
        {1, int(kFirstViewCommand + 1), TBSTATE_ENABLED, BTNS_CHECKGROUP, {}, 0, 0},
        {2, int(kFirstViewCommand + 2), TBSTATE_ENABLED, BTNS_CHECKGROUP, {}, 0, 0},
        {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0},
        {3, int(kDeleteCommand), TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    };
    m_toolBar.AddButtons(int(std::size(buttons)), buttons);
    // Above the tab control that it sits on.
    ::SetWindowPos(m_toolBar.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int CDlgRepFile::AddGroup(LPCSTR title, LPCSTR folder, UINT contentKind) {
    auto group = std::make_unique<Group>();
    group->contentKind = contentKind;
    group->folder = folder ? folder : "";
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPSTR>(title ? title : "");
    // The tab keeps a plain pointer. Groups are allocated one by one, so it stays valid when the
    // vector grows; storing Group objects directly in the vector would break it.
    item.lParam = reinterpret_cast<LPARAM>(group.get());
    m_tabs.InsertItem(int(m_groupCount), &item);
    m_groups.push_back(std::move(group));
    ++m_groupCount;
    return 1;
}

void CDlgRepFile::AddOptionsFolderGroup(int (CZylReportOptions::*folderOf)(CString*), UINT titleId, UINT contentKind) {
    CString folder;
    try {
        (repGetModule().m_options.*folderOf)(&folder);
    } catch (CZylException* e) {
        // Only error 1028, the missing folder, is tolerated. The tab is added even then, and the
        // flag limits the message to one however many folders are missing.
        if (repErrorNumber(e) != 1028) throw;
        e->Delete();
        if (!m_folderWarningShown)
            repMessageBox(0, formattedString(kStrFolderMissing, folder), MB_OK | MB_ICONEXCLAMATION, IDOK);
        m_folderWarningShown = true;
    }
    AddGroup(CString(repLoadString(titleId)), folder, contentKind);
}

// Numbering must have no gaps: with Group1, Group2 and Group4 present, reading stops at 3 and
// Group4 is never seen. A malformed entry or a missing path ends the reading too.
void CDlgRepFile::LoadUserGroups(int dialogKind) {
    for (int n = 1; n <= kMaxUserGroups; ++n) {
        char key[32], value[520] = "";
        std::snprintf(key, sizeof key, "%s%d", "Group", n);
        if (appGetProfileString(kGroupsSection, key, "", value, sizeof value, kDialogProfile) == 0) return;
        const RepFileGroup group = repParseFileGroup(value);
        if (group.title.empty() || group.pathNumber < 0) return;
        char pathKey[32], folder[MAX_PATH] = "";
        // The path number comes from the group's entry, not from n, so several groups can share
        // one path.
        std::snprintf(pathKey, sizeof pathKey, "%s%d", "Path", group.pathNumber);
        if (appGetProfilePaths(kGroupsSection, pathKey, "", folder, sizeof folder, kDialogProfile) == 0) return;
        // A group meant for the other dialog is skipped without ending the loop.
        if (group.dialogKind == dialogKind || group.dialogKind == kBothDialogs)
            AddGroup(group.title.c_str(), folder, UINT(group.contentKind));
    }
}

// Null when no tab is selected, for example before the first group is added; callers must test for
// it.
CDlgRepFile::Group* CDlgRepFile::CurrentGroup() const {
    const int current = m_tabs.GetCurSel();
    if (current < 0) return nullptr;
    TCITEM item{};
    item.mask = TCIF_PARAM;
    if (!m_tabs.GetItem(current, &item)) return nullptr;
    return reinterpret_cast<Group*>(item.lParam);
}

// Rebuilds the list from the folder on each call. Redrawing stays off until the end, so the user
// does not see items being added and sorted.
void CDlgRepFile::FillList() {
    m_list.Send(WM_SETREDRAW, FALSE);
    m_list.DeleteAllItems();
    m_waitCursorShown = FALSE;
    // One start time covers both folder passes below, so the wait cursor depends on the length of
    // the whole fill.
    m_fillStart = ::GetTickCount();
    m_list.ClearEntries();
    m_itemToSelect = -1;
    if (const Group* group = CurrentGroup()) {
        CString defaultTemplate;
        try {
            repGetModule().m_options.GetTemplateFile(&defaultTemplate);
        } catch (CException* e) {
            e->Delete();  // without a default template no file is preselected
        }
        // The kinds are bits: a group with value 3 gets templates and documents, and the sort
        // afterwards mixes them into one order.
        if (group->contentKind & kTemplates) AddFolderFiles(group->folder, 1, defaultTemplate);
        if (group->contentKind & kDocuments) AddFolderFiles(group->folder, 0, defaultTemplate);
    }
    m_list.SortBy(m_list.GetSortColumn(), 1);
    // The default template's item moved with the sorting: find it by its entry.
    if (m_itemToSelect >= 0) {
        LVFINDINFO find{};
        find.flags = LVFI_PARAM;
        find.lParam = m_itemToSelect;
        // The search from -1 covers the whole list and compares item data. The result replaces the
        // entry index with the item's present position, or -1.
        m_itemToSelect = int(m_list.Send(LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
    }
    // Selects the first item as a start; OnGroupChanged may move the selection afterwards.
    SelectItem(0);
    EnableButtons(m_list.GetSelectedIndex() >= 0);
    m_list.Send(WM_SETREDRAW, TRUE);
    m_list.Invalidate();
    if (m_waitCursorShown) ::SetCursor(m_savedCursor);
}

void CDlgRepFile::AddFolderFiles(const CString& folder, UINT kind, const CString& defaultTemplate) {
    // The pattern is only a coarse filter that takes in all the report extensions at once; the
    // exact ones are tested by name below.
    const std::string pattern = CRepUtil::JoinPath(std::string(folder), "*.z??");
    WIN32_FIND_DATA found{};
    const HANDLE search = ::FindFirstFile(pattern.c_str(), &found);
    // A missing or empty folder leaves the list empty and is no error.
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // The unsigned difference stays right when the tick count wraps: a start of 0xFFFFFF00 and
        // a present 0x100 give 512 ms, which is past the limit.
        if (!m_waitCursorShown && ::GetTickCount() - m_fillStart > kWaitCursorAfter) {
            m_savedCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
            m_waitCursorShown = TRUE;
        }
        // In a do-while loop continue still evaluates the condition, so the search moves on to the
        // next file.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (startsWithWorkingMark(found.cFileName)) continue;
        const std::string name = found.cFileName;
        const bool wanted = kind == 1 ? hasExtension(name, ".zrt") || hasExtension(name, ".ztc")
                                      : hasExtension(name, ".zrd") || hasExtension(name, ".zrc");
        if (!wanted) continue;
        tagREPFILEENTRY entry;
        entry.attributes = found.dwFileAttributes;
        entry.size = found.nFileSizeLow;
        entry.modified = found.ftLastWriteTime;
        entry.kind = kind;
        const int item = m_list.AddFile(found.cFileName, entry);
        // Only the first match of the default template's full path is kept, compared without
        // regard to case.
        if (item >= 0 && m_itemToSelect < 0 && !defaultTemplate.IsEmpty() &&
            ::strcasecmp(CRepUtil::JoinPath(std::string(folder), found.cFileName).c_str(), defaultTemplate) == 0)
            m_itemToSelect = item;
    } while (::FindNextFile(search, &found));
    ::FindClose(search);
}

void CDlgRepFile::SelectItem(int item) {
    // Covers an empty list and a remembered position beyond a list that has become shorter; the
    // present selection then stays.
    if (item < 0 || item >= m_list.GetItemCount()) return;
    m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(item, FALSE);
}

int CDlgRepFile::RememberedItem() const {
    const Group* group = CurrentGroup();
    return group ? group->rememberedItem : 0;
}

void CDlgRepFile::SetRememberedItem(int item) {
    if (Group* group = CurrentGroup()) group->rememberedItem = item;
}

CString CDlgRepFile::CurrentFolder() const {
    const Group* group = CurrentGroup();
    return group ? group->folder : CString();
}

// m_currentGroup is updated even when no file is selected. The name and folder are not, so a
// caller that must notice "nothing selected" needs them empty beforehand.
DWORD CDlgRepFile::GetSelection() {
    const int current = m_tabs.GetCurSel();
    m_currentGroup = current < 0 ? 0 : UINT(current);
    const Group* group = CurrentGroup();
    tagREPFILEENTRY entry;
    const int item = m_list.GetSelectedIndex();
    // The item data, not the item's position, leads to the entry.
    if (!group || item < 0 || !m_list.GetEntry(int(m_list.GetItemData(item)), &entry)) return 0;
    m_selectedName = entry.name;
    m_selectedFolder = group->folder;
    return entry.attributes;
}

void CDlgRepFile::EnableButtons(BOOL enable) {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(enable);
    BOOL writable = FALSE;
    tagREPFILEENTRY entry;
    const int item = m_list.GetSelectedIndex();
    // Delete stays disabled unless a selected entry was read and lacks the read-only attribute.
    if (enable && item >= 0 && m_list.GetEntry(int(m_list.GetItemData(item)), &entry))
        writable = (entry.attributes & FILE_ATTRIBUTE_READONLY) == 0;
    m_toolBar.EnableButton(kDeleteCommand, writable);
}

// The order matters: FillList selects the first item, and only then can the remembered one take
// over.
void CDlgRepFile::OnGroupChanged() {
    FillList();
    SelectItem(RememberedItem());
    EnableButtons(m_list.GetSelectedIndex() >= 0);
}

// The message map admits 4711 to 4713 only, so the index is 0 to 2.
void CDlgRepFile::OnViewCommand(UINT id) { m_list.SetView(kViews[id - kFirstViewCommand]); }

void CDlgRepFile::OnDeleteFile() {
    GetSelection();
    // Copied before the members are cleared. They are also cleared at the start of the dialog, so
    // an empty name here means that nothing was selected.
    const CString name = m_selectedName;
    const std::string path = CRepUtil::JoinPath(std::string(m_selectedFolder), name);
    // Only OK chooses a file.
    m_selectedName.Empty();
    m_selectedFolder.Empty();
    if (name.IsEmpty()) return;
    try {
        repGetModule().DeleteReport(path.c_str(), TRUE);
    } catch (CException* e) {
        repReportException(e);
    }
    // Runs after a failed deletion as well, so the list shows what the folder really holds.
    FillList();
    EnableButtons(m_list.GetSelectedIndex() >= 0);
}

void CDlgRepFile::OnListClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    // Ignores clicks from the tool bar, which shares this id.
    if (header->hwndFrom != m_list.GetSafeHwnd()) return;
    const int item = m_list.GetSelectedIndex();
    EnableButtons(item >= 0);
    if (item >= 0) SetRememberedItem(item);
}

void CDlgRepFile::OnListDoubleClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (header->hwndFrom == m_list.GetSafeHwnd() && m_list.GetSelectedIndex() >= 0) OnOK();
}

void CDlgRepFile::OnTabChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    // Caught here so that a failed listing is reported and does not travel through the message
    // dispatch.
    try {
        OnGroupChanged();
    } catch (CException* e) {
        repReportException(e);
    }
}

void CDlgRepFile::OnToolTipText(UINT id, NMHDR* header, LRESULT* result) {
    auto* tip = reinterpret_cast<NMTTDISPINFOA*>(header);
    const UINT stringId = id - kToolTipBase;
    if (stringId >= kStrToolTips && stringId < kStrToolTips + 4)
        std::snprintf(tip->szText, sizeof tip->szText, "%s", static_cast<LPCSTR>(repLoadString(stringId)));
    *result = 0;
}

HBRUSH CDlgRepFile::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    const int id = control ? control->GetDlgCtrlID() : 0;
    const bool onTab = id == 2035 || id == 1004 || id == 1005 || id == kListId;
    // The dialog keeps ownership of the brush and hands out the same one each time. Once OnDestroy
    // has deleted it, the base class answers instead.
    if (onTab && m_tabBrush.GetSafeHandle()) return HBRUSH(m_tabBrush.GetSafeHandle());
    return CZylDialog::OnCtlColor(dc, control, kind);
}

void CDlgRepFile::OnOK() {
    GetSelection();
    // Keyboard choices count as much as clicks.
    if (m_list.GetSelectedIndex() >= 0) SetRememberedItem(m_list.GetSelectedIndex());
    // The table index is stored, not the style value, so LVS_REPORT is saved as 2 and OnInitDialog
    // can look it up again.
    const DWORD view = m_list.GetView();
    for (int index = 0; index < kViewCount; ++index)
        if (kViews[index] == view) appWriteProfileInt(kDialogSection, "FileDialogView", index, kDialogProfile);
    EndDialog(IDOK);
}

void CDlgRepFile::OnDestroy() {
    // Frees the groups the tabs still point at, so CurrentGroup must not be called from here on.
    m_groups.clear();
    m_tabBrush.DeleteObject();
    CZylDialog::OnDestroy();
}

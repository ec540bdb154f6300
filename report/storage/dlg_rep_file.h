#pragma once
// The report file dialogs: report files shown by folder, one tab per folder
// group, in a list of three views. The new-report dialog offers page
// templates and remembers the one chosen last; the open dialog offers
// reports and templates and may ask for a read-only open. Both delete
// report files.
#include "rep_file_list.h"

#include <afx/controls.h>
#include <afx/gdi.h>
#include <zylutil/dialogs.h>

#include <memory>
#include <vector>

class CZylReportOptions;

class CDlgRepFile : public CZylDialog {
    DECLARE_DYNAMIC(CDlgRepFile)
public:
    // Content kinds of a group (bit set).
    enum : UINT { kDocuments = 1, kTemplates = 2 };
    // Dialog kinds of a user group.
    enum : int { kNewDialog = 1, kOpenDialog = 2, kBothDialogs = 3 };
    // Controls (the tool bar shares the list's id) and tool bar commands:
    // the three views, then deleting.
    enum : UINT { kListId = 1000, kTabsId = 1003, kFirstViewCommand = 4711, kDeleteCommand = 4714 };

    CDlgRepFile(UINT templateId, CWnd* parent, UINT helpContext);
    ~CDlgRepFile() override;

    // Adds a tab at the end showing the files of `contentKind` in `folder`; 1.
    int AddGroup(LPCSTR title, LPCSTR folder, UINT contentKind);
    // Adds the groups of the profile section "Report Files" meant for the
    // dialog kind (1 new-report, 2 open).
    void LoadUserGroups(int dialogKind);
    // Lists the files of the current tab, sorted by the present column.
    void FillList();
    // Takes the selected file of the current tab into the selected name and
    // folder and answers its attributes; 0 (both kept) when none is selected.
    DWORD GetSelection();
    // OK as given; delete when given and the selected file is writable.
    void EnableButtons(BOOL enable);

    // The file name (with extension) and its folder chosen with OK.
    CString m_selectedName;
    CString m_selectedFolder;
    // The tab that was current when the dialog ended.
    UINT m_currentGroup = 0;

    // Kept across the dialogs while the module lives: the name of the
    // template chosen last ("Normal" at first) and the tab on which the
    // open dialog ended with OK last (0 at first).
    static CString& LastTemplateName();
    static int& LastOpenGroup();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Adds a built-in folder group. A folder the options miss (error 1028)
    // is added all the same after message 2534, shown once per start.
    void AddOptionsFolderGroup(int (CZylReportOptions::*folderOf)(CString*), UINT titleId, UINT contentKind);
    // The list item of the current tab's file that the user chose last.
    int RememberedItem() const;
    void SetRememberedItem(int item);
    // The folder of the current tab.
    CString CurrentFolder() const;
    // Puts the list's selection and focus on the item.
    void SelectItem(int item);
    virtual void OnGroupChanged();

    afx_msg void OnViewCommand(UINT id);
    afx_msg void OnDeleteFile();
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CTabCtrl m_tabs;
    CRepFileListCtrl m_list;
    CToolBarCtrl m_toolBar;
    DWORD m_fillStart = 0;
    HCURSOR m_savedCursor = nullptr;
    BOOL m_waitCursorShown = FALSE;
    UINT m_groupCount = 0;
    // The list item of the default template file found by the last fill, -1.
    int m_itemToSelect = -1;
    CBrush m_tabBrush;
    // Whether message 2534 was shown during this start.
    bool m_folderWarningShown = false;

private:
    // What each tab shows; the tab's lParam points at its group.
    struct Group {
        UINT contentKind = 0;
        CString folder;
        int rememberedItem = 0;
    };
    Group* CurrentGroup() const;
    void AddFolderFiles(const CString& folder, UINT kind, const CString& defaultTemplate);
    void CreateToolBar();

    std::vector<std::unique_ptr<Group>> m_groups;
};

// The new-report dialog (template 1000): page templates of the built-in and
// user folders; the kind of report to make.
class CDlgRepFileNew : public CDlgRepFile {
public:
    explicit CDlgRepFileNew(CWnd* parent = nullptr);

    // 0 a new report document, 1 a new page template.
    int m_createKind = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
};

// The open-report dialog (template 1005): reports and templates; the
// read-only request of the next open.
class CDlgRepFileOpen : public CDlgRepFile {
public:
    // The button and answer for choosing a file elsewhere.
    enum : UINT { kOtherFileId = 1002 };
    explicit CDlgRepFileOpen(CWnd* parent = nullptr);

    // Whether the file chosen elsewhere (the dialog ended with
    // kOtherFileId) was loaded.
    BOOL m_otherFileLoaded = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnGroupChanged() override;

    afx_msg void OnOtherFile();
    afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The window title: the dialog's name and the current tab's folder.
    void ShowFolderInTitle();
    // The module's read-only request from the check box.
    void TakeReadOnlyRequest();

    CBrush m_checkBrush;
    CBrush m_themedCheckBrush;
};

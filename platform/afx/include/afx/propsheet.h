#pragma once
// Property sheets: a window with a tab per page, OK, Cancel and Apply
// buttons; each page is a child dialog made from its own template.
#include <windows.h>

#include <vector>

#include "afx/dialog.h"

#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_HASHELP 0x00000200
#define PSBTN_OK 1
#define PSBTN_CANCEL 2
#define PSBTN_APPLYNOW 3
#define ID_APPLY_NOW 0x3021
#define AFX_IDC_TAB_CONTROL 0x3020

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage() = default;
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    explicit CPropertyPage(LPCSTR templateName, UINT captionId = 0);
    // A page made from template bytes (DIALOG or DIALOGEX, child style).
    BOOL ConstructIndirect(const void* templateBytes, LPCSTR caption = nullptr);

    // The page becomes current: TRUE lets it. The first time the controls
    // were filled by OnInitDialog; later times they are filled again.
    virtual BOOL OnSetActive();
    // The page stops being current: FALSE keeps it (values are read and
    // validated here).
    virtual BOOL OnKillActive();
    // OK or Apply: TRUE when the values were taken.
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;

    // Marks the page changed (or not); the sheet's Apply button follows.
    void SetModified(BOOL changed = TRUE);
    // Asks the other pages; the first nonzero answer.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
    // The sheet handles the keys of its pages (Escape, Enter, Tab, mnemonics).
    BOOL PreTranslateMessage(MSG* msg) override;

    CString m_strCaption;
    BOOL m_bModified = FALSE;

protected:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bFirstSetActive = TRUE;
    UINT m_nCaptionId = 0;
    const void* TemplateBytes() { return FindTemplate(); }
    // The tab's label: the caption given, else the string of the caption
    // id, else the template's own caption.
    void LoadCaption();
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet() = default;
    explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const { return m_pages.at(size_t(index)); }
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_nCurPage; }
    // Switches pages; FALSE when the current page refused to go.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    void SetTitle(LPCSTR title);
    HWND GetTabControl() const { return m_hWndTab; }
    // Acts as if the user pressed the button.
    BOOL PressButton(int button);
    void EndDialog(int result);

    virtual INT_PTR DoModal();
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = (DWORD)-1, DWORD exStyle = 0);

    DWORD m_dwFlags = 0;  // PSH_ flags
    CString m_strCaption;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The dialog keys of the sheet and its current page: Escape cancels,
    // Enter presses the default button, Tab and mnemonics move through the
    // controls, Ctrl+Tab and Ctrl+Page Down (with Shift, or Ctrl+Page Up)
    // turn the pages.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg LRESULT OnPageChanged(WPARAM wParam, LPARAM);
    afx_msg LRESULT OnPageUnchanged(WPARAM wParam, LPARAM);
    afx_msg LRESULT OnQuerySiblings(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetDefId(WPARAM, LPARAM);

protected:
    std::vector<CPropertyPage*> m_pages;
    std::vector<CPropertyPage*> m_changed;
    int m_nCurPage = -1;
    UINT m_nStartPage = 0;
    CWnd* m_pParentWnd = nullptr;
    HWND m_hWndTab = nullptr;
    BOOL m_bModal = FALSE;
    CRect m_rectPage;
    HWND m_hWndDisabledOwner = nullptr;  // the window a modal sheet disabled

    // Enables the window the modal sheet disabled, once.
    void EnableOwner();

    BOOL BuildWindow(CWnd* parent, DWORD style, DWORD exStyle);
    // The page area (as large as the largest page), the tabs around it and
    // the button row below, measured in the first page's font.
    void Layout(CPropertyPage* first);
    BOOL EnsurePage(int index);
    // OK and Apply: the current page lets go, then every made page applies.
    BOOL ApplyAll();
    void UpdateApplyButton();
    DECLARE_MESSAGE_MAP()
};

// Property sheets: page switches refused by OnKillActive, values through
// DoDataExchange, apply, modified pages, sibling queries, modal use.
#include <gtest/gtest.h>

#include "afx/module_state.h"
#include "afx/propsheet.h"
#include "afx_tests_ids.h"
#include "dialog_template.h"

namespace {

enum : WORD { kPageValue = 200, kPageFlag, kPageName };
// The question NamePage knows; other codes get 0 from it.
constexpr UINT kAskSiblings = 77;

afxtest::DialogTemplate numberPage() {
    afxtest::DialogTemplate t(WS_CHILD | WS_CAPTION, 150, 80, "Numbers");
    t.item(afxtest::kEdit, kPageValue, WS_TABSTOP | WS_BORDER, 5, 5, 50, 12)
        .item(afxtest::kButton, kPageFlag, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20, 50, 10, "&Flag");
    return t;
}

afxtest::DialogTemplate namePage() {
    afxtest::DialogTemplate t(WS_CHILD | WS_CAPTION, 150, 80, "Names");
    t.item(afxtest::kEdit, kPageName, WS_TABSTOP | WS_BORDER, 5, 5, 80, 12);
    return t;
}

class NumberPage : public CPropertyPage {
public:
    int m_value = 5;
    int m_flag = 1;
    int m_applied = 0;
    int m_activated = 0;
    void (*m_onInit)(NumberPage&) = nullptr;
    using CPropertyPage::m_pSheet;

    BOOL OnInitDialog() override {
        BOOL r = CPropertyPage::OnInitDialog();
        // The hook runs after the base class has put the members into the controls, so the text it
        // sets is not overwritten by them.
        if (m_onInit) m_onInit(*this);
        return r;
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, kPageValue, m_value);
        // The check has to follow its DDX_Text directly, as it tests the value just read and a
        // failure returns the focus to that control. A failing save also ends the exchange here,
        // so the flag is not read.
        DDV_MinMaxInt(dx, m_value, 0, 10);
        DDX_Check(dx, kPageFlag, m_flag);
    }
    BOOL OnSetActive() override {
        ++m_activated;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override {
        // Counted before the base class answers, so the counter shows that the sheet asked the
        // page.
        ++m_applied;
        return CPropertyPage::OnApply();
    }
};

class NamePage : public CPropertyPage {
public:
    CString m_name = "plain";
    int m_applied = 0;
    int m_activated = 0;
    BOOL OnSetActive() override {
        ++m_activated;
        return CPropertyPage::OnSetActive();
    }
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kPageName, m_name); }
    BOOL OnApply() override {
        ++m_applied;
        return CPropertyPage::OnApply();
    }
    afx_msg LRESULT OnQuerySiblings(WPARAM wParam, LPARAM lParam) {
        // A nonzero result ends the sheet's round of the pages, while 0 lets it ask the next one.
        // Adding 1 shows that `lParam` arrived and that the result came back.
        return wParam == kAskSiblings ? LRESULT(lParam + 1) : 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NamePage, CPropertyPage)
    ON_MESSAGE(PSM_QUERYSIBLINGS, &NamePage::OnQuerySiblings)
END_MESSAGE_MAP()

class PropertySheetTest : public ::testing::Test {
protected:
    // Only the objects are set up here. No window exists until a test calls Create or DoModal,
    // which leaves it time to install m_onInit.
    void SetUp() override {
        first.ConstructIndirect(numberTemplate.bytes(), "Numbers");
        second.ConstructIndirect(nameTemplate.bytes(), "Names");
        sheet.AddPage(&first);
        sheet.AddPage(&second);
    }
    // Looks the button up in the sheet's window, so it is meaningful only between Create and
    // DestroyWindow.
    BOOL applyEnabled() { return ::IsWindowEnabled(::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW)); }

    // Declared before the pages built from their bytes, so the templates are destroyed after them.
    afxtest::DialogTemplate numberTemplate = numberPage();
    afxtest::DialogTemplate nameTemplate = namePage();
    NumberPage first;
    NamePage second;
    CPropertySheet sheet{"Settings"};
    afxtest::MessageBoxRecorder boxes;
};

TEST_F(PropertySheetTest, KillActiveRefusesAnInvalidPage) {
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(first.m_activated, 1);
    EXPECT_EQ(first.GetDlgItemInt(kPageValue), 5u);
    EXPECT_EQ(second.m_hWnd, nullptr);  // pages are made when first shown

    // This changes the control only. Leaving the page runs DoDataExchange to save, where 50 fails
    // the 0 to 10 check, shows the message and keeps the page active.
    first.SetDlgItemText(kPageValue, "50");
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Please enter an integer between 0 and 10.");
    // The tab control's own change is refused the same way.
    NMHDR changing{sheet.GetTabControl(), AFX_IDC_TAB_CONTROL, UINT(TCN_SELCHANGING)};
    // A nonzero answer to TCN_SELCHANGING stops the tab control from changing. The edit still
    // holds 50, so the page refuses again.
    EXPECT_EQ(::SendMessage(sheet.m_hWnd, WM_NOTIFY, AFX_IDC_TAB_CONTROL, reinterpret_cast<LPARAM>(&changing)), 1);

    first.SetDlgItemText(kPageValue, "7");
    first.CheckDlgButton(kPageFlag, 0);
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActivePage(), &second);
    EXPECT_EQ(first.m_value, 7);
    EXPECT_EQ(first.m_flag, 0);
    CString shown;
    second.GetDlgItemText(kPageName, shown);
    EXPECT_EQ(shown, "plain");
    // Back again: the page shows the members again.
    first.m_value = 3;
    // The edit still shows 7 from before the switch. Activating a page that already has a window
    // loads the members again, so the 3 set in code replaces it.
    EXPECT_TRUE(sheet.SetActivePage(&first));
    EXPECT_EQ(first.GetDlgItemInt(kPageValue), 3u);
    EXPECT_EQ(first.m_activated, 2);
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, ApplyFollowsModifiedPages) {
    ASSERT_TRUE(sheet.Create());
    // Showing the second page creates its window. Both pages exist from here on, which is why both
    // are applied below.
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_FALSE(applyEnabled());
    second.SetDlgItemText(kPageName, "changed");
    second.SetModified(TRUE);
    EXPECT_TRUE(applyEnabled());
    second.SetModified(FALSE);
    EXPECT_FALSE(applyEnabled());
    second.SetModified(TRUE);
    // Apply first takes the active page's controls into its members, then calls OnApply on the
    // pages already made, modified or not: the first page was never marked, yet it counts one
    // call. Success clears the modified marks.
    EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
    EXPECT_EQ(second.m_name, "changed");
    EXPECT_EQ(first.m_applied, 1);
    EXPECT_EQ(second.m_applied, 1);
    EXPECT_FALSE(applyEnabled());
    EXPECT_NE(sheet.m_hWnd, nullptr);  // apply keeps the sheet open
    // Siblings answer through the sheet.
    EXPECT_EQ(first.QuerySiblings(kAskSiblings, 41), 42);
    // A code NamePage does not know gives 0, so no page has answered.
    EXPECT_EQ(first.QuerySiblings(1, 41), 0);
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, ModalOkTakesTheValues) {
    first.m_onInit = [](NumberPage& page) {
        page.SetDlgItemText(kPageValue, "9");
        // Posted rather than sent, because the sheet is still being created here; the modal loop
        // handles it once it runs.
        page.m_pSheet->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(first.m_value, 9);
    EXPECT_EQ(first.m_applied, 1);
    EXPECT_EQ(second.m_applied, 0);  // never shown, never made
    // Only the windows are gone. The C++ objects keep the values, so a caller can read them after
    // DoModal.
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(first.m_hWnd, nullptr);
}

TEST_F(PropertySheetTest, ModalOkRefusedByAnInvalidPageThenCancelled) {
    first.m_onInit = [](NumberPage& page) {
        page.SetDlgItemText(kPageValue, "11");
        page.m_pSheet->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The messages are handled in the order posted. OK meets 11, above the limit of 10, and
        // leaves the sheet open; without the Cancel behind it DoModal would not return.
        page.m_pSheet->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The one message comes from OK; Cancel closes the sheet without validating the page.
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(first.m_applied, 0);
}

// Keys as the user types them, to the window with the focus.
void typeKey(int key, bool control = false, bool shift = false) {
    // Modifiers go down before the key and up after it, in reverse order, so the key is read while
    // they are held. Everything is queued, so nothing happens until the message loop takes it.
    if (control) winQueueKeyState(VK_CONTROL, TRUE);
    if (shift) winQueueKeyState(VK_SHIFT, TRUE);
    winQueueKeyInput(key, TRUE, FALSE);
    winQueueKeyInput(key, FALSE, FALSE);
    if (shift) winQueueKeyState(VK_SHIFT, FALSE);
    if (control) winQueueKeyState(VK_CONTROL, FALSE);
}

TEST_F(PropertySheetTest, CtrlTabTurnsThePagesAndEscapeCancels) {
    first.m_onInit = [](NumberPage& page) {
        page.SetDlgItemText(kPageValue, "4");
        typeKey(VK_TAB, true);          // on to the names
        typeKey(VK_TAB, true, true);    // and back
        typeKey(VK_NEXT, true);         // on again
        typeKey(VK_ESCAPE);
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The route is numbers, names, numbers, names, so each page is activated twice, counting the
    // first showing.
    EXPECT_EQ(first.m_activated, 2);
    EXPECT_EQ(second.m_activated, 2);
    EXPECT_EQ(first.m_value, 4);  // taken when the page went, not applied
    EXPECT_EQ(first.m_applied, 0);
    EXPECT_EQ(second.m_applied, 0);
}

TEST_F(PropertySheetTest, TabGoesFromThePageToTheButtonsAndEnterPressesOk) {
    first.m_onInit = [](NumberPage& page) {
        page.SetDlgItemText(kPageValue, "8");
        // The value, the flag, then OK: Tab leaves the page for the sheet's buttons.
        typeKey(VK_TAB);
        typeKey(VK_TAB);
        // Enter presses OK, which takes the 8 from the edit and applies the page.
        typeKey(VK_RETURN);
    };
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(first.m_value, 8);
    EXPECT_EQ(first.m_applied, 1);
}

TEST_F(PropertySheetTest, MnemonicsReachThePagesControls) {
    first.m_onInit = [](NumberPage& page) {
        ::SetFocus(::GetDlgItem(page.m_pSheet->m_hWnd, IDCANCEL));
        // Alt+F clicks the page's "&Flag" box; Escape then cancels.
        winQueueKeyState(VK_MENU, TRUE);
        // The last argument marks the key as pressed with Alt, unlike the plain keys of typeKey.
        winQueueKeyInput('F', TRUE, TRUE);
        winQueueKeyInput('F', FALSE, TRUE);
        winQueueKeyState(VK_MENU, FALSE);
        typeKey(VK_TAB, true);  // leaving the page takes its values
        typeKey(VK_ESCAPE);
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The flag starts at 1, so the box is shown checked and the one click clears it.
    EXPECT_EQ(first.m_flag, 0);
}

// Pages of different sizes made from templates only: each tab is labelled
// with its template's caption, and the page area holds the largest page.
TEST(PropertySheetLayout, TabsTakeTheTemplatesCaptionsAndTheAreaTheLargestPage) {
    afxtest::DialogTemplate small(WS_CHILD | WS_CAPTION, 100, 40, "Small");
    small.item(afxtest::kButton, 300, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 5, 80, 10, "Option");
    afxtest::DialogTemplate large(WS_CHILD | WS_CAPTION, 220, 150, "Large page");
    large.item(afxtest::kEdit, 301, WS_TABSTOP | WS_BORDER, 150, 130, 65, 12);
    CPropertyPage first, second;
    first.ConstructIndirect(small.bytes());
    second.ConstructIndirect(large.bytes());
    CPropertySheet sheet("Sizes");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    HWND tab = sheet.GetTabControl();
    for (int i = 0; i < 2; ++i) {
        char text[64] = "";
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // The caller supplies the buffer and its size, and the control copies the label into it.
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(::SendMessage(tab, TCM_GETITEM, i, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(text, i ? "Large page" : "Small");
    }
    // The second page has no window until it is shown, and the measurements below need one.
    ASSERT_TRUE(sheet.SetActivePage(1));
    // Template sizes are in dialog units. MapDialogRect turns them into pixels by the dialog's
    // font, so they can be compared with the client area.
    CRect wanted(0, 0, 220, 150);
    ::MapDialogRect(first.m_hWnd, &wanted);
    CRect page;
    second.GetClientRect(&page);
    EXPECT_EQ(page.Size(), wanted.Size());
    // The page's last control, at its far corner, shows whole in the sheet.
    CRect edit, client;
    ::GetWindowRect(::GetDlgItem(second.m_hWnd, 301), &edit);
    sheet.ScreenToClient(&edit);
    sheet.GetClientRect(&client);
    // An intersection equals the edit's rectangle only if no part of it is cut off. ScreenToClient
    // has put both rectangles in the sheet's coordinates first.
    EXPECT_EQ(edit & client, edit);
    sheet.DestroyWindow();
}

// A module's page is made while that module's resources are current; the
// sheet opens later, under whatever resources are current then.
TEST(PropertySheetResources, APageTakesItsTemplateFromTheModuleThatMadeIt) {
    // Made before the scope below, while the test program's own resources are current.
    CPropertyPage page(IDD_PAGE);
    HMODULE other = LoadLibraryEx("afx", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(other, nullptr);
    {
        CAfxResourceScope elsewhere(other);
        CPropertySheet sheet("Elsewhere");
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
        // Finding the control proves the template came from the first module, although `other` is
        // current while the window is made.
        EXPECT_NE(::GetDlgItem(page.m_hWnd, IDC_COUNT), nullptr);
        EXPECT_EQ(page.m_strCaption, "Counting");
        sheet.DestroyWindow();
    }
    // Freed only after the scope has ended, so the current resource handle no longer names this
    // library.
    FreeLibrary(other);
}

}  // namespace

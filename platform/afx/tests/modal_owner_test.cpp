// Modal dialogs and property sheets opened without a parent belong to the
// main window: it takes no input while they run, and they open over its
// middle.
#include <gtest/gtest.h>

#include <functional>

#include "afx/dialog.h"
#include "afx/propsheet.h"
#include "app_fixture.h"
#include "dialog_template.h"

namespace {

// Whether the window's middle is the main window's (a dialog that fits on
// the screen opens there).
bool centredOver(HWND window, HWND over) {
    RECT a{}, b{};
    ::GetWindowRect(window, &a);
    ::GetWindowRect(over, &b);
    return std::abs((a.left + a.right) - (b.left + b.right)) <= 2 && std::abs((a.top + a.bottom) - (b.top + b.bottom)) <= 2;
}

struct Seen {
    HWND owner = nullptr;
    bool mainEnabled = true;
    bool centred = false;
};

Seen look(HWND window, HWND main) {
    return {::GetWindow(window, GW_OWNER), ::IsWindowEnabled(main) != FALSE, centredOver(window, main)};
}

// Cancelled as soon as it runs; what the user saw is looked at then.
class OwnedDialog : public CDialog {
public:
    std::function<void(OwnedDialog&)> m_onRunning;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        PostMessage(WM_COMMAND, IDCANCEL);
        return TRUE;
    }
    void OnCancel() override {
        m_onRunning(*this);
        CDialog::OnCancel();
    }
};

class OwnedPage : public CPropertyPage {
public:
    std::function<void(OwnedPage&)> m_onRunning;
    BOOL OnInitDialog() override {
        CPropertyPage::OnInitDialog();
        GetParent()->PostMessage(WM_COMMAND, IDCANCEL);
        return TRUE;
    }
    void OnReset() override { m_onRunning(*this); }
};

class ModalOwner : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        mainFrame->MoveWindow(100, 80, 900, 700);
        mainFrame->ShowWindow(SW_SHOW);
    }
};

TEST_F(ModalOwner, DialogWithoutParentBlocksTheMainWindowAndOpensOverIt) {
    afxtest::DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU, 120, 60, "Owned");
    t.item(afxtest::kButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 5, 40, 50, 14, "Cancel");
    OwnedDialog dialog;
    dialog.InitModalIndirect(t.bytes());
    Seen seen;
    dialog.m_onRunning = [&](OwnedDialog& d) { seen = look(d.m_hWnd, mainFrame->m_hWnd); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(seen.owner, mainFrame->m_hWnd);
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_TRUE(seen.centred);
    EXPECT_TRUE(mainFrame->IsWindowEnabled());
}

TEST_F(ModalOwner, SheetWithoutParentBlocksTheMainWindowAndOpensOverIt) {
    afxtest::DialogTemplate t(WS_CHILD | WS_CAPTION, 150, 80, "Page");
    OwnedPage page;
    page.ConstructIndirect(t.bytes());
    CPropertySheet sheet("Owned sheet");
    sheet.AddPage(&page);
    Seen seen;
    page.m_onRunning = [&](OwnedPage&) { seen = look(sheet.m_hWnd, mainFrame->m_hWnd); };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(seen.owner, mainFrame->m_hWnd);
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_TRUE(seen.centred);
    EXPECT_TRUE(mainFrame->IsWindowEnabled());
}

}  // namespace

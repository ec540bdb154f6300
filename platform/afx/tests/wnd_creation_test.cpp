// Windows made through CWnd::Create/CreateEx: the object is attached before
// the window's first message, whatever the window's class, so a CWnd over a
// standard control sees its own creation and the control still works.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afx/controls.h"

namespace {

// A CWnd over any class that notes its creation messages.
class CreationWatcher : public CWnd {
public:
    std::vector<std::string> log;
    int answerCreate = 0;
    int postNcDestroys = 0;

    BOOL OnNcCreate(LPCREATESTRUCT cs) {
        log.push_back("NCCREATE");
        return CWnd::OnNcCreate(cs);
    }
    int OnCreate(LPCREATESTRUCT cs) {
        log.push_back(std::string("CREATE ") + cs->lpszName);
        if (CWnd::OnCreate(cs) == -1) return -1;
        return answerCreate;
    }
    void PostNcDestroy() override { ++postNcDestroys; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CreationWatcher, CWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
END_MESSAGE_MAP()

class StandardClasses : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    }
    CWnd parent;
};

struct ControlCase {
    const char* className;
    DWORD style;
    // Checks that the window still does its class's own work.
    std::function<void(CWnd&)> behaves;
};

TEST_F(StandardClasses, CreateShowsTheCreationAndKeepsTheClassBehaviour) {
    const ControlCase cases[] = {
        {"Button", BS_AUTOCHECKBOX,
         [](CWnd& w) {
             w.SendMessage(BM_CLICK);
             EXPECT_EQ(w.SendMessage(BM_GETCHECK), BST_CHECKED);
         }},
        {"Edit", ES_AUTOHSCROLL,
         [](CWnd& w) {
             CString text;
             w.GetWindowText(text);
             EXPECT_EQ(text, "Title");
             w.SendMessage(EM_SETSEL, 0, -1);
             w.SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("replaced"));
             w.GetWindowText(text);
             EXPECT_EQ(text, "replaced");
         }},
        {"ListBox", LBS_NOTIFY,
         [](CWnd& w) {
             w.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
             w.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
             EXPECT_EQ(w.SendMessage(LB_GETCOUNT), 2);
         }},
        {"ComboBox", CBS_DROPDOWN,
         [](CWnd& w) {
             w.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
             EXPECT_EQ(w.SendMessage(CB_GETCOUNT), 1);
             // The combo box's own edit, made while the combo box was being
             // created, belongs to no object.
             HWND edit = ::GetWindow(w.m_hWnd, GW_CHILD);
             ASSERT_NE(edit, nullptr);
             EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
         }},
        {PROGRESS_CLASS, 0,
         [](CWnd& w) {
             w.SendMessage(PBM_SETPOS, 40);
             EXPECT_EQ(w.SendMessage(PBM_GETPOS), 40);
         }},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.className);
        CreationWatcher control;
        ASSERT_TRUE(control.Create(c.className, "Title", WS_VISIBLE | c.style, CRect(10, 10, 200, 40), &parent, 5));
        EXPECT_EQ(control.log, (std::vector<std::string>{"NCCREATE", "CREATE Title"}));
        EXPECT_EQ(CWnd::FromHandlePermanent(control.m_hWnd), &control);
        EXPECT_EQ(control.GetDlgCtrlID(), 5);
        c.behaves(control);
        HWND hwnd = control.m_hWnd;
        EXPECT_TRUE(control.DestroyWindow());
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(control.m_hWnd, nullptr);
        EXPECT_EQ(control.postNcDestroys, 1);
    }
}

TEST_F(StandardClasses, RefusedCreationLeavesNoWindow) {
    CreationWatcher control;
    control.answerCreate = -1;
    EXPECT_FALSE(control.Create("Button", "Refused", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 6));
    EXPECT_EQ(control.m_hWnd, nullptr);
    EXPECT_EQ(::GetDlgItem(parent.m_hWnd, 6), nullptr);
    EXPECT_EQ(control.postNcDestroys, 1);

    CreationWatcher unknown;
    EXPECT_FALSE(unknown.Create("NoSuchClass", "x", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 7));
    EXPECT_TRUE(unknown.log.empty());
    EXPECT_EQ(unknown.postNcDestroys, 1);
}

// A class that keeps the control's procedure in one place for all its
// windows, as wrappers of outside controls do.
class SharedProcEdit : public CreationWatcher {
protected:
    WNDPROC* GetSuperWndProcAddr() override {
        static WNDPROC super = nullptr;
        return &super;
    }
};

TEST_F(StandardClasses, ProcedureKeptByTheClassServesEveryWindow) {
    SharedProcEdit first;
    SharedProcEdit second;
    ASSERT_TRUE(first.Create("Edit", "first", WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 8));
    ASSERT_TRUE(second.Create("Edit", "second", WS_VISIBLE, CRect(0, 30, 100, 50), &parent, 9));
    EXPECT_EQ(second.log, (std::vector<std::string>{"NCCREATE", "CREATE second"}));
    first.DestroyWindow();
    // The other window still reaches the edit's own procedure.
    second.SetWindowText("changed");
    CString text;
    second.GetWindowText(text);
    EXPECT_EQ(text, "changed");
    EXPECT_EQ(second.SendMessage(EM_GETLINECOUNT), 1);
}

// A window made while another is being created belongs to its own object.
class MakesAChild : public CreationWatcher {
public:
    CreationWatcher child;
    int OnCreate(LPCREATESTRUCT cs) {
        if (CreationWatcher::OnCreate(cs) == -1) return -1;
        return child.Create("Button", "Inner", WS_VISIBLE, CRect(0, 0, 40, 20), this, 3) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MakesAChild, CreationWatcher)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(StandardClasses, WindowsMadeDuringCreationGetTheirOwnObjects) {
    MakesAChild outer;
    ASSERT_TRUE(outer.Create("Static", "Outer", WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 2));
    EXPECT_EQ(outer.log, (std::vector<std::string>{"NCCREATE", "CREATE Outer"}));
    EXPECT_EQ(outer.child.log, (std::vector<std::string>{"NCCREATE", "CREATE Inner"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.m_hWnd), &outer);
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.child.m_hWnd), &outer.child);
    EXPECT_EQ(::GetParent(outer.child.m_hWnd), outer.m_hWnd);
    // After creation no window is taken by anyone.
    HWND plain = ::CreateWindowEx(0, "Button", "plain", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd, nullptr, nullptr,
                                  nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    ::DestroyWindow(plain);
}

}  // namespace

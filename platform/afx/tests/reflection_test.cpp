// Reflection: what a control tells its parent reaches the control's own
// CWnd first (its _REFLECT entries); what the control takes the parent does
// not see, unless an _EX handler (or a NULL colour) lets it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/controls.h"
#include "afx/gdi.h"

namespace {

// The handlers of all the classes below write to this one log, so its order shows who was told
// first. Tests clear it just before the step they measure.
std::vector<std::string> g_reflected;

void note(const std::string& what) { g_reflected.push_back(what); }

// The ids run on from 101, so the tool bar is 102, which its log text below repeats.
enum : UINT { kButton = 101, kToolBar, kOwnerDrawList, kEdit, kScroll, kWatcher };

class ParentWnd : public CWnd {
public:
    void OnButton() { note("parent: clicked"); }
    // The parent answers 2 and the reflecting tool bar 9, so the result alone tells which of them
    // handled the message.
    void OnToolBarClick(NMHDR*, LRESULT* result) {
        note("parent: right click");
        *result = 2;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
    ON_BN_CLICKED(kButton, &ParentWnd::OnButton)
    ON_NOTIFY(NM_RCLICK, kToolBar, &ParentWnd::OnToolBarClick)
END_MESSAGE_MAP()

class Reflection : public ::testing::Test {
protected:
    void SetUp() override {
        g_reflected.clear();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                    nullptr));
    }
    // Paints `control` now.
    static void paint(CWnd& control) {
        control.Invalidate();
        // UpdateWindow sends WM_PAINT at once instead of leaving it to the message loop, so the
        // log is complete when this returns.
        control.UpdateWindow();
    }
    // Controls are locals of the tests and so are destroyed before the parent.
    ParentWnd parent;
};

// ---- control notifications (WM_COMMAND) -------------------------------------

class ClickReflected : public CButton {
public:
    // A plain reflected handler returns nothing and so cannot decline: the parent does not hear of
    // the click.
    void OnClicked() { note("button: clicked"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ClickReflected, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &ClickReflected::OnClicked)
END_MESSAGE_MAP()

class ClickReflectedEx : public CButton {
public:
    // TRUE keeps the click from the parent, FALSE lets it go on.
    BOOL m_handled = TRUE;
    BOOL OnClicked() {
        note("button: clicked ex");
        return m_handled;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ClickReflectedEx, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &ClickReflectedEx::OnClicked)
END_MESSAGE_MAP()

TEST_F(Reflection, ButtonClickReachesTheButtonBeforeTheParent) {
    CButton plain;
    ClickReflected reflected;
    ClickReflectedEx handledEx;
    ClickReflectedEx declinedEx;
    declinedEx.m_handled = FALSE;
    struct Case {
        const char* name;
        CButton* button;
        std::vector<std::string> log;
    } cases[] = {
        {"no reflection", &plain, {"parent: clicked"}},
        {"reflected", &reflected, {"button: clicked"}},
        {"_EX handled", &handledEx, {"button: clicked ex"}},
        {"_EX declined", &declinedEx, {"button: clicked ex", "parent: clicked"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses the same id, because the parent's map listens for that one. The button is
        // destroyed at the end of the round, so two never share it.
        ASSERT_TRUE(c.button->Create("Press", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 30), &parent, kButton));
        g_reflected.clear();
        // BM_CLICK is sent, so the notification has run through button and parent before the log
        // is compared.
        c.button->SendMessage(BM_CLICK);
        EXPECT_EQ(g_reflected, c.log);
        c.button->DestroyWindow();
    }
}

// ---- notifications (WM_NOTIFY) ------------------------------------------------

class RightClickReflected : public CToolBarCtrl {
public:
    void OnRightClick(NMHDR* header, LRESULT* result) {
        note("tool bar: right click from " + std::to_string(header->idFrom));
        *result = 9;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RightClickReflected, CToolBarCtrl)
    ON_NOTIFY_REFLECT(NM_RCLICK, &RightClickReflected::OnRightClick)
END_MESSAGE_MAP()

class RightClickReflectedEx : public CToolBarCtrl {
public:
    BOOL OnRightClick(NMHDR*, LRESULT*) {
        note("tool bar: right click ex");
        // FALSE passes the notification on with the result untouched, so the answer becomes the
        // parent's 2.
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RightClickReflectedEx, CToolBarCtrl)
    ON_NOTIFY_REFLECT_EX(NM_RCLICK, &RightClickReflectedEx::OnRightClick)
END_MESSAGE_MAP()

TEST_F(Reflection, ToolBarNotificationReachesTheToolBarBeforeTheParent) {
    CToolBarCtrl plain;
    RightClickReflected reflected;
    RightClickReflectedEx declinedEx;
    struct Case {
        const char* name;
        CToolBarCtrl* bar;
        std::vector<std::string> log;
        LRESULT answer;  // what the parent's WM_NOTIFY answers
    } cases[] = {
        {"no reflection", &plain, {"parent: right click"}, 2},
        {"reflected", &reflected, {"tool bar: right click from 102"}, 9},
        {"_EX declined", &declinedEx, {"tool bar: right click ex", "parent: right click"}, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.bar->Create(WS_VISIBLE | CCS_TOP, CRect(0, 0, 300, 30), &parent, kToolBar));
        g_reflected.clear();
        c.bar->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));  // the control notifies its parent
        EXPECT_EQ(g_reflected, c.log);
        // The control's own notification does not show the test what was answered. The same one is
        // therefore sent by hand, after the log has been compared, since it adds entries again.
        NMHDR header{c.bar->m_hWnd, kToolBar, UINT(NM_RCLICK)};
        EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kToolBar, reinterpret_cast<LPARAM>(&header)), c.answer);
        c.bar->DestroyWindow();
    }
}

// ---- owner-drawn items ------------------------------------------------------------

class OwnerDrawnList : public CListBox {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT mis) {
        note("list: measure");
        // An arbitrary height that LB_GETITEMHEIGHT must give back, which proves the reflected
        // answer was used.
        mis->itemHeight = 23;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) { note("list: draw " + std::to_string(dis->itemData)); }
    void DeleteItem(LPDELETEITEMSTRUCT dis) { note("list: delete " + std::to_string(dis->itemData)); }
    // Gives -1 when the first item's data is smaller and 1 otherwise, equal data included.
    int CompareItem(LPCOMPAREITEMSTRUCT cis) { return cis->itemData1 < cis->itemData2 ? -1 : 1; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(OwnerDrawnList, CListBox)
    ON_WM_MEASUREITEM_REFLECT()
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_DELETEITEM_REFLECT()
    ON_WM_COMPAREITEM_REFLECT()
END_MESSAGE_MAP()

TEST_F(Reflection, OwnerDrawnListDrawsItsOwnItems) {
    OwnerDrawnList list;
    // The list measures its items while it is being created.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(10, 10, 150, 200), &parent, kOwnerDrawList));
    // With a fixed item height the list asks once, not for each item. The handler is reached
    // before Create returns, so the object must be attached to its window by then.
    EXPECT_EQ(g_reflected, std::vector<std::string>{"list: measure"});
    EXPECT_EQ(list.SendMessage(LB_GETITEMHEIGHT), 23);
    list.SendMessage(LB_ADDSTRING, 0, 70);  // without strings the value is the item's data
    list.SendMessage(LB_ADDSTRING, 0, 80);
    g_reflected.clear();
    paint(list);
    EXPECT_EQ(g_reflected, (std::vector<std::string>{"list: draw 70", "list: draw 80"}));
    g_reflected.clear();
    // Index 0 is the item with data 70. Its data is still available to the handler while the item
    // is being deleted.
    list.SendMessage(LB_DELETESTRING, 0);
    EXPECT_EQ(g_reflected, std::vector<std::string>{"list: delete 70"});

    // The list is not sorted and does not compare by itself, so the test sends the message. The
    // data are 5 and 3, which gives 1; swapped, 3 and 5 give -1.
    COMPAREITEMSTRUCT compare{ODT_LISTBOX, kOwnerDrawList, list.m_hWnd, 0, 5, 1, 3, 0};
    EXPECT_EQ(parent.SendMessage(WM_COMPAREITEM, kOwnerDrawList, reinterpret_cast<LPARAM>(&compare)), 1);
    std::swap(compare.itemData1, compare.itemData2);
    EXPECT_EQ(parent.SendMessage(WM_COMPAREITEM, kOwnerDrawList, reinterpret_cast<LPARAM>(&compare)), -1);
}

// ---- colours ----------------------------------------------------------------------

class ColouredEdit : public CEdit {
public:
    HBRUSH m_brush = nullptr;
    HBRUSH CtlColor(CDC*, UINT kind) {
        note("edit: colour " + std::to_string(kind));
        // A null brush means that the edit makes no choice and the parent is asked.
        return m_brush;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ColouredEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(Reflection, ControlChoosesItsOwnColours) {
    // Lives outside the loop, because the edits use its handle without owning it.
    CBrush green(RGB(0, 160, 0));
    struct Case {
        const char* name;
        DWORD style;
        HBRUSH brush;
        // A read-only edit asks for its colours as a static control does, so its kind differs from
        // that of a writable one.
        UINT kind;
    } cases[] = {
        {"edit", 0, green, CTLCOLOR_EDIT},
        {"read-only edit", ES_READONLY, green, CTLCOLOR_STATIC},
        {"no brush: the parent's answer", 0, nullptr, CTLCOLOR_EDIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColouredEdit edit;
        edit.m_brush = c.brush;
        ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | c.style, CRect(10, 10, 150, 30), &parent, kEdit));
        g_reflected.clear();
        paint(edit);
        // An assertion, because the next line reads the first entry. Painting may ask for colours
        // more than once, so only that entry is compared.
        ASSERT_FALSE(g_reflected.empty());
        EXPECT_EQ(g_reflected[0], "edit: colour " + std::to_string(c.kind));

        // The WM_CTLCOLOR messages follow the order of the CTLCOLOR kinds, which start at 0 with
        // the message box. CTLCOLOR_EDIT is 1 and so gives WM_CTLCOLOREDIT.
        UINT message = WM_CTLCOLORMSGBOX + c.kind;
        CClientDC dc(&edit);
        auto answer = reinterpret_cast<HBRUSH>(
            parent.SendMessage(message, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(edit.m_hWnd)));
        // Without a brush of its own the edit should get what the parent's default handling gives,
        // so that is asked for directly with the same arguments.
        HBRUSH expected = c.brush ? c.brush
                                  : reinterpret_cast<HBRUSH>(::DefWindowProc(parent.m_hWnd, message,
                                                                             reinterpret_cast<WPARAM>(dc.m_hDC),
                                                                             reinterpret_cast<LPARAM>(edit.m_hWnd)));
        // Keeps two null brushes from passing as equal.
        EXPECT_NE(answer, nullptr);
        EXPECT_EQ(answer, expected);
    }
}

// ---- scrolling ----------------------------------------------------------------------

class ReflectedScrollBar : public CScrollBar {
public:
    void HScroll(UINT code, UINT) { note("h " + std::to_string(code)); }
    void VScroll(UINT code, UINT) { note("v " + std::to_string(code)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ReflectedScrollBar, CScrollBar)
    ON_WM_HSCROLL_REFLECT()
    ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()

TEST_F(Reflection, ScrollBarControlHandlesItsOwnScrolling) {
    ReflectedScrollBar horizontal;
    ReflectedScrollBar vertical;
    ASSERT_TRUE(horizontal.Create(WS_VISIBLE | SBS_HORZ, CRect(0, 200, 200, 216), &parent, kScroll));
    ASSERT_TRUE(vertical.Create(WS_VISIBLE | SBS_VERT, CRect(300, 0, 316, 200), &parent, kScroll + 1));
    // The key is sent to the bar itself, which turns it into a scroll notice to its parent, and
    // that comes back to the bar's own handler.
    horizontal.SendMessage(WM_KEYDOWN, VK_RIGHT);
    vertical.SendMessage(WM_KEYDOWN, VK_NEXT);
    // SB_LINERIGHT has the same value as SB_LINEDOWN, so the right arrow is logged with that code.
    // Each key gives its step and then an end-of-scroll notice.
    EXPECT_EQ(g_reflected, (std::vector<std::string>{"h " + std::to_string(SB_LINEDOWN), "h " + std::to_string(SB_ENDSCROLL),
                                               "v " + std::to_string(SB_PAGEDOWN), "v " + std::to_string(SB_ENDSCROLL)}));
}

// ---- creation and destruction of a child ----------------------------------------------

class ParentNotified : public CWnd {
public:
    void ParentNotify(UINT message, LPARAM lParam) {
        // `lParam` carries the child's window handle. For this to match, m_hWnd must be set before
        // the creation notice and cleared only after the destruction notice.
        bool aboutMe = reinterpret_cast<HWND>(lParam) == m_hWnd;
        // The low word is the event and the high word the child's id, so both arrive packed in
        // `message`.
        note(std::string(LOWORD(message) == WM_CREATE ? "created " : "destroyed ") + std::to_string(HIWORD(message)) +
             (aboutMe ? " (me)" : ""));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ParentNotified, CWnd)
    ON_WM_PARENTNOTIFY_REFLECT()
END_MESSAGE_MAP()

TEST_F(Reflection, ChildHearsOfItsOwnCreationAndDestruction) {
    ParentNotified child;
    ASSERT_TRUE(child.Create("Static", "child", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, kWatcher));
    child.DestroyWindow();
    std::string id = std::to_string(kWatcher);
    // Exactly two entries are expected, in this order, each with the child's id, 106, and its own
    // handle.
    EXPECT_EQ(g_reflected, (std::vector<std::string>{"created " + id + " (me)", "destroyed " + id + " (me)"}));
}

}  // namespace

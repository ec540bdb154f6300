// Commands and their updates travel view -> document -> template -> child
// frame -> application -> main frame; the first handler takes them.
#include <string>
#include <vector>

#include "afx/doctemplate.h"
#include "afx/document.h"
#include "afx/menu.h"
#include "afx/view.h"
#include "app_fixture.h"

namespace {

// Handlers append here in the order they run, a command as "name:id" and an update question as
// "name?". The tests compare whole contents, so an extra or missing entry fails as surely as a
// wrong one.
std::vector<std::string> g_log;

// Command ids and which targets handle them (and their updates).
enum : UINT {
    // The values run on from 40001 and the message maps below claim ranges that start at ID_ALL,
    // so the order matters. ID_APP_MAIN is 40004 and lies inside the main frame's range 40001 to
    // 40005 but outside the child frame's, which ends at 40003. An id inserted in the middle would
    // shift who handles what.
    ID_ALL = 40001,         // everyone
    ID_DOC_FRAME_APP,       // document, child frame, application, main frame
    ID_FRAME_APP,           // child frame, application, main frame
    ID_APP_MAIN,            // application, main frame
    ID_MAIN_ONLY,           // main frame
    ID_NOBODY,              // no handler
    ID_DISABLED,            // the document disables it; the view would run it
    ID_DECLINED,            // the view's _EX handler declines; the document takes it
    ID_WHO_ROUTES,          // the document notes the routing frame and view
};

// Copies taken while the command runs. The routing frame and view are null again once it returns,
// so the test could not read them afterwards.
CFrameWnd* g_seenRoutingFrame = nullptr;
CView* g_seenRoutingView = nullptr;

// Gives a target both kinds of handler under one name. The check mark set by the update handler is
// a trace outside the log, which the popup test reads from the menu itself.
#define LOGGING_TARGET(name)                                   \
    void OnCmd(UINT id) { g_log.push_back(std::string(name) + ":" + std::to_string(id)); } \
    void OnUpd(CCmdUI* ui) { g_log.push_back(std::string(name) + "?"); ui->SetCheck(1); }

// Claims 40001 and 40002 for commands and updates. For ID_DISABLED it has an update handler but no
// command handler, and for ID_DECLINED the reverse.
class RouteDoc : public CDocument {
    DECLARE_DYNCREATE(RouteDoc)
public:
    LOGGING_TARGET("doc")
    void OnDisabledUpdate(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnWhoRoutes() {
        g_seenRoutingFrame = AfxGetRoutingFrame();
        g_seenRoutingView = AfxGetRoutingView();
    }
    void Serialize(CArchive&) override {}
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RouteDoc, CDocument)
BEGIN_MESSAGE_MAP(RouteDoc, CDocument)
    ON_COMMAND_RANGE(ID_ALL, ID_DOC_FRAME_APP, &RouteDoc::OnCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ALL, ID_DOC_FRAME_APP, &RouteDoc::OnUpd)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, &RouteDoc::OnDisabledUpdate)
    ON_COMMAND_RANGE(ID_DECLINED, ID_DECLINED, &RouteDoc::OnCmd)
    ON_COMMAND(ID_WHO_ROUTES, &RouteDoc::OnWhoRoutes)
END_MESSAGE_MAP()

class RouteView : public CView {
    // The template creates the view from its runtime class, so the class needs the dynamic
    // creation macros and a default constructor.
    DECLARE_DYNCREATE(RouteView)
public:
    LOGGING_TARGET("view")
    BOOL OnDeclined(UINT) {
        // FALSE from an _EX handler tells the routing to go on as if there were no handler here,
        // so the document gets the same command next.
        g_log.push_back("view declines");
        return FALSE;
    }
    // CView leaves OnDraw pure virtual; without this override the view could not be instantiated.
    void OnDraw(CDC*) override {}
    DECLARE_MESSAGE_MAP()
};
// The map runs ID_DISABLED but has no update handler for it, so the update question passes the
// view by and reaches the document, which disables the command.
IMPLEMENT_DYNCREATE(RouteView, CView)
BEGIN_MESSAGE_MAP(RouteView, CView)
    ON_COMMAND_RANGE(ID_ALL, ID_ALL, &RouteView::OnCmd)
    ON_UPDATE_COMMAND_UI(ID_ALL, &RouteView::OnUpd)
    ON_COMMAND_RANGE(ID_DISABLED, ID_DISABLED, &RouteView::OnCmd)
    ON_COMMAND_EX(ID_DECLINED, &RouteView::OnDeclined)
END_MESSAGE_MAP()

class RouteChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(RouteChild)
public:
    LOGGING_TARGET("child")
    DECLARE_MESSAGE_MAP()
};
// The range ends at ID_FRAME_APP (40003). The view and the document before it on the route do not
// claim that id, so this frame is the first to take it.
IMPLEMENT_DYNCREATE(RouteChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(RouteChild, CMDIChildWnd)
    ON_COMMAND_RANGE(ID_ALL, ID_FRAME_APP, &RouteChild::OnCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ALL, ID_FRAME_APP, &RouteChild::OnUpd)
END_MESSAGE_MAP()

class RouteMain : public CMDIFrameWnd {
    DECLARE_DYNCREATE(RouteMain)
public:
    LOGGING_TARGET("main")
    DECLARE_MESSAGE_MAP()
};
// The last stop claims 40001 to 40005. ID_NOBODY (40006) is just past the end and stays without a
// handler on the whole route.
IMPLEMENT_DYNCREATE(RouteMain, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(RouteMain, CMDIFrameWnd)
    ON_COMMAND_RANGE(ID_ALL, ID_MAIN_ONLY, &RouteMain::OnCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ALL, ID_MAIN_ONLY, &RouteMain::OnUpd)
END_MESSAGE_MAP()

class RouteApp : public TestApp {
public:
    LOGGING_TARGET("app")
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RouteApp, TestApp)
    ON_COMMAND_RANGE(ID_ALL, ID_APP_MAIN, &RouteApp::OnCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ALL, ID_APP_MAIN, &RouteApp::OnUpd)
END_MESSAGE_MAP()

class CommandRouting : public ::testing::Test {
protected:
    // The order counts: the main window must exist and be known to the application before
    // OnFileNew, because the new child frame is created inside it.
    void SetUp() override {
        g_log.clear();
        app = new RouteApp;
        main = new RouteMain;
        ASSERT_TRUE(main->Create(nullptr, "Main"));
        app->m_pMainWnd = main;
        app->AddDocTemplate(new CMultiDocTemplate(100, RUNTIME_CLASS(RouteDoc), RUNTIME_CLASS(RouteChild),
                                                  RUNTIME_CLASS(RouteView)));
        app->OnFileNew();
        // Routing starts at the active child and its active view, so without either of them every
        // case below would fail for the wrong reason.
        ASSERT_NE(main->MDIGetActive(), nullptr);
        ASSERT_NE(main->MDIGetActive()->GetActiveView(), nullptr);
    }
    // The main frame is not deleted here, since a CFrameWnd deletes itself after its window is
    // destroyed. The queue is emptied while the application object still exists.
    void TearDown() override {
        main->DestroyWindow();
        drainQueue();
        delete app;
    }
    RouteApp* app = nullptr;
    RouteMain* main = nullptr;
};

// A menu command first asks the update route whether it is enabled, then
// runs the first command handler.
TEST_F(CommandRouting, CommandGoesToFirstHandlerOnTheRoute) {
    // Each row holds the complete log. ID_ALL gives "view?" and then "view:40001" and nothing from
    // later targets. ID_DECLINED has no update handler anywhere, so its log starts with the view's
    // refusal.
    struct Case {
        UINT id;
        std::vector<std::string> log;
    } cases[] = {
        {ID_ALL, {"view?", "view:40001"}},
        {ID_DOC_FRAME_APP, {"doc?", "doc:40002"}},
        {ID_FRAME_APP, {"child?", "child:40003"}},
        {ID_APP_MAIN, {"app?", "app:40004"}},
        {ID_MAIN_ONLY, {"main?", "main:40005"}},
        {ID_NOBODY, {}},
        {ID_DECLINED, {"view declines", "doc:40008"}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        // The id in the low word with a zero high word and a zero lParam is the form of a menu
        // choice, not of a control's notification.
        main->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(g_log, c.log) << "command " << c.id;
    }
}

TEST_F(CommandRouting, UpdateHandlerFoundInTheSameOrder) {
    struct Case {
        UINT id;
        std::string handler;
    } cases[] = {
        {ID_ALL, "view?"}, {ID_DOC_FRAME_APP, "doc?"}, {ID_FRAME_APP, "child?"},
        {ID_APP_MAIN, "app?"}, {ID_MAIN_ONLY, "main?"},
    };
    for (const Case& c : cases) {
        g_log.clear();
        CCmdUI state;
        state.m_nID = c.id;
        // TRUE asks for disabling when no handler is found. The result says whether some target
        // took the update, which holds for all five ids listed.
        EXPECT_TRUE(state.DoUpdate(main, TRUE));
        // Exactly one entry shows that the search stops at the first handler. Being fatal, the
        // check also protects the index below.
        ASSERT_EQ(g_log.size(), 1u) << c.id;
        EXPECT_EQ(g_log[0], c.handler);
    }
}

TEST_F(CommandRouting, MenuPopupIsUpdatedWhenItOpens) {
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenu(popup, MF_STRING, ID_ALL, "All");
    ::AppendMenu(popup, MF_STRING, ID_NOBODY, "Nobody");
    ::AppendMenu(popup, MF_STRING, ID_DISABLED, "Disabled");
    // Sent by hand, so no menu has to be shown. A zero high word in lParam means that this is not
    // the window menu.
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    // The mark comes from SetCheck(1) in the view's update handler, so it proves that the handler
    // worked on this very menu item.
    EXPECT_TRUE(::GetMenuState(popup, ID_ALL, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(popup, ID_ALL, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(popup, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED);  // no handler
    EXPECT_TRUE(::GetMenuState(popup, ID_DISABLED, MF_BYCOMMAND) & MF_GRAYED);
    ::DestroyMenu(popup);
}

TEST_F(CommandRouting, DisabledCommandIsNotCarriedOut) {
    // The document's update handler for this id logs nothing, so an empty log means that the
    // view's command handler did not run.
    main->SendMessage(WM_COMMAND, ID_DISABLED, 0);
    EXPECT_TRUE(g_log.empty());
    // Asked directly, past the update check, the view has a handler.
    EXPECT_TRUE(main->OnCmdMsg(ID_DISABLED, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_log, std::vector<std::string>{"view:40007"});
}

TEST_F(CommandRouting, RoutingFrameAndViewAreSetWhileACommandRuns) {
    CMDIChildWnd* child = main->MDIGetActive();
    main->SendMessage(WM_COMMAND, ID_WHO_ROUTES, 0);
    // The routing frame is the MDI child that holds the active view, not the main frame that
    // received the message.
    EXPECT_EQ(g_seenRoutingFrame, static_cast<CFrameWnd*>(child));
    EXPECT_EQ(g_seenRoutingView, child->GetActiveView());
    EXPECT_EQ(AfxGetRoutingFrame(), nullptr);
    EXPECT_EQ(AfxGetRoutingView(), nullptr);
}

TEST_F(CommandRouting, HandlerInfoNamesTheTargetWithoutCalling) {
    // With an info record passed in, OnCmdMsg fills in the target it finds and does not call the
    // handler, hence the empty log below.
    AFX_CMDHANDLERINFO info{nullptr};
    EXPECT_TRUE(main->OnCmdMsg(ID_FRAME_APP, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, static_cast<CCmdTarget*>(main->MDIGetActive()));
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(main->OnCmdMsg(ID_NOBODY, CN_COMMAND, nullptr, &info));
}

// ---- window messages ------------------------------------------------------

UINT g_registered = ::RegisterWindowMessage("AfxTestRegistered");

class MessageWnd : public CWnd {
public:
    // Both parameters go into the result, so a swapped or lost one shows: 3 and 4 give 304, 1 and
    // 2 give 102.
    LRESULT OnRegistered(WPARAM wParam, LPARAM lParam) { return LRESULT(wParam * 100 + UINT(lParam)); }
    LRESULT OnPlain(WPARAM wParam, LPARAM) { return LRESULT(wParam + 1); }
    void OnSize(UINT, int cx, int cy) { sizes.push_back({cx, cy}); }
    // The base result is passed on because -1 from WM_CREATE would make the window creation fail.
    int OnCreate(LPCREATESTRUCT cs) {
        created = true;
        return CWnd::OnCreate(cs);
    }
    // What is stored through result becomes the return value of the WM_NOTIFY message, 7 in the
    // test.
    void OnNotifyChild(NMHDR* header, LRESULT* result) {
        notified = header->code;
        *result = 7;
    }
    std::vector<std::pair<int, int>> sizes;
    bool created = false;
    UINT notified = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MessageWnd, CWnd)
    ON_REGISTERED_MESSAGE(g_registered, &MessageWnd::OnRegistered)
    ON_MESSAGE(WM_USER + 5, &MessageWnd::OnPlain)
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_NOTIFY(NM_CLICK, 12, &MessageWnd::OnNotifyChild)
END_MESSAGE_MAP()

TEST(WindowMessages, RegisteredAndOtherMessagesReachTheirHandlers) {
    ASSERT_NE(g_registered, 0u);
    MessageWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr));
    EXPECT_TRUE(wnd.created);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(::SendMessage(wnd.m_hWnd, g_registered, 3, 4), 304);
    EXPECT_EQ(::SendMessage(wnd.m_hWnd, WM_USER + 5, 41, 0), 42);
    ::MoveWindow(wnd.m_hWnd, 0, 0, 200, 120, FALSE);
    // Only the arrival of WM_SIZE is checked, not the dimensions it carried.
    ASSERT_FALSE(wnd.sizes.empty());

    NMHDR header{nullptr, 12, UINT(NM_CLICK)};
    EXPECT_EQ(::SendMessage(wnd.m_hWnd, WM_NOTIFY, 12, reinterpret_cast<LPARAM>(&header)), 7);
    EXPECT_EQ(wnd.notified, UINT(NM_CLICK));
    // The map entry names control 12. The same code from control 13 must not match, so the field
    // reset below stays 0.
    NMHDR other{nullptr, 13, UINT(NM_CLICK)};
    wnd.notified = 0;
    ::SendMessage(wnd.m_hWnd, WM_NOTIFY, 13, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(wnd.notified, 0u);

    // Kept aside because DestroyWindow clears m_hWnd, and the old handle is needed to look into
    // the permanent map.
    HWND hwnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);  // detached at WM_NCDESTROY
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST(WindowMessages, SubclassedControlGoesThroughTheMessageMap) {
    HWND button = ::CreateWindowEx(0, "BUTTON", "b", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    {
        MessageWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(button));
        EXPECT_EQ(::SendMessage(button, g_registered, 1, 2), 102);
        // The control's own behaviour is still there.
        ::SetWindowText(button, "text");
        CString text;
        wnd.GetWindowText(text);
        EXPECT_EQ(text, "text");
        // Detaching before the scope ends matters: the destructor of a CWnd that is still attached
        // would destroy the button.
        EXPECT_EQ(wnd.UnsubclassWindow(), button);
    }
    EXPECT_TRUE(::IsWindow(button));
    // The button's own procedure does not know the registered message and answers 0, where the map
    // answered 102.
    EXPECT_EQ(::SendMessage(button, g_registered, 1, 2), 0);
    ::DestroyWindow(button);
}

TEST(WindowMessages, TemporaryObjectsForForeignWindows) {
    HWND button = ::CreateWindowEx(0, "BUTTON", "b", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd* temp = CWnd::FromHandle(button);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, button);
    EXPECT_EQ(CWnd::FromHandle(button), temp);
    EXPECT_EQ(CWnd::FromHandlePermanent(button), nullptr);
    // After this call temp may point to a deleted object and must not be used; only the window
    // handle remains valid.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(button));  // temporary objects never destroy their windows
    ::DestroyWindow(button);
}

}  // namespace

// The application object: profile calls and profile switching, the
// recent-file list, the exception report and idle work.
#include <orvtest/orvtest.h>

#include "afx/exception.h"
#include "afx/extension.h"
#include "afx/recentfiles.h"
#include "app_fixture.h"

namespace {

class Application : public AppFixture {};

// Values are written under one profile name, looked for under another, and read again under the
// first, which shows that the calls use whatever name is set at that moment.
TEST_F(Application, ProfileCallsFollowTheProfileName) {
    EXPECT_STREQ(app->m_pszProfileName, "orvantix.ini");
    EXPECT_TRUE(app->WriteProfileInt("GUI", "AllowAlert", 1));
    EXPECT_TRUE(app->WriteProfileString("System", "LastActiveWorkSpace", "ws one"));
    // Switched to another file (as for bar files) and back.
    LPCSTR saved = app->m_pszProfileName;
    std::string barFile = (orvtest::tempDir() / "bars.ini").string();
    // The application holds a bare pointer into barFile, so the string has to stay alive and
    // unchanged until the saved name is put back.
    app->m_pszProfileName = barFile.c_str();
    // The new file has no such entry, so the default 7 comes back rather than the 1 stored under
    // the other name.
    EXPECT_EQ(app->GetProfileInt("GUI", "AllowAlert", 7), 7u);
    EXPECT_TRUE(app->WriteProfileInt("Bar-0", "Visible", 0));
    app->m_pszProfileName = saved;

    EXPECT_EQ(app->GetProfileInt("GUI", "AllowAlert", 7), 1u);
    EXPECT_EQ(app->GetProfileString("System", "LastActiveWorkSpace"), "ws one");
    EXPECT_EQ(app->GetProfileString("System", "Missing", "dflt"), "dflt");
    std::string user = orvtest::readFile(orvtest::homeDir() / "orvantix.ini");
    EXPECT_NE(user.find("AllowAlert=1"), std::string::npos);
    EXPECT_NE(orvtest::readFile(barFile).find("Visible=0"), std::string::npos);
}

TEST_F(Application, RecentFilesAreKeptInTheProfile) {
    // Room for two entries. The list goes from a to b, a; then A.TIF replaces a.tif in its new
    // spelling, giving A, b; then c pushes b out, leaving c, A.
    app->LoadStdProfileSettings(2);
    app->AddToRecentFileList("/data/a.tif");
    app->AddToRecentFileList("/data/b.tif");
    app->AddToRecentFileList("/data/A.TIF");  // the same file: moves to the front
    app->AddToRecentFileList("/data/c.tif");  // the oldest falls off
    app->SaveStdProfileSettings();
    EXPECT_EQ(app->GetProfileString("Recent File List", "File1"), "/data/c.tif");
    EXPECT_EQ(app->GetProfileString("Recent File List", "File2"), "/data/A.TIF");
    EXPECT_EQ(app->GetProfileString("Recent File List", "File3"), "");

    // Read back by a fresh list, and shown in a menu in place of its item.
    app->LoadStdProfileSettings(4);
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenu(popup, MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    // Opening a popup sends this message to the frame, which fills in the recent files. The one
    // placeholder becomes two items, since two files are stored although the list now has room for
    // four, and their command ids follow on from ID_FILE_MRU_FILE1.
    mainFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    ASSERT_EQ(::GetMenuItemCount(popup), 2);
    char text[64];
    ::GetMenuString(popup, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&1 /data/c.tif");
    EXPECT_EQ(::GetMenuItemID(popup, 1), UINT(ID_FILE_MRU_FILE1 + 1));
    ::DestroyMenu(popup);
}

class ThrowingWnd : public CWnd {
public:
    // The throw leaves the handler, so there is no result to return.
    LRESULT OnThrow(WPARAM, LPARAM) { AfxThrowFileException(CFileException::fileNotFound, 2, "/x/missing.tif"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ThrowingWnd, CWnd)
    ON_MESSAGE(WM_USER + 1, &ThrowingWnd::OnThrow)
END_MESSAGE_MAP()

TEST_F(Application, ExceptionInAHandlerIsReportedOnce) {
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "t", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    // The answer has to be queued before the message is sent, because the report box opens during
    // SendMessage.
    answers = {IDOK};
    // The exception stops at the message dispatch: the sender gets 0 and the window lives on.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("missing.tif"), std::string::npos);
    EXPECT_TRUE(::IsWindow(wnd.m_hWnd));
    // The application was asked, with the message that failed.
    EXPECT_EQ(app->m_exceptionMessages, std::vector<UINT>{WM_USER + 1});
}

// Wait cursors nest. Two begins raise the level to 2, the restore leaves it unchanged, and the two
// ends bring it to 1 and then 0, where the ordinary cursor returns.
TEST_F(Application, WaitCursorGoesThroughTheApplication) {
    mainFrame->BeginWaitCursor();
    mainFrame->BeginWaitCursor();
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
    mainFrame->RestoreWaitCursor();
    mainFrame->EndWaitCursor();
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));  // still nested once
    mainFrame->EndWaitCursor();
    EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
    // The calls reach the application as codes: 1 for begin, 0 for restore, -1 for end.
    EXPECT_EQ(app->m_waitCodes, (std::vector<int>{1, 1, 0, -1, -1}));
}

TEST_F(Application, IdleRunsDelayedLayout) {
    HWND pane = ::GetDlgItem(mainFrame->m_hWnd, AFX_IDW_PANE_FIRST);
    ASSERT_EQ(pane, mainFrame->m_hWndMDIClient);
    ::ShowWindow(mainFrame->m_hWnd, SW_SHOW);
    ::MoveWindow(pane, 0, 0, 1, 1, FALSE);
    // The pane has just been shrunk to one pixel, so the size check below passes only if a layout
    // really ran. This call just sets the flag; the idle pass does the layout and clears it.
    mainFrame->DelayRecalcLayout();
    EXPECT_TRUE(mainFrame->m_nIdleFlags & CFrameWnd::idleLayout);
    app->OnIdle(0);
    EXPECT_FALSE(mainFrame->m_nIdleFlags & CFrameWnd::idleLayout);
    RECT client{}, placed{};
    ::GetClientRect(mainFrame->m_hWnd, &client);
    ::GetWindowRect(pane, &placed);
    // The client window fills what the bars leave: here all of it.
    EXPECT_EQ(placed.right - placed.left, client.right);
    EXPECT_EQ(placed.bottom - placed.top, client.bottom);
}

}  // namespace

namespace {

TEST_F(Application, ExtensionLibrariesJoinTheResourceChainInOrder) {
    AFX_EXTENSION_MODULE first, second;
    // Two different handles let the records be told apart: the 0x2000 given here for the second
    // module has to turn up again in b.
    EXPECT_TRUE(AfxInitExtensionModule(first, reinterpret_cast<HMODULE>(0x1000)));
    EXPECT_TRUE(AfxInitExtensionModule(second, reinterpret_cast<HMODULE>(0x2000)));
    // Constructing a library object links it into the chain behind those already there, so the
    // order of these two lines is the order checked below.
    auto* a = new CDynLinkLibrary(first);
    auto* b = new CDynLinkLibrary(second);
    ASSERT_EQ(AfxGetFirstDynLinkLibrary(), a);
    EXPECT_EQ(a->m_pNextDLL, b);
    EXPECT_EQ(b->m_hResource, reinterpret_cast<HMODULE>(0x2000));
    // Nothing found anywhere: the current resource module answers.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(999), RT_MENU), AfxGetResourceHandle());
    // Ending the module takes its library object out of the chain and, as in MFC, deletes it, so a
    // must not be used or deleted afterwards. The second object is deleted directly, and its
    // destructor unlinks it and leaves the chain empty.
    AfxTermExtensionModule(first);
    EXPECT_EQ(AfxGetFirstDynLinkLibrary(), b);
    delete b;
    EXPECT_EQ(AfxGetFirstDynLinkLibrary(), nullptr);
}

}  // namespace

// The document window base: where a window opens (the initial rectangle of
// its type), what it gives back when it goes, its activation among
// minimised windows, its base window procedure and its menu.
#include <string>

#include <cstring>

#include <afx/menu.h>
#include <hosa/commands.h>

#include "core_internal.h"
#include "zylmain/windowmodes.h"

#include "fixture_documents.h"

using namespace docfix;

namespace {


// Opens, moves, minimises and closes document windows and checks where they end up and how they
// answer messages. A stored rectangle belongs to a document type: the first window that can use it
// takes it, and a closing window stores its own place again. The tests store the rectangle with
// the current client size before opening a window, then use stored() to see whether it was
// consumed. The later tests cover activation, the base window procedure, menus, status texts and
// size limits.
class DocumentWindow : public DocumentsFixture {
protected:
    // With a null rectangle it only asks whether the type has a stored place; asking does not
    // consume it.
    bool stored(WORD type, RECT* r = nullptr) { return docGetInitialRect(type, r, nullptr, 0) != FALSE; }

    // 400 wide and 300 high, the rectangle that the tests store and then look for.
    const RECT place{120, 80, 520, 380};
};

TEST_F(DocumentWindow, FirstWindowOfATypeTakesTheStoredPlaceAndTheNextDoesNot) {
    SIZE client = clientSize();
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &client, 0));
    HWND first = open(textTemplate, "first.tdoc");
    EXPECT_EQ(rectText(placeOf(first)), rectText(place));
    EXPECT_TRUE(mdiOf(first)->m_dwRectFlags & ZYLMDI_RECT_PLACED);
    EXPECT_FALSE(stored(DOCTYPE_TEXT)) << "taken by the first window";

    HWND second = open(textTemplate, "second.tdoc");
    EXPECT_NE(rectText(placeOf(second)), rectText(place));
    EXPECT_FALSE(mdiOf(second)->m_dwRectFlags & ZYLMDI_RECT_PLACED);

    // Closing gives the place back (the last normal place of the window).
    moveTo(second, {30, 40, 330, 240});
    // The second window never had the stored place, but closing it stores its rectangle all the
    // same.
    EXPECT_EQ(docClose(second, FALSE, 0, 0), 1u);
    RECT back;
    ASSERT_TRUE(stored(DOCTYPE_TEXT, &back));
    EXPECT_EQ(rectText(back), "30,40,330,240");
}

TEST_F(DocumentWindow, StoredPlaceAlreadyTakenByAWindowIsNotUsedAgain) {
    SIZE client = clientSize();
    HWND diagram = open(diagramTemplate, "curve.tdoc");
    // The window in the way is of another type, so the check for a taken place must look at
    // windows of all types, not only at text windows.
    moveTo(diagram, place);
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &client, 0));
    HWND text = open(textTemplate, "notes.tdoc");
    EXPECT_NE(rectText(placeOf(text)), rectText(place));
    EXPECT_TRUE(stored(DOCTYPE_TEXT)) << "not consumed";
}

TEST_F(DocumentWindow, ExplicitPositionIsKeptAndConsumesNothing) {
    SIZE client = clientSize();
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &client, 0));
    // Not deleted here: as in MFC, a frame window deletes its object when the window is destroyed.
    auto* window = new CTextDoc;
    ASSERT_TRUE(window->Create(nullptr, "explicit", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               RECT{10, 15, 210, 115}, mainFrame));
    EXPECT_EQ(rectText(placeOf(window->m_hWnd)), "10,15,210,115");
    EXPECT_TRUE(stored(DOCTYPE_TEXT));
}

TEST_F(DocumentWindow, WindowThatDoesNotWantThePlaceGetsTheDefault) {
    SIZE client = clientSize();
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &client, 0));
    auto* window = new CTextDoc;
    // Has to be set before Create(), because the place is chosen while the window is being
    // created.
    window->m_dwRectFlags = ZYLMDI_RECT_NOPLACE;
    ASSERT_TRUE(window->Create(nullptr, "unplaced", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               CFrameWnd::rectDefault, mainFrame));
    EXPECT_NE(rectText(placeOf(window->m_hWnd)), rectText(place));
    EXPECT_TRUE(stored(DOCTYPE_TEXT));
}

TEST_F(DocumentWindow, WindowWithTheNoStoreFlagLeavesTheStoredPlaceAlone) {
    SIZE client = clientSize();
    HWND text = open(textTemplate, "notes.tdoc");
    // Moved away from the stored place, so that the final check can tell which of the two
    // rectangles was kept.
    moveTo(text, {1, 2, 101, 102});
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &client, 0));
    mdiOf(text)->m_dwRectFlags |= ZYLMDI_RECT_NOSTORE;
    EXPECT_TRUE(docDestroy(text));
    RECT r;
    ASSERT_TRUE(stored(DOCTYPE_TEXT, &r));
    EXPECT_EQ(rectText(r), rectText(place));
}

TEST_F(DocumentWindow, RestoreRectangleFollowsTheNormalWindowOnly) {
    HWND text = open(textTemplate, "notes.tdoc");
    CZylMDI* mdi = mdiOf(text);
    moveTo(text, {25, 35, 275, 185});
    EXPECT_EQ(rectText(mdi->m_rectRestore), "25,35,275,185");
    ::ShowWindow(text, SW_MAXIMIZE);
    // 0 means nothing was recorded: a maximised window has no normal place to take over, so the
    // old rectangle stays.
    EXPECT_EQ(mdi->SaveRestoreRect(), 0);
    EXPECT_EQ(rectText(mdi->m_rectRestore), "25,35,275,185");
    ::ShowWindow(text, SW_RESTORE);
    ::ShowWindow(text, SW_MINIMIZE);
    EXPECT_EQ(rectText(mdi->m_rectRestore), "25,35,275,185");

    // An object without a window: reading answers 0 and also clears the caller's rectangle, here
    // 1,1,2,2.
    CTextDoc unused;
    CRect r(1, 1, 2, 2);
    EXPECT_EQ(unused.ReadRestoreRect(&r), 0);
    EXPECT_TRUE(r.IsRectNull());
}

TEST_F(DocumentWindow, NoWindowShowsActiveWhileAllAreMinimised) {
    HWND text = open(textTemplate, "notes.tdoc");
    HWND diagram = open(diagramTemplate, "curve.tdoc");
    auto ncActivate = [](HWND w) { return ::SendMessage(w, WM_NCACTIVATE, TRUE, 0); };
    EXPECT_TRUE(ncActivate(diagram));  // a normal window: the framework's answer
    ::ShowWindow(text, SW_MINIMIZE);
    ::ShowWindow(diagram, SW_MINIMIZE);
    // The answer is not checked here. The checked sequence starts with the restore below, which
    // puts a normal window before the minimised one.
    ncActivate(text);
    // The first minimised window after a normal one, with every window minimised.
    ::ShowWindow(diagram, SW_RESTORE);
    EXPECT_TRUE(ncActivate(diagram));
    ::ShowWindow(diagram, SW_MINIMIZE);
    // FALSE for this one message: the window before was normal and now all are minimised. The
    // following message already gets TRUE again.
    EXPECT_FALSE(ncActivate(text));
    // Then the framework answers again.
    EXPECT_TRUE(ncActivate(diagram));
    // With one window still normal, a minimised one is activated as usual.
    ::ShowWindow(diagram, SW_RESTORE);
    EXPECT_TRUE(ncActivate(diagram));
    EXPECT_TRUE(ncActivate(text));
}

// A document window with a message of its own.
class CEchoWnd : public CZylMDI {
    DECLARE_DYNCREATE(CEchoWnd)
public:
    // Adds one, so an answer from this handler differs from the 0 of default processing.
    LRESULT OnEcho(WPARAM wParam, LPARAM) { return LRESULT(wParam + 1); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CEchoWnd, CZylMDI)
constexpr UINT WM_ECHO = WM_USER + 77;
BEGIN_MESSAGE_MAP(CEchoWnd, CZylMDI)
    ON_MESSAGE(WM_ECHO, &CEchoWnd::OnEcho)
END_MESSAGE_MAP()

TEST_F(DocumentWindow, MessagesReachTheWindowThroughTheBaseProcedure) {
    auto* echo = new CEchoWnd;
    ASSERT_TRUE(echo->Create(nullptr, "echo", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                             mainFrame));
    EXPECT_EQ(::SendMessage(echo->m_hWnd, WM_ECHO, 41, 0), 42);
    // The exported function and the member both have to reach the message map: 9 gives 10, and 1
    // gives 2 below.
    EXPECT_EQ(docCallBaseWindowProc(echo->m_hWnd, WM_ECHO, 9, 0), 10);
    EXPECT_EQ(echo->CallBaseWindowProc(WM_ECHO, 1, 0), 2);
    // Other windows get the MDI child's default processing only.
    HWND plain = open(plainTemplate, "plain.tdoc");
    EXPECT_EQ(docCallBaseWindowProc(plain, WM_ECHO, 9, 0), 0);
    char title[32];
    // WM_GETTEXT returns the number of characters without the closing zero, so "echo" gives 4.
    EXPECT_EQ(docCallBaseWindowProc(echo->m_hWnd, WM_GETTEXT, sizeof title, reinterpret_cast<LPARAM>(title)), 4);
    EXPECT_STREQ(title, "echo");
}

TEST_F(DocumentWindow, MenuOfTheWindowIsItsDocumentsOrItsShared) {
    HWND text = open(textTemplate, "notes.tdoc");
    CZylMDI* mdi = mdiOf(text);
    EXPECT_EQ(mdi->m_hMenuShared, nullptr) << "the template brings no menu";
    EXPECT_EQ(mdi->GetMDIMenu(), nullptr);
    HMENU shared = ::CreateMenu();
    HMENU own = ::CreateMenu();
    mdi->m_hMenuShared = shared;
    EXPECT_EQ(mdi->GetMDIMenu(), shared);
    static_cast<TestDoc*>(documentOf(text))->m_hDefaultMenu = own;
    // Both menus are set now, and the document's own one goes before the shared one.
    EXPECT_EQ(mdi->GetMDIMenu(), own);
    // Both handles are taken back before the menus are destroyed, so that neither the document nor
    // the window keeps a dead one.
    static_cast<TestDoc*>(documentOf(text))->m_hDefaultMenu = nullptr;
    mdi->m_hMenuShared = nullptr;
    ::DestroyMenu(shared);
    ::DestroyMenu(own);
}

// The description of a command the host knows, for the status bar.
LRESULT CALLBACK commandTexts(tagHOSASTRREQ* request) {
    // Answers only text requests for function 20000 with 2 as the second parameter; 0 leaves other
    // requests unanswered.
    if (request->nRequest != HOSA_REQ_TEXT || request->params[0] != 20000 || request->params[1] != 2) return 0;
    // The third parameter carries the address of the caller's buffer and the fourth limits the
    // copy. The text before the line break is for the status bar, and GetMessageString() must drop
    // the rest.
    std::strncpy(reinterpret_cast<char*>(request->params[2]), "Counts the cells\nCount", request->params[3]);
    return 1;
}

TEST_F(DocumentWindow, StatusTextOfACommandComesFromTheHostFirst) {
    // Ties command 45000 to function 20000, the number the callback is then asked about.
    const tagHOSAFUNC row[] = {{45000, 0, 0x1000, 20000, 0x7A01, nullptr}};
    ASSERT_TRUE(HOSARegisterFuncs(commandTexts, row, 1, 0));
    HWND text = open(textTemplate, "notes.tdoc");
    CString message("stale");
    mdiOf(text)->GetMessageString(45000, message);
    EXPECT_EQ(std::string(message.GetString()), "Counts the cells");
    // Commands the host has no text for: the framework's text (none here).
    message = "stale";
    mdiOf(text)->GetMessageString(0xE7FF, message);
    EXPECT_TRUE(message.IsEmpty());
}

TEST_F(DocumentWindow, FullScreenModeWidensTheSizeLimits) {
    HWND text = open(textTemplate, "notes.tdoc");
    // Taken before full screen mode, as the measure for what must stay the same and what must come
    // back.
    MINMAXINFO normal{};
    ::SendMessage(text, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&normal));
    ASSERT_FALSE(appShowFullScreen(1, 0));
    ASSERT_TRUE(appIsFullScreen());
    RECT screen = zylmain::fullScreenRect();
    MINMAXINFO full{};
    ::SendMessage(text, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&full));
    EXPECT_EQ(full.ptMaxSize.x, screen.right - screen.left);
    EXPECT_EQ(full.ptMaxSize.y, screen.bottom - screen.top);
    EXPECT_EQ(full.ptMaxTrackSize.x, screen.right - screen.left);
    EXPECT_EQ(full.ptMaxTrackSize.y, screen.bottom - screen.top);
    EXPECT_EQ(full.ptMinTrackSize.x, normal.ptMinTrackSize.x) << "the rest as the window system has it";
    appShowFullScreen(0, 0);
    MINMAXINFO after{};
    ::SendMessage(text, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&after));
    // The wider limits last only as long as the mode does.
    EXPECT_EQ(after.ptMaxSize.x, normal.ptMaxSize.x);
}

}  // namespace

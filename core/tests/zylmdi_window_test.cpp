// The document window base: where a window opens (the initial rectangle of
// its type), what it gives back when it goes, its activation among
// minimised windows, its base window procedure and its menu.
#include <string>

#include <afx/menu.h>

#include "fixture_documents.h"

using namespace docfix;

namespace {

std::string str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

RECT placeOf(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

CZylMDI* mdiOf(HWND window) { return static_cast<CZylMDI*>(CWnd::FromHandlePermanent(window)); }

class DocumentWindow : public DocumentsFixture {
protected:
    SIZE clientSize() {
        RECT r;
        ::GetClientRect(mainFrame->m_hWndMDIClient, &r);
        return SIZE{r.right, r.bottom};
    }
    bool stored(WORD type, RECT* r = nullptr) { return docGetInitialRect(type, r, nullptr, 0) != FALSE; }

    const RECT place{120, 80, 520, 380};
};

TEST_F(DocumentWindow, FirstWindowOfATypeTakesTheStoredPlaceAndTheNextDoesNot) {
    SIZE client = clientSize();
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &client, 0));
    HWND first = open(textTemplate, "first.tdoc");
    EXPECT_EQ(str(placeOf(first)), str(place));
    EXPECT_TRUE(mdiOf(first)->m_dwRectFlags & ZYLMDI_RECT_PLACED);
    EXPECT_FALSE(stored(DOCTYPE_TEXT)) << "taken by the first window";

    HWND second = open(textTemplate, "second.tdoc");
    EXPECT_NE(str(placeOf(second)), str(place));
    EXPECT_FALSE(mdiOf(second)->m_dwRectFlags & ZYLMDI_RECT_PLACED);

    // Closing gives the place back (the last normal place of the window).
    ::SetWindowPos(second, nullptr, 30, 40, 300, 200, SWP_NOZORDER);
    EXPECT_EQ(docClose(second, FALSE, 0, 0), 1u);
    RECT back;
    ASSERT_TRUE(stored(DOCTYPE_TEXT, &back));
    EXPECT_EQ(str(back), "30,40,330,240");
}

TEST_F(DocumentWindow, StoredPlaceAlreadyTakenByAWindowIsNotUsedAgain) {
    SIZE client = clientSize();
    HWND diagram = open(diagramTemplate, "curve.tdoc");
    ::SetWindowPos(diagram, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_NOZORDER);
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &client, 0));
    HWND text = open(textTemplate, "notes.tdoc");
    EXPECT_NE(str(placeOf(text)), str(place));
    EXPECT_TRUE(stored(DOCTYPE_TEXT)) << "not consumed";
}

TEST_F(DocumentWindow, ExplicitPositionIsKeptAndConsumesNothing) {
    SIZE client = clientSize();
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &client, 0));
    auto* window = new CTextDoc;
    ASSERT_TRUE(window->Create(nullptr, "explicit", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               RECT{10, 15, 210, 115}, mainFrame));
    EXPECT_EQ(str(placeOf(window->m_hWnd)), "10,15,210,115");
    EXPECT_TRUE(stored(DOCTYPE_TEXT));
}

TEST_F(DocumentWindow, WindowThatDoesNotWantThePlaceGetsTheDefault) {
    SIZE client = clientSize();
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &client, 0));
    auto* window = new CTextDoc;
    window->m_dwRectFlags = ZYLMDI_RECT_NOPLACE;
    ASSERT_TRUE(window->Create(nullptr, "unplaced", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               CFrameWnd::rectDefault, mainFrame));
    EXPECT_NE(str(placeOf(window->m_hWnd)), str(place));
    EXPECT_TRUE(stored(DOCTYPE_TEXT));
}

TEST_F(DocumentWindow, WindowWithTheNoStoreFlagLeavesTheStoredPlaceAlone) {
    SIZE client = clientSize();
    HWND text = open(textTemplate, "notes.tdoc");
    ::SetWindowPos(text, nullptr, 1, 2, 100, 100, SWP_NOZORDER);
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &client, 0));
    mdiOf(text)->m_dwRectFlags |= ZYLMDI_RECT_NOSTORE;
    EXPECT_TRUE(docDestroy(text));
    RECT r;
    ASSERT_TRUE(stored(DOCTYPE_TEXT, &r));
    EXPECT_EQ(str(r), str(place));
}

TEST_F(DocumentWindow, RestoreRectangleFollowsTheNormalWindowOnly) {
    HWND text = open(textTemplate, "notes.tdoc");
    CZylMDI* mdi = mdiOf(text);
    ::SetWindowPos(text, nullptr, 25, 35, 250, 150, SWP_NOZORDER);
    EXPECT_EQ(str(mdi->m_rectRestore), "25,35,275,185");
    ::ShowWindow(text, SW_MAXIMIZE);
    EXPECT_EQ(mdi->SaveRestoreRect(), 0);
    EXPECT_EQ(str(mdi->m_rectRestore), "25,35,275,185");
    ::ShowWindow(text, SW_RESTORE);
    ::ShowWindow(text, SW_MINIMIZE);
    EXPECT_EQ(str(mdi->m_rectRestore), "25,35,275,185");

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
    ncActivate(text);
    // The first minimised window after a normal one, with every window minimised.
    ::ShowWindow(diagram, SW_RESTORE);
    EXPECT_TRUE(ncActivate(diagram));
    ::ShowWindow(diagram, SW_MINIMIZE);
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
    EXPECT_EQ(docCallBaseWindowProc(echo->m_hWnd, WM_ECHO, 9, 0), 10);
    EXPECT_EQ(echo->CallBaseWindowProc(WM_ECHO, 1, 0), 2);
    // Other windows get the MDI child's default processing only.
    HWND plain = open(plainTemplate, "plain.tdoc");
    EXPECT_EQ(docCallBaseWindowProc(plain, WM_ECHO, 9, 0), 0);
    char title[32];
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
    EXPECT_EQ(mdi->GetMDIMenu(), own);
    static_cast<TestDoc*>(documentOf(text))->m_hDefaultMenu = nullptr;
    mdi->m_hMenuShared = nullptr;
    ::DestroyMenu(shared);
    ::DestroyMenu(own);
}

TEST_F(DocumentWindow, StatusTextOfACommandStartsEmpty) {
    HWND text = open(textTemplate, "notes.tdoc");
    CString message("stale");
    mdiOf(text)->GetMessageString(0xE7FF, message);
    EXPECT_TRUE(message.IsEmpty());
}

}  // namespace

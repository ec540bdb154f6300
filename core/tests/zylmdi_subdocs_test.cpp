// Closing the document of a document window with and without asking, and
// the window's command routing.
#include <string>

#include <hosa/commands.h>
#include <orvtest/orvtest.h>

#include "fixture_documents.h"

using namespace docfix;

namespace {


// Closes document windows that hold unsaved changes, and sends commands to windows to see which
// one is named as the routed window. CloseSubDoc() answers 1 when the window is gone, 2 when it is
// still there and 0 when there never was one, and a close that does not go through must leave the
// document marked as changed. Replies to message boxes are queued in answers before the close, and
// the questions asked are collected in boxes. The command windows note m_pCmdMDI from inside their
// handlers, because it is null again once the message has been handled.
class SubDocuments : public DocumentsFixture {
protected:
    // Changes the document in memory only, so the file still holds its old text until a save. The
    // cast is not checked: the window's document must be a TestDoc.
    TestDoc* modifiedText(HWND window) {
        auto* doc = static_cast<TestDoc*>(documentOf(window));
        doc->m_text = "changed";
        doc->SetModifiedFlag(TRUE);
        return doc;
    }
};

TEST_F(SubDocuments, ClosingWithoutAskingDropsTheChanges) {
    HWND text = open(textTemplate, "notes.tdoc", "stored");
    modifiedText(text);
    // A first argument of 0 closes without a question, and 1 asks about changes first.
    EXPECT_EQ(mdiOf(text)->CloseSubDoc(0, 0, 0), 1u);
    EXPECT_FALSE(::IsWindow(text));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(fileText(inTemp("notes.tdoc")), "stored");
    EXPECT_TRUE(events().empty()) << "nothing saved";
}

TEST_F(SubDocuments, DocumentThatRefusesToCloseKeepsItsChangesMarked) {
    HWND text = open(textTemplate, "notes.tdoc");
    TestDoc* doc = modifiedText(text);
    doc->m_bRefuseClose = TRUE;
    EXPECT_EQ(mdiOf(text)->CloseSubDoc(0, 0, 0), 2u);
    EXPECT_TRUE(::IsWindow(text));
    // The mark has to survive: without it a later close would not ask, and the changes would be
    // lost.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(mdiOf(text)->CloseSubDoc(1, 0, 0), 2u);
    EXPECT_TRUE(doc->IsModified());
    // Lifts the refusal so that the document can be closed after the test.
    doc->m_bRefuseClose = FALSE;
}

// A document window that stays open when it is asked to close.
class CStubbornWnd : public CZylMDI {
    // The template creates its frame window from the runtime class, which needs dynamic creation.
    DECLARE_DYNCREATE(CStubbornWnd)
public:
    // Does not call the base class, so WM_CLOSE destroys nothing and the window stays.
    afx_msg void OnClose() {}
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CStubbornWnd, CZylMDI)
BEGIN_MESSAGE_MAP(CStubbornWnd, CZylMDI)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST_F(SubDocuments, WindowThatStaysOpenIsNotReportedClosed) {
    auto* docTemplate = new CZylDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CStubbornWnd),
                                            RUNTIME_CLASS(TestView));
    // As in MFC, the application owns a template once it is added, so the test does not delete it.
    app->AddDocTemplate(docTemplate);
    HWND window = open(docTemplate, "stubborn.tdoc");
    TestDoc* doc = modifiedText(window);
    // The document does not object here; only the window stays. The result must therefore follow
    // the window, not the document's consent.
    EXPECT_EQ(mdiOf(window)->CloseSubDoc(0, 0, 0), 2u);
    EXPECT_TRUE(doc->IsModified()) << "its changes are still there";
    // Answering No gives up the changes, but as the window stays open the document has to remain
    // marked.
    answers = {IDNO};
    EXPECT_EQ(mdiOf(window)->CloseSubDoc(1, 0, 0), 2u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(docCloseAll(DOCTYPE_ANY, DOCSAVE_ASK), 2u);
    EXPECT_TRUE(::IsWindow(window));
}

TEST_F(SubDocuments, AskingCloseAsksOnceAndHonoursTheAnswer) {
    HWND text = open(textTemplate, "notes.tdoc", "stored");
    TestDoc* doc = modifiedText(text);
    answers = {IDCANCEL};
    EXPECT_EQ(mdiOf(text)->CloseSubDoc(1, 0, 0), 2u);
    EXPECT_TRUE(doc->IsModified());
    // Yes saves before closing, which is why the file holds the new text at the end.
    answers = {IDYES};
    EXPECT_EQ(mdiOf(text)->CloseSubDoc(1, 0, 0), 1u);
    EXPECT_EQ(boxes.size(), 2u) << "one question per close";
    EXPECT_EQ(fileText(inTemp("notes.tdoc")), "changed");
}

TEST_F(SubDocuments, WindowWithoutDocumentClosesAndAWindowlessObjectAnswersZero) {
    HWND loose = openLoose("loose");
    EXPECT_EQ(mdiOf(loose)->CloseSubDoc(1, 0, 0), 1u);
    EXPECT_FALSE(::IsWindow(loose));
    // Constructed but never created, so it has no window to close.
    CTextDoc never;
    EXPECT_EQ(never.CloseSubDoc(1, 0, 0), 0u);
}

// A document window whose commands note who routes them, and one that
// closes the window.
constexpr UINT ID_WHO = 41001, ID_CLOSE_ME = 41002, ID_NESTED = 41003;
// Written by the handlers of CCommandWnd; null means that neither OnWho() nor OnNested() has run.
CZylMDI* g_seenCmdMDI = nullptr;

class CCommandWnd : public CZylMDI {
    DECLARE_DYNCREATE(CCommandWnd)
public:
    // The window that OnNested() closes; it must be set before ID_NESTED is sent.
    HWND m_hWndOther = nullptr;
    void OnWho() { g_seenCmdMDI = m_pCmdMDI; }
    // The window goes away inside its own handler, so nothing may use this object after the call.
    void OnCloseMe() { docClose(m_hWnd, FALSE, 0, 0); }
    void OnNested() {
        ::SendMessage(m_hWndOther, WM_COMMAND, ID_CLOSE_ME, 0);
        // Read after the inner command has returned, to show that the outer window is named again
        // and not left null.
        g_seenCmdMDI = m_pCmdMDI;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CCommandWnd, CZylMDI)
BEGIN_MESSAGE_MAP(CCommandWnd, CZylMDI)
    ON_COMMAND(ID_WHO, &CCommandWnd::OnWho)
    ON_COMMAND(ID_CLOSE_ME, &CCommandWnd::OnCloseMe)
    ON_COMMAND(ID_NESTED, &CCommandWnd::OnNested)
END_MESSAGE_MAP()

class Commands : public DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        docTemplate = new CZylDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CCommandWnd),
                                          RUNTIME_CLASS(TestView));
        app->AddDocTemplate(docTemplate);
        // The variable is global and would otherwise keep a pointer from an earlier test.
        g_seenCmdMDI = nullptr;
    }
    CZylDocTemplate* docTemplate = nullptr;
};

TEST_F(Commands, TheRoutedWindowIsKnownWhileItsCommandRuns) {
    HWND window = open(docTemplate, "a.tdoc");
    ::SendMessage(window, WM_COMMAND, ID_WHO, 0);
    EXPECT_EQ(g_seenCmdMDI, mdiOf(window));
    EXPECT_EQ(CZylMDI::m_pCmdMDI, nullptr);
    // Through the main frame, as menus and keys send them.
    g_seenCmdMDI = nullptr;
    // The main frame hands commands to its active child, so the window must be active first.
    docSetActive(window, 0);
    mainFrame->SendMessage(WM_COMMAND, ID_WHO, 0);
    EXPECT_EQ(g_seenCmdMDI, mdiOf(window));
    EXPECT_EQ(CZylMDI::m_pCmdMDI, nullptr);
}

TEST_F(Commands, ACommandThatClosesItsWindowLeavesNothingNamingIt) {
    HWND window = open(docTemplate, "a.tdoc");
    ::SendMessage(window, WM_COMMAND, ID_CLOSE_ME, 0);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(CZylMDI::m_pCmdMDI, nullptr);
    // The framework's own routing pointers must not be left naming the destroyed window either.
    EXPECT_EQ(AfxGetRoutingFrame(), nullptr);
    EXPECT_EQ(AfxGetRoutingView(), nullptr);

    // Closed by the command of another window: the outer window is named again.
    HWND outer = open(docTemplate, "outer.tdoc");
    HWND inner = open(docTemplate, "inner.tdoc");
    static_cast<CCommandWnd*>(mdiOf(outer))->m_hWndOther = inner;
    ::SendMessage(outer, WM_COMMAND, ID_NESTED, 0);
    EXPECT_FALSE(::IsWindow(inner));
    EXPECT_TRUE(::IsWindow(outer));
    EXPECT_EQ(g_seenCmdMDI, mdiOf(outer));
    EXPECT_EQ(CZylMDI::m_pCmdMDI, nullptr);
    EXPECT_EQ(AfxGetRoutingFrame(), nullptr);
}

TEST_F(Commands, CommandTheHostDisabledIsSwallowed) {
    HWND window = open(docTemplate, "a.tdoc");
    HOSAEnableCommand(ID_WHO, FALSE);
    // TRUE although no handler ran: the command counts as handled, so it is not offered to anyone
    // else.
    EXPECT_TRUE(mdiOf(window)->OnCmdMsg(ID_WHO, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_seenCmdMDI, nullptr);
    HOSAEnableCommand(ID_WHO, TRUE);
    EXPECT_TRUE(mdiOf(window)->OnCmdMsg(ID_WHO, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_seenCmdMDI, mdiOf(window));
}

TEST_F(Commands, MenuItemsShowTheHostsStateAfterTheFrameworks) {
    HWND window = open(docTemplate, "a.tdoc");
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenu(popup, MF_STRING, ID_WHO, "Who");
    ::AppendMenu(popup, MF_STRING, ID_CLOSE_ME, "Close");
    // The window has a handler for ID_WHO, so the framework's update alone would enable the item.
    // It stays grey only if the host's state is applied afterwards.
    HOSAEnableCommand(ID_WHO, FALSE);
    ::SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_TRUE(::GetMenuState(popup, ID_WHO, MF_BYCOMMAND) & MF_GRAYED) << "the host disabled it";
    EXPECT_FALSE(::GetMenuState(popup, ID_CLOSE_ME, MF_BYCOMMAND) & MF_GRAYED) << "the window handles it";
    ::DestroyMenu(popup);
}

}  // namespace

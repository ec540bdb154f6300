// Documents in MDI child frames: opening, saving, the "save changes" prompt
// (answered by script) and closing with the last view.
#include <orvtest/orvtest.h>

#include <string>

#include "afx/doctemplate.h"
#include "afx/document.h"
#include "afx/view.h"
#include "app_fixture.h"

namespace {

// Makes the deletion of documents visible to the tests, which hold only raw pointers. The stack
// documents of the helpers raise and lower it again before they return.
int g_liveDocs = 0;

class NoteDoc : public CDocument {
    DECLARE_DYNCREATE(NoteDoc)
public:
    NoteDoc() { ++g_liveDocs; }
    ~NoteDoc() override { --g_liveDocs; }
    // The archive's direction decides between writing and reading. Both branches must handle the
    // same members in the same order, or stored files cannot be read back.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_text;
        else
            ar >> m_text;
    }
    CString m_text;
};
IMPLEMENT_DYNCREATE(NoteDoc, CDocument)

class NoteView : public CView {
    DECLARE_DYNCREATE(NoteView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override {
        // Counted apart from OnUpdate, because the base call below leads to an ordinary update
        // too.
        ++initialUpdates;
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override {
        lastHint = hint;
        CView::OnUpdate(sender, hint, object);
    }
    int initialUpdates = 0;
    // Starts at a value that no test sends. The initial update already replaces it with 0.
    LPARAM lastHint = -1;
};
IMPLEMENT_DYNCREATE(NoteView, CView)

class NoteFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(NoteFrame)
};
IMPLEMENT_DYNCREATE(NoteFrame, CMDIChildWnd)

class Documents : public AppFixture {
protected:
    void SetUp() override {
        // The base fixture comes first, because the template is handed to the application it sets
        // up.
        AppFixture::SetUp();
        g_liveDocs = 0;
        docTemplate = new CMultiDocTemplate(200, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(NoteFrame),
                                            RUNTIME_CLASS(NoteView));
        app->AddDocTemplate(docTemplate);
    }

    // A file holding `text` as the document stores it.
    std::string makeFile(const char* name, const char* text) {
        std::string path = (orvtest::tempDir() / name).string();
        NoteDoc doc;
        // The document lives on the stack, so the framework must not delete it when it is closed.
        doc.m_bAutoDelete = FALSE;
        doc.m_text = text;
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        return path;
    }

    // The text a stored file holds, read by a document of its own.
    static CString storedText(const std::string& path) {
        // A separate document reads the file, so the result shows what is on disk and not what the
        // open document holds in memory.
        NoteDoc reader;
        reader.m_bAutoDelete = FALSE;
        EXPECT_TRUE(reader.OnOpenDocument(path.c_str()));
        return reader.m_text;
    }

    static NoteView* firstView(CDocument* doc) {
        POSITION pos = doc->GetFirstViewPosition();
        // GetNextView also moves the position on. The cast holds because the template of this
        // fixture creates only NoteView, and a document without views gives null.
        return pos ? static_cast<NoteView*>(doc->GetNextView(pos)) : nullptr;
    }

    int childCount() const {
        int n = 0;
        // Child frames are children of the MDI client window, not of the main frame, so the walk
        // starts at the client's topmost child and follows the siblings down.
        for (HWND w = ::GetTopWindow(mainFrame->m_hWndMDIClient); w; w = ::GetNextWindow(w, GW_HWNDNEXT)) ++n;
        return n;
    }

    CMultiDocTemplate* docTemplate = nullptr;
};

TEST_F(Documents, ThreeDocumentsOpenInChildFramesWithViews) {
    const char* texts[] = {"first", "second", "third"};
    std::vector<NoteDoc*> docs;
    for (int i = 0; i < 3; ++i) {
        std::string path = makeFile(("note" + std::to_string(i) + ".not").c_str(), texts[i]);
        auto* doc = static_cast<NoteDoc*>(app->OpenDocumentFile(path.c_str()));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->m_text, texts[i]);
        EXPECT_EQ(doc->GetPathName(), path.c_str());
        EXPECT_EQ(doc->GetTitle(), ("note" + std::to_string(i) + ".not").c_str());
        // Loading sets the text through Serialize and must not leave the document marked as
        // changed.
        EXPECT_FALSE(doc->IsModified());
        docs.push_back(doc);
    }
    EXPECT_EQ(childCount(), 3);
    EXPECT_EQ(app->GetOpenDocumentCount(), 3);
    for (NoteDoc* doc : docs) {
        NoteView* view = firstView(doc);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetDocument(), doc);
        // One initial update per view: a second would mean that opening had initialised the view
        // twice.
        EXPECT_EQ(view->initialUpdates, 1);
        CFrameWnd* frame = view->GetParentFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(NoteFrame)));
        EXPECT_EQ(frame->GetActiveView(), view);
        EXPECT_EQ(frame->GetActiveDocument(), doc);
        EXPECT_EQ(::GetParent(frame->m_hWnd), mainFrame->m_hWndMDIClient);
    }
    // The last opened is active; opening it again only activates it.
    EXPECT_EQ(mainFrame->MDIGetActive()->GetActiveDocument(), docs[2]);
    // The same pointer comes back and the count stays at three, so the path was matched with the
    // open document instead of being loaded again.
    EXPECT_EQ(app->OpenDocumentFile(docs[0]->GetPathName()), docs[0]);
    EXPECT_EQ(childCount(), 3);
    // Hints reach every view but the sender's.
    docs[1]->UpdateAllViews(nullptr, 4);
    // With a null sender no view is left out, so the document's only view must have received the
    // 4.
    EXPECT_EQ(firstView(docs[1])->lastHint, 4);
}

TEST_F(Documents, SavingWritesThroughSerialize) {
    std::string path = makeFile("a.not", "old");
    auto* doc = static_cast<NoteDoc*>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    doc->m_text = "new text";
    // The text was changed directly, which the document cannot notice, so the flag has to be set
    // by hand.
    doc->SetModifiedFlag();
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(storedText(path), "new text");

    // An untitled document asks for a name; the answer becomes its path.
    app->OnFileNew();
    CDocument* untitled = mainFrame->MDIGetActive()->GetActiveDocument();
    ASSERT_NE(untitled, nullptr);
    EXPECT_TRUE(untitled->GetPathName().IsEmpty());
    EXPECT_FALSE(untitled->DoFileSave());  // prompt cancelled
    std::string target = (orvtest::tempDir() / "b.not").string();
    // The fixture's file prompt gives this text as its answer, so the second save gets a name
    // where the first one got none.
    app->m_promptAnswer = target.c_str();
    EXPECT_TRUE(untitled->DoFileSave());
    EXPECT_EQ(untitled->GetPathName(), target.c_str());
    // The title follows from the new path: only the file name is kept.
    EXPECT_EQ(untitled->GetTitle(), "b.not");
}

TEST_F(Documents, ClosingAModifiedDocumentAsksToSave) {
    std::string path = makeFile("c.not", "kept");
    auto* doc = static_cast<NoteDoc*>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    // Fetched while the document has a view. The same frame receives both close messages, since
    // the cancelled one leaves it in place.
    CFrameWnd* frame = firstView(doc)->GetParentFrame();
    doc->m_text = "changed";
    doc->SetModifiedFlag();

    // Cancel: nothing closes.
    answers = {IDCANCEL};
    frame->SendMessage(WM_CLOSE);
    // Fatal, so that boxes[0] is not read when no question was asked.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Save changes to c.not?");
    EXPECT_EQ(g_liveDocs, 1);
    EXPECT_EQ(childCount(), 1);

    // Yes: saved, then closed with its frame.
    answers = {IDYES};
    frame->SendMessage(WM_CLOSE);
    // The document is deleted by now and doc is dangling until it is assigned again below.
    EXPECT_EQ(g_liveDocs, 0);
    EXPECT_EQ(childCount(), 0);
    EXPECT_EQ(storedText(path), "changed");

    // No: closed, file unchanged.
    doc = static_cast<NoteDoc*>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    doc->m_text = "discarded";
    doc->SetModifiedFlag();
    answers = {IDNO};
    firstView(doc)->GetParentFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_liveDocs, 0);
    // The file still holds what the Yes answer wrote, so "discarded" never reached it.
    EXPECT_EQ(storedText(path), "changed");
}

TEST_F(Documents, ClosingTheLastViewClosesTheDocument) {
    app->OnFileNew();
    CDocument* doc = mainFrame->MDIGetActive()->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Untitled1");  // no type string: the default name
    // A second window on the same document: closing one keeps the document.
    mainFrame->SendMessage(WM_COMMAND, ID_WINDOW_NEW, 0);
    // The new window has its own frame and view, but it shares the document: two children, still
    // one live document.
    EXPECT_EQ(childCount(), 2);
    CView* first = firstView(doc);
    // This view dies with its frame, so first must not be used afterwards. The remaining one is
    // looked up again through the document.
    first->GetParentFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_liveDocs, 1);
    EXPECT_EQ(childCount(), 1);
    // Destroying the remaining view alone closes the document; its empty
    // frame closes without asking.
    CFrameWnd* frame = firstView(doc)->GetParentFrame();
    // The frame was fetched beforehand, because this call deletes the document together with its
    // last view and doc is no longer usable after it.
    firstView(doc)->DestroyWindow();
    EXPECT_EQ(g_liveDocs, 0);
    // The frame must forget the destroyed view, or the close below would go through a dangling
    // pointer.
    EXPECT_EQ(frame->GetActiveView(), nullptr);
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(childCount(), 0);
}

TEST_F(Documents, MainFrameCloseAsksForEveryModifiedDocument) {
    app->OnFileNew();
    app->OnFileNew();
    POSITION pos = docTemplate->GetFirstDocPosition();
    // GetNextDoc returns the current document and moves the position on, so the two calls mark two
    // different documents.
    docTemplate->GetNextDoc(pos)->SetModifiedFlag();
    docTemplate->GetNextDoc(pos)->SetModifiedFlag();
    // One answer for each question. A cancel in either place would have kept the main frame open.
    answers = {IDNO, IDNO};
    mainFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(g_liveDocs, 0);
    EXPECT_EQ(app->m_pMainWnd, nullptr);  // the main frame is gone too
}

TEST(RuntimeClasses, NamesAndKindsAsDeclared) {
    struct Case {
        // Each row gives a class, its registered name and its direct base. Only the immediate
        // parent is compared, so the rows together confirm the chain, for example CFormView to
        // CScrollView to CView to CWnd.
        const CRuntimeClass* cls;
        const char* name;
        const CRuntimeClass* base;
    } cases[] = {
        {RUNTIME_CLASS(CCmdTarget), "CCmdTarget", RUNTIME_CLASS(CObject)},
        {RUNTIME_CLASS(CWnd), "CWnd", RUNTIME_CLASS(CCmdTarget)},
        {RUNTIME_CLASS(CFrameWnd), "CFrameWnd", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CMDIFrameWnd), "CMDIFrameWnd", RUNTIME_CLASS(CFrameWnd)},
        {RUNTIME_CLASS(CMDIChildWnd), "CMDIChildWnd", RUNTIME_CLASS(CFrameWnd)},
        {RUNTIME_CLASS(CView), "CView", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CScrollView), "CScrollView", RUNTIME_CLASS(CView)},
        {RUNTIME_CLASS(CFormView), "CFormView", RUNTIME_CLASS(CScrollView)},
        {RUNTIME_CLASS(CDocument), "CDocument", RUNTIME_CLASS(CCmdTarget)},
        {RUNTIME_CLASS(CMultiDocTemplate), "CMultiDocTemplate", RUNTIME_CLASS(CDocTemplate)},
        {RUNTIME_CLASS(CWinApp), "CWinApp", RUNTIME_CLASS(CWinThread)},
        {RUNTIME_CLASS(NoteDoc), "NoteDoc", RUNTIME_CLASS(CDocument)},
        {RUNTIME_CLASS(NoteFrame), "NoteFrame", RUNTIME_CLASS(CMDIChildWnd)},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.cls->m_lpszClassName, c.name);
        EXPECT_EQ(c.cls->m_pBaseClass, c.base) << c.name;
        // The lookup by name must return the very same record, since classes are compared by
        // address.
        EXPECT_EQ(CRuntimeClass::FromName(c.name), c.cls);
    }
    // Creates the object from its runtime class alone. No window exists yet, only the C++ object.
    CObject* frame = RUNTIME_CLASS(NoteFrame)->CreateObject();
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->GetRuntimeClass()->m_lpszClassName, "NoteFrame");
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)));
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(frame->IsKindOf(RUNTIME_CLASS(CView)));
    // CMDIFrameWnd is another branch under CFrameWnd, so a shared base must not count as kinship.
    EXPECT_FALSE(frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)));
    // Deleted by hand because the frame never had a window, whose destruction would otherwise have
    // deleted it.
    delete frame;
    EXPECT_EQ(RUNTIME_CLASS(CView)->CreateObject(), nullptr);  // abstract: no dynamic creation
}

// A child frame that chooses its own place before it is created.
class PlacedFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(PlacedFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        // Noted before the values are overwritten: the default rectangle must arrive here as
        // CW_USEDEFAULT in both coordinates.
        seenDefault = cs.x == CW_USEDEFAULT && cs.y == CW_USEDEFAULT;
        cs.x = 30;
        cs.y = 40;
        cs.cx = 200;
        cs.cy = 100;
        // The base gets the changed structure, so it can still make its own adjustments before the
        // window is created.
        return CMDIChildWnd::PreCreateWindow(cs);
    }
    bool seenDefault = false;
};
IMPLEMENT_DYNCREATE(PlacedFrame, CMDIChildWnd)

TEST_F(AppFixture, ChildFrameTakesThePlaceItsPreCreateWindowChose) {
    // Not deleted in the test, because the frame owns itself and goes when its window is
    // destroyed.
    auto* frame = new PlacedFrame;
    ASSERT_TRUE(frame->Create(nullptr, "placed", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                              mainFrame));
    EXPECT_TRUE(frame->seenDefault);
    // The window rectangle comes in screen coordinates and is mapped to the MDI client, the parent
    // that x and y refer to. Left 30 and width 200 therefore mean a right edge of 230.
    RECT rect;
    ::GetWindowRect(frame->m_hWnd, &rect);
    ::MapWindowPoints(nullptr, mainFrame->m_hWndMDIClient, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 100);
}

}  // namespace

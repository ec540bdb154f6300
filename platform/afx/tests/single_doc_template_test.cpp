// One document at a time: the template's only document, frame and view are
// made once and reused by every "new" and "open", after the "save changes"
// prompt (answered by script) for a modified document.
#include <orvtest/orvtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "afx/doctemplate.h"
#include "afx/document.h"
#include "afx/view.h"
#include "app_fixture.h"

namespace {

int g_docsMade = 0;

class CountDoc : public CDocument {
    DECLARE_DYNCREATE(CountDoc)
public:
    CountDoc() { ++g_docsMade; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_count << m_label;
        else
            ar >> m_count >> m_label;
    }
    void DeleteContents() override {
        m_count = 0;
        m_label.Empty();
    }
    LONG m_count = 0;
    CString m_label;
};
IMPLEMENT_DYNCREATE(CountDoc, CDocument)

class CountView : public CView {
    DECLARE_DYNCREATE(CountView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override {
        ++initialUpdates;
        CView::OnInitialUpdate();
    }
    int initialUpdates = 0;
};
IMPLEMENT_DYNCREATE(CountView, CView)

class SingleDocument : public AppFixture {
protected:
    SingleDocument() : AppFixture(false) {}
    void SetUp() override {
        AppFixture::SetUp();
        g_docsMade = 0;
        app->AddDocTemplate(
            new CSingleDocTemplate(400, RUNTIME_CLASS(CountDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CountView)));
        app->OnFileNew();
        frame = static_cast<CFrameWnd*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        doc = static_cast<CountDoc*>(frame->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        view = static_cast<CountView*>(frame->GetActiveView());
    }

    // A file as the document stores it.
    std::string makeFile(const char* name, int count, const char* label) {
        std::string path = (orvtest::tempDir() / name).string();
        CountDoc writer;
        writer.m_bAutoDelete = FALSE;
        writer.m_count = count;
        writer.m_label = label;
        EXPECT_TRUE(writer.OnSaveDocument(path.c_str()));
        return path;
    }
    CString frameTitle() const {
        CString title;
        frame->GetWindowText(title);
        return title;
    }
    void modify(int count) {
        doc->m_count = count;
        doc->SetModifiedFlag();
    }

    CFrameWnd* frame = nullptr;
    CountDoc* doc = nullptr;
    CountView* view = nullptr;
};

TEST_F(SingleDocument, FirstNewMakesTheMainFrame) {
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(view->initialUpdates, 1);
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_EQ(frameTitle(), "Untitled");
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);
}

TEST_F(SingleDocument, NewAndOpenReuseTheOneDocument) {
    std::string path = makeFile("first.cnt", 42, "forty-two");
    int docsMade = g_docsMade;
    EXPECT_EQ(app->OpenDocumentFile(path.c_str()), doc);
    EXPECT_EQ(doc->m_count, 42);
    EXPECT_EQ(doc->m_label, "forty-two");
    EXPECT_EQ(doc->GetPathName(), path.c_str());
    EXPECT_EQ(frameTitle(), "first.cnt");
    app->OnFileNew();
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(doc->m_count, 0);
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(frameTitle(), "Untitled");
    // One document, frame and view all along, each "new" and "open"
    // updating the view again.
    EXPECT_EQ(g_docsMade, docsMade);
    EXPECT_EQ(app->m_pMainWnd, frame);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(view->initialUpdates, 3);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SingleDocument, ModifiedDocumentAsksBeforeItIsReused) {
    std::string path = makeFile("kept.cnt", 5, "five");
    ASSERT_EQ(app->OpenDocumentFile(path.c_str()), doc);
    struct Case {
        int answer;
        bool replaced;    // the new document took the old one's place
        int storedCount;  // what the file holds afterwards
    } cases[] = {
        {IDCANCEL, false, 5},
        {IDNO, true, 5},
        {IDYES, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_EQ(app->OpenDocumentFile(path.c_str()), doc);
        modify(9);
        boxes.clear();
        answers = {c.answer};
        app->OnFileNew();
        EXPECT_EQ(boxes, std::vector<std::string>{"Save changes to kept.cnt?"});
        EXPECT_EQ(frame->GetActiveDocument(), doc);
        EXPECT_EQ(doc->GetPathName().IsEmpty(), c.replaced);
        EXPECT_EQ(doc->IsModified(), !c.replaced);
        EXPECT_EQ(doc->m_count, c.replaced ? 0 : 9);
        CountDoc reader;
        reader.m_bAutoDelete = FALSE;
        ASSERT_TRUE(reader.OnOpenDocument(path.c_str()));
        EXPECT_EQ(reader.m_count, c.storedCount);
        doc->SetModifiedFlag(FALSE);
    }
}

TEST_F(SingleDocument, FailedOpenNeverLeavesTheOldNameOnOtherContents) {
    std::string path = makeFile("good.cnt", 5, "five");
    ASSERT_EQ(app->OpenDocumentFile(path.c_str()), doc);
    modify(6);

    // A file that cannot be opened: the document is untouched.
    answers = {IDNO, IDOK};  // don't save; the error
    std::string missing = (orvtest::tempDir() / "missing.cnt").string();
    EXPECT_EQ(app->OpenDocumentFile(missing.c_str()), nullptr);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(doc->GetPathName(), path.c_str());
    EXPECT_EQ(doc->m_count, 6);
    EXPECT_TRUE(doc->IsModified());

    // A file that breaks off while loading has already replaced the
    // contents: what is left is a new, untitled document, which cannot be
    // saved over the old file unasked.
    std::string broken = (orvtest::tempDir() / "broken.cnt").string();
    std::ofstream(broken, std::ios::binary) << "ab";
    answers = {IDNO, IDOK};
    EXPECT_EQ(app->OpenDocumentFile(broken.c_str()), nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frameTitle(), "Untitled");
    EXPECT_FALSE(doc->DoFileSave());  // asks for a name: none given
    CountDoc reader;
    reader.m_bAutoDelete = FALSE;
    ASSERT_TRUE(reader.OnOpenDocument(path.c_str()));
    EXPECT_EQ(reader.m_count, 5);
}

}  // namespace

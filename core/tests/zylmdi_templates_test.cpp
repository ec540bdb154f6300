// Document templates of the modules: no menus of their own, and the
// template that keeps its type to one document in a slot of its owner.
#include <string>

#include <orvtest/orvtest.h>

#include "fixture_documents.h"

using namespace docfix;

namespace {

// Opens files through a template that allows its type one document, tracked by a pointer in the
// fixture. While the slot names a document, the next open loads into that document and its window;
// once the slot is null, a new document is made. An open that is declined or fails must leave the
// old text, path and changed mark as they were.
class OneDocumentTemplate : public DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        // The template is given the address of the slot, not its value, so it sees later changes
        // to it.
        single = new CSnglDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CDgmDoc), RUNTIME_CLASS(TestView),
                                      &slot);
        app->AddDocTemplate(single);
    }

    // Returns null when the open was declined or failed. Otherwise it tells the document where the
    // slot is; closing the document then leaves the slot null.
    TestDoc* openInSlot(const std::string& name, const std::string& text) {
        auto* doc = static_cast<TestDoc*>(single->OpenDocumentFile(makeFile(name, text).c_str()));
        if (doc) doc->m_ppSlot = &slot;
        return doc;
    }

    int diagramWindows() { return docGetCount(DOCTYPE_DIAGRAM, FALSE); }

    CDocument* slot = nullptr;
    CSnglDocTemplate* single = nullptr;
};

TEST_F(OneDocumentTemplate, TemplatesBringNoMenuOrAccelerators) {
    for (CMultiDocTemplate* t : {static_cast<CMultiDocTemplate*>(textTemplate), static_cast<CMultiDocTemplate*>(single)}) {
        EXPECT_EQ(t->m_hMenuShared, nullptr);
        EXPECT_EQ(t->m_hAccelTable, nullptr);
        // LoadTemplate() is where MFC loads a template's shared menu and accelerators, so both are
        // checked again after it.
        t->LoadTemplate();
        EXPECT_EQ(t->m_hMenuShared, nullptr);
        EXPECT_EQ(t->m_hAccelTable, nullptr);
    }
    EXPECT_STREQ(single->GetRuntimeClass()->m_lpszClassName, "CSnglDocTemplate");
    EXPECT_STREQ(textTemplate->GetRuntimeClass()->m_lpszClassName, "CZylDocTemplate");
}

TEST_F(OneDocumentTemplate, SecondFileReplacesTheContentsOfTheOneDocument) {
    TestDoc* doc = openInSlot("first.tdoc", "one");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(slot, doc);
    HWND window = docGetActive(nullptr);
    EXPECT_EQ(docGetType(window), DOCTYPE_DIAGRAM);

    // The same pointer as before: the document is reused, not replaced by a new object.
    EXPECT_EQ(openInSlot("second.tdoc", "two"), doc);
    EXPECT_EQ(doc->m_text, "two");
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), (orvtest::tempDir() / "second.tdoc").string());
    EXPECT_EQ(diagramWindows(), 1);
    EXPECT_EQ(docGetActive(nullptr), window);

    // A new, empty document in the same window.
    EXPECT_EQ(single->OpenDocumentFile(nullptr, FALSE), doc);
    EXPECT_TRUE(doc->m_text.empty());
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_TRUE(doc->m_bEmbedded);
    EXPECT_EQ(diagramWindows(), 1);
}

TEST_F(OneDocumentTemplate, DeclinedSaveKeepsTheOldDocument) {
    TestDoc* doc = openInSlot("first.tdoc", "one");
    ASSERT_NE(doc, nullptr);
    doc->m_text = "edited";
    doc->SetModifiedFlag(TRUE);
    // Cancelling the question about the edit stops the whole open, before second.tdoc replaces
    // anything.
    answers = {IDCANCEL};
    EXPECT_EQ(openInSlot("second.tdoc", "two"), nullptr);
    EXPECT_EQ(slot, doc);
    EXPECT_EQ(doc->m_text, "edited");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), (orvtest::tempDir() / "first.tdoc").string());
}

TEST_F(OneDocumentTemplate, FileThatCannotBeOpenedLeavesTheDocumentAsItWas) {
    TestDoc* doc = openInSlot("first.tdoc", "one");
    ASSERT_NE(doc, nullptr);
    doc->m_text = "edited";
    doc->SetModifiedFlag(TRUE);
    // No would let the edit go, yet the failed open must still bring it back together with its
    // mark.
    answers = {IDNO};  // do not save the edit, but the open fails
    std::string missing = (orvtest::tempDir() / "missing.tdoc").string();
    EXPECT_EQ(single->OpenDocumentFile(missing.c_str()), nullptr);
    EXPECT_EQ(doc->m_text, "edited");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(diagramWindows(), 1);
}

TEST_F(OneDocumentTemplate, SlotClearedByItsOwnerMakesRoomForANewDocument) {
    TestDoc* doc = openInSlot("first.tdoc", "one");
    ASSERT_NE(doc, nullptr);
    // Closing empties the slot, so the next open has to build a new document and window.
    EXPECT_EQ(docClose(docGetActive(nullptr), FALSE, 0, 0), 1u);
    EXPECT_EQ(slot, nullptr);
    TestDoc* again = openInSlot("second.tdoc", "two");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(slot, again);
    EXPECT_EQ(diagramWindows(), 1);

    // Without a slot the template has nowhere to track its document and opens nothing.
    CSnglDocTemplate noSlot(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CDgmDoc), RUNTIME_CLASS(TestView), nullptr);
    EXPECT_EQ(noSlot.OpenDocumentFile(nullptr), nullptr);
}

}  // namespace

// Saving and closing documents one at a time and all at once, with the
// questions answered by script.
#include <algorithm>
#include <filesystem>
#include <string>

#include <afx/recentfiles.h>
#include <orvtest/orvtest.h>

#include "fixture_documents.h"

using namespace docfix;

namespace {

// Runs the save and close calls against five open windows: a viewport holding three images, and
// one text, diagram, spectrum and framework child, each with a file whose content starts with
// "old". Images are numbered from 1, so 2 is nuclei and 3 is membrane, the two that start out
// modified. Scripted replies go into `answers` or `answerByText` for questions and into
// `m_promptAnswers` for file names; `boxes` and `events()` then show what was asked and done.
class DocumentSaving : public DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        viewport = openViewport({"cells", "nuclei", "membrane"}, {"nuclei", "membrane"});
        text = open(textTemplate, "notes.tdoc", "old notes");
        diagram = open(diagramTemplate, "curve.tdoc", "old curve");
        spectrum = open(spectrumTemplate, "peaks.tdoc", "old peaks");
        plain = open(plainTemplate, "plain.tdoc", "old plain");
    }

    // Brings the windows to the top in reverse, so the walk meets them in this order.
    void walkInOrder(const std::vector<HWND>& order) {
        // For {plain, text} this activates text and then plain, which leaves plain on top and so
        // first in the walk.
        for (auto it = order.rbegin(); it != order.rend(); ++it) docSetActive(*it, 0);
    }

    // The first table entry whose name occurs in the question decides. An unexpected question
    // fails the test without ending it, so a reply is still needed, and IDCANCEL stops the walk.
    static int answerFor(const std::string& text, const std::vector<std::pair<std::string, int>>& table) {
        for (const auto& [name, answer] : table)
            if (text.find(name) != std::string::npos) return answer;
        ADD_FAILURE() << "no answer for " << text;
        return IDCANCEL;
    }

    // Changes only the document in memory. The file keeps its "old" content until a save, which is
    // how the tests tell saved changes from dropped ones. The cast is unchecked, so pass only
    // windows whose document is a TestDoc.
    void modify(HWND window, const char* newText) {
        auto* doc = static_cast<TestDoc*>(documentOf(window));
        doc->m_text = newText;
        doc->SetModifiedFlag(TRUE);
    }

    HWND viewport, text, diagram, spectrum, plain;
};

TEST_F(DocumentSaving, SaveOneDocumentOfEachKind) {
    modify(text, "new notes");
    // The result is 1 for saved, 2 for cancelled and 0 when there was nothing to save.
    EXPECT_EQ(docSave(text, FALSE, 0), 1u);
    EXPECT_EQ(fileText(inTemp("notes.tdoc")), "new notes");
    EXPECT_FALSE(docIsModified(text, 0));

    // A framework child is saved through its document as well.
    modify(plain, "new plain");
    EXPECT_EQ(docSave(plain, FALSE, 0), 1u);
    EXPECT_EQ(fileText(inTemp("plain.tdoc")), "new plain");

    // "Save as" asks for the name; a cancelled prompt saves nothing.
    app->m_promptAnswers = {inTemp("renamed.tdoc"), ""};
    EXPECT_EQ(docSave(diagram, TRUE, 0), 1u);
    // The diagram was never modified, so the new file receives the content that was loaded.
    EXPECT_EQ(fileText(inTemp("renamed.tdoc")), "old curve");
    char path[260];
    ASSERT_TRUE(docGetPathName(diagram, path, sizeof path, 0));
    EXPECT_EQ(std::string(path), inTemp("renamed.tdoc"));
    // Takes the second scripted reply, the cancelled prompt. The result is 2, distinct from the 0
    // of a window without a document.
    EXPECT_EQ(docSave(diagram, TRUE, 0), 2u);

    // An image of the viewport window, by its sub-document.
    app->m_promptAnswers = {inTemp("nuclei.tif")};
    // Only the image named by the last argument is saved: 2 loses its modified flag while 3 keeps
    // it.
    EXPECT_EQ(docSave(viewport, FALSE, 2), 1u);
    EXPECT_EQ(fileText(inTemp("nuclei.tif")), "image nuclei");
    EXPECT_FALSE(docIsModified(viewport, 2));
    EXPECT_TRUE(docIsModified(viewport, 3));

    // A window without a document has nothing to save.
    EXPECT_EQ(docSave(openLoose("loose"), FALSE, 0), 0u);
    EXPECT_EQ(docSave(reinterpret_cast<HWND>(0x1234), FALSE, 0), 0u);
}

TEST_F(DocumentSaving, NullWindowMeansTheActiveDocumentAndItsSubDocument) {
    // Image 3 is made current so that the calls with a null window and sub-document 0 have to
    // resolve to membrane and not to the first image.
    ASSERT_TRUE(docSetActive(viewport, 3));
    app->m_promptAnswers = {inTemp("membrane.tif")};
    EXPECT_EQ(docSave(nullptr, FALSE, 0), 1u);
    EXPECT_EQ(events().back(), "save membrane");
    EXPECT_TRUE(docIsModified(viewport, 2));

    // The save above cleared the flag of image 3. Setting it again through the null window shows
    // that this call resolves to the same image.
    docSetModifiedFlag(nullptr, TRUE, 0);
    EXPECT_TRUE(docIsModified(viewport, 3));
    char title[64];
    ASSERT_TRUE(docGetTitle(nullptr, title, sizeof title, 0));
    EXPECT_EQ(std::string(title), "membrane");
}

TEST_F(DocumentSaving, AskToSaveAnswersWhetherClosingMayGoOn) {
    // IDYES has to come last: it writes the file and clears the flag, and the check after the loop
    // relies on an unmodified document. IDNO lets closing go on but leaves the file as it was.
    struct Case {
        int answer;
        BOOL mayClose;
        const char* fileAfter;
    } cases[] = {{IDNO, TRUE, "old notes"}, {IDCANCEL, FALSE, "old notes"}, {IDYES, TRUE, "new notes"}};
    for (const Case& c : cases) {
        modify(text, "new notes");
        answers = {c.answer};
        EXPECT_EQ(docSaveModified(text, 0), c.mayClose) << c.answer;
        EXPECT_EQ(fileText(inTemp("notes.tdoc")), c.fileAfter);
    }
    // Nothing modified, nothing asked; no window, nothing to keep.
    EXPECT_TRUE(docSaveModified(text, 0));
    EXPECT_TRUE(docSaveModified(reinterpret_cast<HWND>(0x1234), 0));
    modify(plain, "new plain");
    answers = {IDCANCEL};
    EXPECT_FALSE(docSaveModified(plain, 0));
    EXPECT_EQ(boxes.back(), "Save changes to plain.tdoc?");
}

TEST_F(DocumentSaving, SaveAllOfTheViewportTypeSavesOnlyViewportWindows) {
    modify(text, "new notes");
    app->m_promptAnswers = {inTemp("cells.tif"), inTemp("nuclei.tif"), inTemp("membrane.tif")};
    // Without DOCSAVE_ASK no question comes first, and cells is saved too although it is not
    // modified. Each image brings up its own file name prompt.
    EXPECT_EQ(docSaveAll(DOCTYPE_VIEWPORT, 0), 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"prompt", "save cells", "prompt", "save nuclei", "prompt",
                                                    "save membrane"}));
    EXPECT_EQ(fileText(inTemp("notes.tdoc")), "old notes");
    EXPECT_TRUE(docIsModified(text, 0));
}

TEST_F(DocumentSaving, SaveAllAskingPassesOverViewportAndSpectrumWindows) {
    modify(text, "new notes");
    modify(spectrum, "new peaks");
    modify(plain, "new plain");
    // The replies are chosen by name because this test does not fix the order in which the windows
    // are visited.
    answerByText = [](const std::string& box) { return answerFor(box, {{"notes", IDYES}, {"plain", IDNO}}); };
    // The result 1 means that the walk reached its end; the "no" given for plain does not count as
    // a cancel.
    EXPECT_EQ(docSaveAll(DOCTYPE_ANY, DOCSAVE_ASK), 1);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(fileText(inTemp("notes.tdoc")), "new notes");
    EXPECT_EQ(fileText(inTemp("plain.tdoc")), "old plain");
    EXPECT_EQ(fileText(inTemp("peaks.tdoc")), "old peaks");
    EXPECT_TRUE(docIsModified(viewport, 2)) << "images are not asked for";
}

TEST_F(DocumentSaving, SaveAllStopsAtACancelledQuestion) {
    modify(text, "new notes");
    modify(diagram, "new curve");
    modify(plain, "new plain");
    answers = {IDCANCEL};
    // Three documents are modified but a single reply is scripted. Whichever is visited first
    // takes it, and the result 2 reports the cancel.
    EXPECT_EQ(docSaveAll(DOCTYPE_ANY, DOCSAVE_ASK), 2);
    EXPECT_EQ(boxes.size(), 1u) << "the walk stops at the first cancel";
}

TEST_F(DocumentSaving, SaveAllWithTheSpectrumOptionAsksForImagesToo) {
    modify(spectrum, "new peaks");
    answerByText = [](const std::string& box) {
        return answerFor(box, {{"nuclei", IDNO}, {"membrane", IDNO}, {"peaks", IDYES}});
    };
    EXPECT_EQ(docSaveAll(DOCTYPE_ANY, DOCSAVE_ASK | DOCSAVE_VIEWPORTS | DOCSAVE_SPECTRA), 1);
    // Two modified images and the spectrum make three questions; cells is unmodified and raises
    // none.
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(fileText(inTemp("peaks.tdoc")), "new peaks");
}

TEST_F(DocumentSaving, SaveAllStopsWhenADocumentIsNotSaved) {
    app->m_promptAnswers = {inTemp("cells.tif"), ""};
    EXPECT_EQ(docSaveAll(DOCTYPE_VIEWPORT, 0), 2);
    // Cells is saved, the prompt for nuclei is cancelled, and membrane is never reached, so the
    // list ends with the second prompt.
    EXPECT_EQ(events(), (std::vector<std::string>{"prompt", "save cells", "prompt"}));
}

TEST_F(DocumentSaving, CloseOneDocument) {
    modify(text, "new notes");
    answers = {IDCANCEL};
    EXPECT_EQ(docClose(text, TRUE, 0, 0), 2u);
    EXPECT_TRUE(::IsWindow(text));
    answers = {IDNO};
    EXPECT_EQ(docClose(text, TRUE, 0, 0), 1u);
    EXPECT_FALSE(::IsWindow(text));
    EXPECT_EQ(fileText(inTemp("notes.tdoc")), "old notes");

    // Without asking: the changes go.
    modify(diagram, "new curve");
    EXPECT_EQ(docClose(diagram, FALSE, 0, 0), 1u);
    EXPECT_FALSE(::IsWindow(diagram));

    // A framework child gets WM_CLOSE, which asks through its document.
    modify(plain, "new plain");
    answers = {IDCANCEL, IDYES};
    // The framework child asks although the second argument is FALSE. The two replies are used up
    // one per call: the cancel keeps the window, the yes saves and closes it.
    EXPECT_EQ(docClose(plain, FALSE, 0, 0), 2u);
    EXPECT_TRUE(::IsWindow(plain));
    EXPECT_EQ(docClose(plain, FALSE, 0, 0), 1u);
    EXPECT_EQ(fileText(inTemp("plain.tdoc")), "new plain");

    // One image of the viewport window; the last one takes the window.
    answers = {IDNO};
    // Image 2 is modified and takes the only reply. Image 3 is modified too but is closed without
    // asking, and image 1 has no changes to ask about. The numbers do not move up when an image
    // goes: membrane is still 3 after 2 is closed.
    EXPECT_EQ(docClose(viewport, TRUE, 0, 2), 1u);
    EXPECT_EQ(docClose(viewport, FALSE, 0, 3), 1u);
    EXPECT_TRUE(::IsWindow(viewport));
    EXPECT_EQ(docClose(viewport, TRUE, 0, 1), 1u);
    EXPECT_FALSE(::IsWindow(viewport));
    EXPECT_EQ(docClose(viewport, TRUE, 0, 1), 0u);
}

TEST_F(DocumentSaving, DestroyAsksNothingAndRemembersThePath) {
    // Creates the recent file list that is read below, so it has to run before the window is
    // destroyed.
    app->LoadStdProfileSettings(4);
    docSetActive(text, 0);
    modify(text, "new notes");
    EXPECT_TRUE(docDestroy(text));
    EXPECT_FALSE(::IsWindow(text));
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(app->m_pRecentFileList, nullptr);
    EXPECT_EQ(std::string((*app->m_pRecentFileList)[0].GetString()), inTemp("notes.tdoc"));
    EXPECT_NE(docGetActive(nullptr), nullptr) << "another window became active";
    EXPECT_FALSE(docDestroy(text));
}

TEST_F(DocumentSaving, CloseAllAsksForEachModifiedDocumentAndStopsAtCancel) {
    // Spectrum stands before text, so it is still open because it was passed over and not because
    // of the cancel at text.
    walkInOrder({plain, diagram, spectrum, text, viewport});
    modify(diagram, "new curve");
    modify(text, "new notes");
    answers = {IDNO, IDCANCEL};
    EXPECT_EQ(docCloseAll(DOCTYPE_ANY, 0), 2u);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Save changes to curve.tdoc?", "Save changes to notes.tdoc?"}));
    EXPECT_FALSE(::IsWindow(plain)) << "unmodified: closed without a question";
    EXPECT_FALSE(::IsWindow(diagram));
    EXPECT_TRUE(::IsWindow(text));
    EXPECT_TRUE(::IsWindow(viewport)) << "viewport windows are not included";
    EXPECT_TRUE(::IsWindow(spectrum)) << "spectrum windows are not included";
}

TEST_F(DocumentSaving, CloseAllWithShiftClosesTheRestWithoutAsking) {
    // The framework child asks whatever the options say; Shift is held from
    // its question on.
    walkInOrder({plain, text, diagram, spectrum, viewport});
    modify(text, "new notes");
    modify(diagram, "new curve");
    modify(plain, "new plain");
    modify(spectrum, "new peaks");
    answers = {IDNO};
    onBox = [] { winSetKeyDown(VK_SHIFT, true); };
    // Plain is visited first and takes the only reply. Its question presses Shift, so text,
    // diagram, spectrum and the images go without another box.
    EXPECT_EQ(docCloseAll(DOCTYPE_ANY, DOCSAVE_VIEWPORTS | DOCSAVE_SPECTRA), 1u);
    winSetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(childWindows().empty());
    // Searching backwards from position 0 tests for a prefix: "old notes" gives 0, "new notes"
    // gives npos.
    for (const char* name : {"notes.tdoc", "curve.tdoc", "plain.tdoc", "peaks.tdoc"})
        EXPECT_EQ(fileText(inTemp(name)).rfind("old ", 0), 0u) << name << " kept its stored content";
}

TEST_F(DocumentSaving, CloseAllWithoutAskingOfOneType) {
    modify(spectrum, "new peaks");
    // DOCSAVE_ASK works the other way round here than in docSaveAll: with it the modified spectrum
    // closes without a question, while options of 0 ask.
    EXPECT_EQ(docCloseAll(DOCTYPE_SPECTRUM, DOCSAVE_ASK), 1u);
    EXPECT_FALSE(::IsWindow(spectrum));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(childWindows().size(), 4u);
    // All images of the viewport window, one by one.
    EXPECT_EQ(docCloseAll(DOCTYPE_VIEWPORT, DOCSAVE_ASK), 1u);
    EXPECT_FALSE(::IsWindow(viewport));
    EXPECT_EQ(std::count_if(events().begin(), events().end(),
                            [](const std::string& e) { return e.rfind("close ", 0) == 0; }),
              3);
}

TEST_F(DocumentSaving, SaveAllOptionsDefaultToSpectrumWindows) {
    EXPECT_EQ(docGetSaveAllOptions(), DWORD(DOCSAVE_SPECTRA));
}

TEST_F(DocumentSaving, NothingIsSavedOrAskedWhileTheHostForbidsSaving) {
    setHostStates(1, 0);
    modify(text, "new notes");
    modify(plain, "new plain");
    EXPECT_EQ(docSave(text, FALSE, 0), 0u);
    EXPECT_EQ(docSave(viewport, FALSE, 2), 0u);
    EXPECT_TRUE(docSaveModified(text, 0));
    // While saving is forbidden, 1 says only that nothing cancelled the walk, not that anything
    // was written.
    EXPECT_EQ(docSaveAll(DOCTYPE_ANY, DOCSAVE_ASK | DOCSAVE_VIEWPORTS | DOCSAVE_SPECTRA), 1);
    EXPECT_EQ(docSaveAll(DOCTYPE_ANY, DOCSAVE_VIEWPORTS), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(events().empty());
    // Closing cannot ask either: the changes go.
    EXPECT_EQ(docClose(text, TRUE, 0, 0), 1u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(fileText(inTemp("notes.tdoc")), "old notes");
}

}  // namespace

// Finding and classifying document windows: type codes by run-time class,
// the walk over windows and sub-documents, searching and activating.
#include <algorithm>
#include <filesystem>
#include <string>

#include <orvtest/orvtest.h>

#include "fixture_documents.h"

using namespace docfix;

namespace {

// Looks up windows by handle, type, title, path and position among six open windows: a viewport
// with three images, one window for each of four document types, and one without a document. The
// loose window is opened last and is therefore the active one when a test begins. The walk helpers
// turn the docEnum callbacks into lists that can be compared whole.
class DocumentTypes : public DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        viewport = openViewport({"cells", "nuclei", "membrane"}, {"nuclei"});
        text = open(textTemplate, "notes.tdoc");
        diagram = open(diagramTemplate, "curve.tdoc");
        spectrum = open(spectrumTemplate, "peaks.tdoc");
        plain = open(plainTemplate, "plain.tdoc");
        loose = openLoose("loose");
    }

    // Every (window, sub-document) the walk reports.
    struct Visit {
        HWND window;
        DWORD subDoc;
        // Lets whole vectors of visits be compared with EXPECT_EQ, order included.
        bool operator==(const Visit&) const = default;
    };
    // docEnum passes its LPARAM on to the callback, so the address of the caller's vector travels
    // through it. Returning TRUE keeps the walk going.
    static BOOL CALLBACK record(HWND window, DWORD subDoc, LPARAM lParam) {
        reinterpret_cast<std::vector<Visit>*>(lParam)->push_back({window, subDoc});
        return TRUE;
    }
    std::vector<Visit> walk(WORD type, DWORD flags) {
        std::vector<Visit> visits;
        EXPECT_TRUE(docEnum(record, reinterpret_cast<LPARAM>(&visits), type, flags));
        return visits;
    }
    // The windows in the order the walk visits them.
    std::vector<HWND> walkOrder() {
        // With flags of 0 the viewport is reported once, for its current image, so each window
        // appears a single time.
        std::vector<HWND> order;
        for (const Visit& v : walk(DOCTYPE_ANY, 0)) order.push_back(v.window);
        return order;
    }

    HWND viewport, text, diagram, spectrum, plain, loose;
};

TEST_F(DocumentTypes, TypeCodesFollowTheRunTimeClassName) {
    // DOCTYPE_USER and DOCTYPE_NONE differ: a document child without a document still has a type,
    // while the main frame, the MDI client and a view inside a child have none.
    struct Case {
        const char* what;
        HWND window;
        WORD type;
    } cases[] = {
        {"viewport", viewport, DOCTYPE_VIEWPORT},  {"text", text, DOCTYPE_TEXT},
        {"diagram", diagram, DOCTYPE_DIAGRAM},     {"spectrum", spectrum, DOCTYPE_SPECTRUM},
        {"framework child with a template document", plain, DOCTYPE_TEMPLATE},
        {"window without a document", loose, DOCTYPE_USER},
        {"main frame", mainFrame->m_hWnd, DOCTYPE_NONE},
        {"MDI client (no object of its own)", mainFrame->m_hWndMDIClient, DOCTYPE_NONE},
        {"a view", ::GetTopWindow(text), DOCTYPE_NONE},
        {"no window", nullptr, DOCTYPE_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(docGetType(c.window), c.type) << c.what;
    EXPECT_EQ(docGetObjectType(nullptr), DOCTYPE_NONE);
    EXPECT_EQ(docGetObjectType(CWnd::FromHandlePermanent(text)), DOCTYPE_TEXT);
}

TEST_F(DocumentTypes, WindowWithAnOwnerOrAGoneWindowHasNoType) {
    // A known class, but owned (as the icon title of a minimised window is).
    auto* owned = new CTextDoc;
    // WS_POPUP with a parent makes the main frame the owner of this window and not its parent,
    // which is what the GW_OWNER check confirms.
    ASSERT_TRUE(owned->CFrameWnd::Create(nullptr, "owned", WS_POPUP, RECT{0, 0, 50, 50}, mainFrame));
    ASSERT_EQ(::GetWindow(owned->m_hWnd, GW_OWNER), mainFrame->m_hWnd);
    // The object alone is judged by its class and still counts as text. Only the lookup by handle
    // sees the owner and refuses.
    EXPECT_EQ(docGetObjectType(owned), DOCTYPE_TEXT);
    EXPECT_EQ(docGetType(owned->m_hWnd), DOCTYPE_NONE);
    owned->DestroyWindow();

    HWND gone = diagram;
    ::SendMessage(mainFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(gone), 0);
    // The handle value is kept after the window is destroyed, so this asks about a handle that no
    // longer names a window.
    EXPECT_EQ(docGetType(gone), DOCTYPE_NONE);
}

TEST_F(DocumentTypes, ActiveWindowAndItsSubDocument) {
    // Starts at a number no image has, so the 0 below must have been written by the call.
    DWORD subDoc = 99;
    EXPECT_EQ(docGetActive(&subDoc), loose);
    EXPECT_EQ(subDoc, 0u);
    EXPECT_EQ(docGetActiveType(), DOCTYPE_USER);

    EXPECT_TRUE(docSetActive(viewport, 3));
    EXPECT_EQ(docGetActive(&subDoc), viewport);
    EXPECT_EQ(subDoc, 3u);
    EXPECT_EQ(docGetActiveType(), DOCTYPE_VIEWPORT);
    // A null window stands for the active one, here the viewport at image 3.
    EXPECT_EQ(docGetActiveSubDoc(nullptr), 3u);
    EXPECT_EQ(docGetActiveSubDoc(text), 0u);

    // An unknown sub-document is refused by the window; 0 needs no window.
    EXPECT_FALSE(docSetActiveSubDoc(viewport, 7));
    EXPECT_TRUE(docSetActiveSubDoc(plain, 0));
    EXPECT_FALSE(docSetActiveSubDoc(plain, 2));
    EXPECT_EQ(docGetActiveSubDoc(viewport), 3u);
}

TEST_F(DocumentTypes, WalkVisitsWindowsOfTheTypeAndTheImagesOfTheViewport) {
    std::vector<HWND> all = walkOrder();
    ASSERT_EQ(all.size(), 6u);
    for (HWND w : {viewport, text, diagram, spectrum, plain, loose})
        EXPECT_NE(std::find(all.begin(), all.end(), w), all.end());

    // With sub-documents the viewport window reports each of its images.
    std::vector<Visit> images = walk(DOCTYPE_VIEWPORT, DOCENUM_SUBDOCS);
    EXPECT_EQ(images, (std::vector<Visit>{{viewport, 1}, {viewport, 2}, {viewport, 3}}));
    // Without, its current image.
    ASSERT_TRUE(docSetActiveSubDoc(viewport, 2));
    EXPECT_EQ(walk(DOCTYPE_VIEWPORT, 0), (std::vector<Visit>{{viewport, 2}}));
    // A window without images is reported once as sub-document 0, even when sub-documents are
    // asked for.
    EXPECT_EQ(walk(DOCTYPE_DIAGRAM, DOCENUM_SUBDOCS), (std::vector<Visit>{{diagram, 0}}));
    EXPECT_TRUE(walk(DOCTYPE_ARCHIVE, 0).empty());

    // The count of 8 is five windows without images plus the three images; without sub-documents
    // the viewport counts once, giving 6.
    struct Count {
        WORD type;
        BOOL subDocs;
        int count;
    } counts[] = {{DOCTYPE_ANY, FALSE, 6}, {DOCTYPE_ANY, TRUE, 8}, {DOCTYPE_VIEWPORT, TRUE, 3},
                  {DOCTYPE_TEMPLATE, FALSE, 1}, {DOCTYPE_USER, TRUE, 1}, {DOCTYPE_NONE, FALSE, 0}};
    for (const Count& c : counts) EXPECT_EQ(docGetCount(c.type, c.subDocs), c.count) << c.type << "/" << c.subDocs;
}

TEST_F(DocumentTypes, WalkStopsAtTheFirstNoAndAnswersIt) {
    int calls = 0;
    // The first call raises the counter to 1 and returns TRUE; the second raises it to 2 and
    // returns FALSE, which ends the walk before the third image.
    auto stopAtSecond = [](HWND, DWORD, LPARAM lParam) -> BOOL { return ++*reinterpret_cast<int*>(lParam) < 2; };
    EXPECT_FALSE(docEnum(stopAtSecond, reinterpret_cast<LPARAM>(&calls), DOCTYPE_VIEWPORT, DOCENUM_SUBDOCS));
    EXPECT_EQ(calls, 2);
    // A missing callback gives FALSE as well, so FALSE does not always mean that a callback
    // stopped the walk.
    EXPECT_FALSE(docEnum(nullptr, 0, DOCTYPE_ANY, 0));
}

TEST_F(DocumentTypes, WalkFollowsTheWindowOrderOfTheClient) {
    std::vector<HWND> expected;
    // Collects the client's children from the top of the window order downwards, independently of
    // docEnum.
    for (HWND w = ::GetTopWindow(mainFrame->m_hWndMDIClient); w; w = ::GetNextWindow(w, GW_HWNDNEXT))
        expected.push_back(w);
    EXPECT_EQ(walkOrder(), expected);
    // Activation changes neither the set nor the count.
    docSetActive(text, 0);
    EXPECT_EQ(walkOrder().size(), expected.size());
}

TEST_F(DocumentTypes, FindingByTitleAndByPath) {
    DWORD subDoc = 77;
    // Titles are compared without regard to case, anywhere in the title.
    EXPECT_EQ(docFindWindow("NUCLEI", DOCTYPE_ANY, &subDoc), viewport);
    EXPECT_EQ(subDoc, 2u);
    EXPECT_EQ(docFindWindow("peaks", DOCTYPE_ANY, &subDoc), spectrum);
    EXPECT_EQ(subDoc, 0u);
    EXPECT_EQ(docFindWindow("peaks", DOCTYPE_TEXT, nullptr), nullptr);
    EXPECT_EQ(docFindWindow("nuclei", DOCTYPE_VIEWPORT, nullptr), nullptr) << "without sub-documents: current image";
    EXPECT_EQ(docFindWindow("loo", DOCTYPE_USER, nullptr), loose);

    // Besides finding the window, this activates it and makes the matching image current.
    EXPECT_EQ(docActivate("membrane", DOCTYPE_VIEWPORT, &subDoc), viewport);
    EXPECT_EQ(subDoc, 3u);
    EXPECT_EQ(docGetActive(&subDoc), viewport);
    EXPECT_EQ(subDoc, 3u);

    std::string notes = (orvtest::tempDir() / "notes.tdoc").string();
    EXPECT_EQ(docIsOpen(notes.c_str(), &subDoc, DOCTYPE_TEXT), text);
    EXPECT_EQ(docIsOpen(notes.c_str(), nullptr, DOCTYPE_ANY), text);
    EXPECT_EQ(docIsOpen(notes.c_str(), nullptr, DOCTYPE_DIAGRAM), nullptr);
    // File names differ by case on this system.
    std::string upper = (orvtest::tempDir() / "NOTES.tdoc").string();
    EXPECT_EQ(docIsOpen(upper.c_str(), nullptr, DOCTYPE_ANY), nullptr);
    // Relative paths are taken from the current folder.
    std::filesystem::path previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back afterwards. The check in
    // between is an EXPECT, which does not leave the test early.
    std::filesystem::current_path(orvtest::tempDir());
    EXPECT_EQ(docIsOpen("./sub/../notes.tdoc", nullptr, DOCTYPE_ANY), text);
    std::filesystem::current_path(previous);

    // An image of the viewport window found by its path.
    ASSERT_TRUE(docSetPathName(viewport, (orvtest::tempDir() / "n.tif").c_str(), 2));
    EXPECT_EQ(docIsOpen((orvtest::tempDir() / "n.tif").c_str(), &subDoc, DOCTYPE_ANY), viewport);
    EXPECT_EQ(subDoc, 2u);
}

TEST_F(DocumentTypes, FirstWindowOfATypeAndActivationByType) {
    // Activation brings text to the top, so it is the first window both of its own type and of any
    // type.
    docSetActive(text, 0);
    EXPECT_EQ(docGetFirstWindow(DOCTYPE_TEXT), text);
    EXPECT_EQ(docGetFirstWindow(DOCTYPE_ANY), text);
    EXPECT_EQ(docGetFirstWindow(DOCTYPE_SPECTRUM), spectrum);
    EXPECT_EQ(docGetFirstWindow(DOCTYPE_ARCHIVE), nullptr);

    EXPECT_TRUE(docSetActiveType(DOCTYPE_DIAGRAM));
    EXPECT_EQ(docGetActive(nullptr), diagram);
    EXPECT_FALSE(docSetActiveType(DOCTYPE_REPORT));
    // Without the viewport library there is no active image window.
    EXPECT_EQ(docGetActiveImage(), nullptr);
    // This fails although a viewport window is open, and the diagram stays active, as the last
    // check shows.
    EXPECT_FALSE(docSetActiveType(DOCTYPE_VIEWPORT));
    EXPECT_FALSE(docSetActive(nullptr, 0));
    EXPECT_EQ(docGetActive(nullptr), diagram);
}

TEST_F(DocumentTypes, NextPreviousMinimiseMaximiseRestore) {
    docSetActive(text, 0);
    // Which window comes next is left open; what matters is that going back from it returns to
    // text.
    EXPECT_TRUE(docNext(nullptr));
    EXPECT_NE(docGetActive(nullptr), text);
    EXPECT_TRUE(docPrevious(nullptr));
    EXPECT_EQ(docGetActive(nullptr), text);

    EXPECT_TRUE(docMaximize(text));
    EXPECT_TRUE(::IsZoomed(text));
    EXPECT_FALSE(docMaximize(text)) << "already maximised";
    // The same call undoes both states, so the window has to be back to normal size before it is
    // minimised.
    EXPECT_TRUE(docRestore(text));
    EXPECT_FALSE(::IsZoomed(text));
    EXPECT_TRUE(docMinimize(text));
    EXPECT_TRUE(::IsIconic(text));
    EXPECT_TRUE(docRestore(text));
    EXPECT_FALSE(::IsIconic(text));
}

TEST_F(DocumentTypes, WithoutMainWindowNothingIsFound) {
    CWnd* main = app->m_pMainWnd;
    app->m_pMainWnd = nullptr;
    EXPECT_EQ(docGetActive(nullptr), nullptr);
    // The windows are still open; without the application's main window the walk has no place to
    // start, so the count is 0.
    EXPECT_EQ(docGetCount(DOCTYPE_ANY, TRUE), 0);
    EXPECT_FALSE(docSetActive(text, 0));
    EXPECT_EQ(docGetFirstWindow(DOCTYPE_TEXT), nullptr);
    // The checks above are EXPECTs, so this line is reached even if one fails. An ASSERT there
    // could leave the pointer null for the teardown.
    app->m_pMainWnd = main;
}

}  // namespace

// Titles, path names and modified flags through the document functions,
// and loading files with the load context and the load type.
#include <cstring>
#include <filesystem>
#include <string>

#include <afx/recentfiles.h>
#include <orvtest/orvtest.h>

#include "fixture_documents.h"

using namespace docfix;

namespace {

// Covers what the document functions answer for the different kinds of window, and what a loader
// can see while docLoad runs. The first test sends windows with several sub-documents, with one,
// with none and an invalid handle through the title, path and modified functions; sub-documents of
// a viewport count from 1, and 0 is used for the other windows. The loading tests hook into the
// opening of a document, copy the load state at that moment and compare it once docLoad has
// returned.
class DocumentNames : public DocumentsFixture {};

TEST_F(DocumentNames, TitlesPathsAndModifiedFlags) {
    // The second list names the sub-documents that start out modified, here number 2.
    HWND viewport = openViewport({"cells", "nuclei"}, {"nuclei"});
    HWND text = open(textTemplate, "notes.tdoc");
    HWND loose = openLoose("loose window");
    char buffer[300] = "stale";

    struct TitleCase {
        HWND window;
        DWORD subDoc;
        BOOL result;
        const char* title;
    } titles[] = {
        {viewport, 1, TRUE, "cells"}, {viewport, 2, TRUE, "nuclei"}, {viewport, 9, FALSE, ""},
        {text, 0, TRUE, "notes.tdoc"}, {loose, 0, TRUE, "loose window"},
        {mainFrame->m_hWnd, 0, TRUE, "Main"},  // any window: its text
        {reinterpret_cast<HWND>(0x4321), 0, FALSE, ""},
    };
    for (const TitleCase& c : titles) {
        // Refilled before each call, so that an empty result proves that the function cleared the
        // buffer on failure.
        std::strcpy(buffer, "stale");
        EXPECT_EQ(docGetTitle(c.window, buffer, sizeof buffer, c.subDoc), c.result) << c.title;
        EXPECT_STREQ(buffer, c.title);
    }
    // Cut to the buffer.
    EXPECT_TRUE(docGetTitle(text, buffer, 4, 0));
    // A size of 4 leaves three characters and the terminating zero.
    EXPECT_STREQ(buffer, "not");

    std::string notes = (orvtest::tempDir() / "notes.tdoc").string();
    EXPECT_TRUE(docGetPathName(text, buffer, sizeof buffer, 0));
    EXPECT_EQ(std::string(buffer), notes);
    EXPECT_FALSE(docGetPathName(loose, buffer, sizeof buffer, 0)) << "no document, no path";
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(docGetPathName(mainFrame->m_hWnd, buffer, sizeof buffer, 0));

    // Set paths are made absolute; the recent-file list is left alone.
    app->LoadStdProfileSettings(4);
    std::filesystem::path previous = std::filesystem::current_path();
    // The relative path below is resolved against the current folder. That folder is put back
    // before the path is read, so the result shows that the path was made absolute when it was
    // set.
    std::filesystem::current_path(orvtest::tempDir());
    EXPECT_TRUE(docSetPathName(text, "sub/../renamed.tdoc", 0));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(docGetPathName(text, buffer, sizeof buffer, 0));
    EXPECT_EQ(std::string(buffer), (orvtest::tempDir() / "renamed.tdoc").string());
    // The list was created above with room for 4 entries, so a count of 0 means that the new path
    // was not added.
    EXPECT_EQ(app->m_pRecentFileList->GetCount(), 0);
    EXPECT_FALSE(docSetPathName(loose, "x.tdoc", 0));
    EXPECT_FALSE(docSetPathName(mainFrame->m_hWnd, "x.tdoc", 0));
    // 260 characters leave no room for the terminating zero within the Windows limit of 260.
    EXPECT_FALSE(docSetPathName(text, std::string(260, 'a').c_str(), 0));
    // An empty path makes the document one never saved (as a document that
    // was saved elsewhere for a moment gets its own path back).
    EXPECT_TRUE(docSetPathName(text, "", 0));
    EXPECT_TRUE(docGetPathName(text, buffer, sizeof buffer, 0));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(docSetPathName(text, notes.c_str(), 0));

    EXPECT_TRUE(docIsModified(viewport, 2));
    EXPECT_FALSE(docIsModified(viewport, 1));
    docSetModifiedFlag(viewport, TRUE, 1);
    EXPECT_TRUE(docIsModified(viewport, 1));
    EXPECT_FALSE(docIsModified(text, 0));
    docSetModifiedFlag(text, TRUE, 0);
    EXPECT_TRUE(docIsModified(text, 0));
    // The flag lives in the document object itself, not in a copy kept for the window.
    EXPECT_TRUE(documentOf(text)->IsModified());
    // A window without a document has nowhere to keep the flag, so setting it has no effect.
    docSetModifiedFlag(loose, TRUE, 0);
    EXPECT_FALSE(docIsModified(loose, 0));
    docSetModifiedFlag(text, FALSE, 0);
}

// What the core told the loader while a file loaded.
struct LoadSeen {
    // 99 is a value no test passes in, so finding it afterwards means that the loader did not run.
    DWORD subDoc = 99;
    WORD loadType = 99;
    DWORD contextFlags = 99;
};

class DocumentLoading : public DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        // Runs inside docLoad, while the sub-document id is in force; afterwards it reads 0 again.
        // The result is written into the shared context, where the caller finds it.
        onDocumentOpen() = [this] {
            seen = {docLoadGetSubDocID(), docGetLoadMdiType(), docLoadGetContext()->dwFlags};
            docLoadGetContext()->result = 4711;
        };
    }

    // A file whose full path has exactly `length` characters.
    std::string fileOfLength(size_t length) {
        std::string folder = orvtest::tempDir().string() + "/";
        std::string name;
        // Adds folders of 91 characters while more than 100 are missing, then a name that fills
        // the rest exactly. With 150 to go, one folder leaves 59, which is 54 letters and ".tdoc".
        // No single part grows beyond what a file system accepts as a name.
        while (folder.size() + name.size() < length) {
            size_t room = length - folder.size() - name.size();
            if (room > 100) {
                folder += std::string(90, 'd') + "/";
            } else {
                name = std::string(room - 5, 'f') + ".tdoc";
            }
        }
        std::string path = folder + name;
        std::filesystem::create_directories(folder);
        makeFile(std::filesystem::relative(path, orvtest::tempDir()).string(), "long");
        EXPECT_EQ(path.size(), length);
        return path;
    }

    LoadSeen seen;
};

TEST_F(DocumentLoading, LoadTellsTheLoaderItsSubDocumentAndContext) {
    std::string path = makeFile("loaded.tdoc", "content");
    DWORD saved = docLoadGetContext()->dwFlags;
    docLoadGetContext()->dwFlags = 1;
    {
        // Sets the load type for this block. Loading does not use it up, as the check inside
        // shows, and it is back at DOCTYPE_ANY after the closing brace.
        CSetLoadMdiType intoDiagrams(DOCTYPE_DIAGRAM);
        EXPECT_TRUE(docLoad(path.c_str(), 42));
        EXPECT_EQ(docGetLoadMdiType(), DOCTYPE_DIAGRAM);
    }
    docLoadGetContext()->dwFlags = saved;
    EXPECT_EQ(seen.subDoc, 42u);
    EXPECT_EQ(seen.loadType, DOCTYPE_DIAGRAM);
    EXPECT_EQ(seen.contextFlags, 1u);
    EXPECT_EQ(docLoadGetContext()->result, 4711u) << "the loader's result reaches the caller";
    docLoadGetContext()->result = 0;
    EXPECT_EQ(docLoadGetSubDocID(), 0u);
    EXPECT_EQ(docGetLoadMdiType(), DOCTYPE_ANY);
    EXPECT_EQ(docIsOpen(path.c_str(), nullptr, DOCTYPE_ANY), docGetActive(nullptr));

    // The setter returns the previous type, so a caller can put it back.
    EXPECT_EQ(docSetLoadMdiType(DOCTYPE_TEXT), DOCTYPE_ANY);
    EXPECT_EQ(docSetLoadMdiType(DOCTYPE_ANY), DOCTYPE_TEXT);
}

TEST_F(DocumentLoading, PathsOf260CharactersOrMoreAreRefused) {
    std::string allowed = fileOfLength(259);
    // Both files exist on disk, so the length is the reason for the refusal: 259 characters and
    // the terminating zero just fit into 260.
    std::string tooLong = fileOfLength(260);
    EXPECT_FALSE(docLoad(tooLong.c_str(), 0));
    EXPECT_EQ(seen.subDoc, 99u) << "not attempted";
    EXPECT_TRUE(docLoad(allowed.c_str(), 0));
    EXPECT_EQ(seen.subDoc, 0u);
    EXPECT_EQ(docIsOpen(tooLong.c_str(), nullptr, DOCTYPE_ANY), nullptr);
    EXPECT_NE(docIsOpen(allowed.c_str(), nullptr, DOCTYPE_ANY), nullptr);

    EXPECT_FALSE(docLoad(nullptr, 0));
    answers = {IDOK};  // the base library tells the user
    EXPECT_FALSE(docLoad((orvtest::tempDir() / "missing.tdoc").c_str(), 0));
}

}  // namespace

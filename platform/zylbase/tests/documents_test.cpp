// Text documents opened, edited, saved and reopened through the base
// library; the failure paths; the document windows' procedure, the text
// control, the recent-file list, the save log and opening by command.
#include <gtest/gtest.h>

#include <string>

#include "afx/document.h"
#include "afx/recentfiles.h"
#include "afx/view.h"
#include "base_fixture.h"
#include "orvtest/orvtest.h"
#include "zylutil/messages.h"

namespace {

// Runs text documents through the base library from file to edit control and back, using real
// files in the test directory and the windows the library creates. The helpers make the files,
// find a document's frame through its first view, and read or type text by window messages, so the
// tests see what a user would. Message boxes are answered by the fixture's script and collected in
// boxes, which lets a test check both that a failure was reported and that a success stayed
// silent. Documents still open at the end go when the fixture destroys the main frame.
std::string pathOf(const char* name) { return (orvtest::tempDir() / name).string(); }

std::string makeFile(const char* name, const std::string& bytes) {
    const std::string path = pathOf(name);
    orvtest::writeFile(path, bytes);
    return path;
}

// Goes from the document to its first view and from there to the frame around it; a document
// without views gives null.
CFrameWnd* frameOf(CDocument* doc) {
    POSITION pos = doc->GetFirstViewPosition();
    return pos ? doc->GetNextView(pos)->GetParentFrame() : nullptr;
}

std::string controlText(HWND edit) {
    // The extra character makes room for the terminating null that GetWindowText writes; the
    // resize below then cuts the string to the number of characters really copied.
    std::string text(static_cast<size_t>(::GetWindowTextLength(edit)) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Types at the end of the text, as the user would.
void typeAtEnd(HWND edit, const char* text) {
    // Start and end of the selection are both set to the text length, so the replacement inserts
    // at the end and overwrites nothing.
    const int end = ::GetWindowTextLength(edit);
    ::SendMessage(edit, EM_SETSEL, end, end);
    ::SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

}  // namespace

using BaseDocuments = BaseFixture;

TEST_F(BaseDocuments, TextFileOpensIsEditedSavedAndReopened) {
    const std::string path = makeFile("notes.txt", "Cells counted: 41\nStain: DAPI\n");
    CDocument* doc = baseOpenDocumentFile(path.c_str(), 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(app->forwardedOpens, 0);  // never back through the application
    EXPECT_EQ(doc->GetPathName(), path.c_str());
    EXPECT_EQ(doc->GetTitle(), "notes.txt");
    EXPECT_FALSE(doc->IsModified());

    // The window is a "CTextDoc" MDI child of the main frame.
    CFrameWnd* frame = frameOf(doc);
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->GetRuntimeClass()->m_lpszClassName, "CTextDoc");
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)));
    EXPECT_EQ(::GetParent(frame->m_hWnd), mainFrame->m_hWndMDIClient);

    // The edit control fills the frame and holds the text.
    HWND edit = txtGetControl(frame->m_hWnd);
    ASSERT_NE(edit, nullptr);
    // An edit control needs CR LF to break a line, so the file's bare LF ends show up here as CR
    // LF.
    EXPECT_EQ(controlText(edit), "Cells counted: 41\r\nStain: DAPI\r\n");
    RECT frameClient, editRect;
    ::GetClientRect(frame->m_hWnd, &frameClient);
    ::GetWindowRect(edit, &editRect);
    EXPECT_EQ(editRect.right - editRect.left, frameClient.right);
    EXPECT_EQ(editRect.bottom - editRect.top, frameClient.bottom);

    // The selection is set through the window of the document.
    ASSERT_TRUE(txtSetSel(frame->m_hWnd, 7, 14));
    // EM_GETSEL writes through both pointers; the end is the position after the last selected
    // character, so 7 to 14 covers seven characters.
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 7u);
    EXPECT_EQ(end, 14u);
    EXPECT_FALSE(txtSetSel(mainFrame->m_hWnd, 0, 1)) << "no text document";

    // Typing modifies the document; saving writes the file as UTF-8 with
    // its own line ends and clears the flag.
    typeAtEnd(edit, "Größe: 12 µm\r\n");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_FALSE(doc->IsModified());
    // The typed CR LF is written as LF, because the file had LF ends when it was opened.
    EXPECT_EQ(orvtest::readFile(path), "Cells counted: 41\nStain: DAPI\nGröße: 12 µm\n");

    // Closed and opened again: the saved text comes back.
    doc->OnCloseDocument();
    // Closing ends the life of the first document, so the test goes on with the new pointer only.
    CDocument* again = baseOpenDocumentFile(path.c_str(), 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(controlText(txtGetControl(frameOf(again)->m_hWnd)), "Cells counted: 41\r\nStain: DAPI\r\nGröße: 12 µm\r\n");
    EXPECT_FALSE(again->IsModified());
    EXPECT_TRUE(boxes.empty());

    // Closing after typing asks first; declined, the file stays as saved.
    CFrameWnd* frame2 = frameOf(again);
    typeAtEnd(txtGetControl(frame2->m_hWnd), "draft");
    // Queued before WM_CLOSE is sent: SendMessage returns only after the question has been asked
    // and answered.
    answers.push_back(IDNO);
    // The handle is kept in a local because the frame object goes away with its window, and the
    // check after closing still needs it.
    HWND window = frame2->m_hWnd;
    ::SendMessage(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("notes.txt"), std::string::npos) << boxes[0];
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(orvtest::readFile(path), "Cells counted: 41\nStain: DAPI\nGröße: 12 µm\n");
}

TEST_F(BaseDocuments, AnOpenFileIsBroughtForwardWhateverTheSpelling) {
    const std::string path = makeFile("plan.txt", "x");
    CDocument* doc = baseOpenDocumentFile(path.c_str(), 0);
    ASSERT_NE(doc, nullptr);
    // Leads through a subdirectory and back with \"..\", so the string differs from the first path
    // but names the same file. The same document must come back, and the count must stay at 1.
    const std::string roundabout = (orvtest::tempDir() / "sub" / ".." / "plan.txt").string();
    EXPECT_EQ(baseOpenDocumentFile(roundabout.c_str(), 0), doc);
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);
}

TEST_F(BaseDocuments, LineEndsAndByteOrderMarkOfTheFileAreKept) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // One case each for CR LF ends, a UTF-8 byte order mark, a last line without an end, no bytes
    // at all, and a byte that is not valid UTF-8.
    const Case cases[] = {
        {"windows.txt", "first\r\nsecond\r\n"},
        {"marked.txt", "\xEF\xBB\xBF" "first\nsecond"},
        {"no_end.txt", "one line"},
        {"empty.txt", ""},
        {"latin1.txt", "caf\xE9\n"},  // not UTF-8: the bytes stay as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = makeFile(c.name, c.bytes);
        CDocument* doc = baseOpenDocumentFile(path.c_str(), 0);
        ASSERT_NE(doc, nullptr);
        // The document is marked as changed although nothing was typed, so the save must give back
        // exactly the bytes that were loaded.
        doc->SetModifiedFlag(TRUE);
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(orvtest::readFile(path), c.bytes);
        doc->OnCloseDocument();
    }
}

TEST_F(BaseDocuments, FilesThatCannotOpenGiveNullAndTellTheUser) {
    const std::string missing = pathOf("missing.txt");
    EXPECT_EQ(baseOpenDocumentFile(missing.c_str(), 0), nullptr);
    const std::string image = makeFile("cells.tif", "II*\0");
    EXPECT_EQ(baseOpenDocumentFile(image.c_str(), 0), nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "The file '" + missing + "' could not be found.");
    EXPECT_EQ(boxes[1], "The image '" + image + "' could not be opened: there is no image window.");
    // makeFile serves here only to get the path; the file is replaced by a directory of the same
    // name, which exists but cannot be read as text.
    const std::string folder = makeFile("folder.txt", "");
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    EXPECT_EQ(baseOpenDocumentFile(folder.c_str(), 0), nullptr);
    // The directory is the third failure reported. The count is checked again further down to show
    // that empty, null and silenced opens added no box.
    EXPECT_EQ(boxes.size(), 3u);

    // Nothing to open: no box.
    EXPECT_EQ(baseOpenDocumentFile("", 0), nullptr);
    EXPECT_EQ(baseOpenDocumentFile(nullptr, 0), nullptr);
    // With warnings off the failure is silent.
    utlEnableWarnings(FALSE);
    EXPECT_EQ(baseOpenDocumentFile(missing.c_str(), 0), nullptr);
    // Turned on again before the checks, so that the silence does not outlast this one call.
    utlEnableWarnings(TRUE);
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);
    EXPECT_EQ(::GetTopWindow(mainFrame->m_hWndMDIClient), nullptr);  // no window left behind
}

TEST_F(BaseDocuments, TextControlOnlyForTextDocumentWindows) {
    const std::string path = makeFile("a.txt", "a");
    CDocument* doc = baseOpenDocumentFile(path.c_str(), 0);
    ASSERT_NE(doc, nullptr);
    CFrameWnd* frame = frameOf(doc);
    HWND edit = txtGetControl(frame->m_hWnd);
    ASSERT_NE(edit, nullptr);
    char className[32];
    ::GetClassName(edit, className, sizeof className);
    EXPECT_STREQ(className, "Edit");
    EXPECT_EQ(txtGetControl(mainFrame->m_hWnd), nullptr);
    EXPECT_EQ(txtGetControl(mainFrame->m_hWndMDIClient), nullptr);
    EXPECT_EQ(txtGetControl(edit), nullptr);
    EXPECT_EQ(txtGetControl(nullptr), nullptr);
    // A real MDI child that holds no text document: being a child of the main frame is not enough
    // to have a text control.
    auto* other = new CMDIChildWnd;
    ASSERT_TRUE(other->Create(nullptr, "Other", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                              mainFrame));
    EXPECT_EQ(txtGetControl(other->m_hWnd), nullptr);
    other->DestroyWindow();
}

TEST_F(BaseDocuments, WindowProcedureFallsBackToTheMdiChildDefaultWithoutTheCore) {
    const std::string path = makeFile("b.txt", "b");
    CFrameWnd* frame = frameOf(baseOpenDocumentFile(path.c_str(), 0));
    ASSERT_NE(frame, nullptr);
    // Makes sure the core module is not loaded in this process, since only then does the call
    // below take the fallback.
    ASSERT_EQ(::GetModuleHandle("zylmain"), nullptr);
    // The default procedure answers WM_GETTEXTLENGTH with the length of the window title, which
    // shows that the message reached it.
    EXPECT_EQ(baseDocWindowProc(frame, WM_GETTEXTLENGTH, 0, 0), ::GetWindowTextLength(frame->m_hWnd));
    EXPECT_EQ(baseDocWindowProc(nullptr, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(BaseDocuments, RecentFilesGoToTheFrameworksList) {
    // Creates the framework's list with room for four files; the pointer is checked before
    // anything is added.
    app->LoadStdProfileSettings(4);
    ASSERT_NE(app->m_pRecentFileList, nullptr);
    const std::string path = makeFile("recent.txt", "r");
    menuAddToRecentFileList(path.c_str(), 0);
    menuAddToRecentFileList("", 0);
    menuAddToRecentFileList(nullptr, 0);
    // Only the real path counts: the empty and the null path were ignored.
    ASSERT_EQ(app->m_pRecentFileList->GetCount(), 1);
    EXPECT_EQ((*app->m_pRecentFileList)[0], path.c_str());
    EXPECT_EQ(app->forwardedRecent, 0);
    // Files loaded while the file menu is off stay out of the list.
    const BOOL before = menuEnableFileMenu(FALSE);
    menuAddToRecentFileList(makeFile("quiet.txt", "q").c_str(), 0);
    menuEnableFileMenu(before);
    EXPECT_EQ(app->m_pRecentFileList->GetCount(), 1);
}

TEST_F(BaseDocuments, SaveLogWritesOneLinePerSave) {
    const std::string path = makeFile("log.txt", "l");
    CFrameWnd* frame = frameOf(baseOpenDocumentFile(path.c_str(), 0));
    ASSERT_NE(frame, nullptr);
    char title[64];
    ::GetWindowText(frame->m_hWnd, title, sizeof title);
    testing::internal::CaptureStderr();
    {
        // The line is written when the object is destroyed, so each log stands in a block of its
        // own to fix the order of the output.
        CLogSave log(frame->m_hWnd, 0);
        log.ReturnedValue(1);
    }
    {
        CLogSave log(frame->m_hWnd, 3);
        log.ReturnedValue(2);
    }
    { CLogSave log(nullptr, 0); }
    // A returned value of 1 reads as saved and 2 as not saved; without a ReturnedValue call the
    // line says no result, and a null window gives an empty title.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Document save \"") + title + "\" (sub-document 0): saved\n" + "Document save \"" + title +
                  "\" (sub-document 3): not saved\n" + "Document save \"\" (sub-document 0): no result\n");
}

TEST_F(BaseDocuments, OpenCommandsFromOtherProgramsOpenFiles) {
    const std::string first = makeFile("one.txt", "1");
    const std::string second = makeFile("two words.txt", "2");
    // Two commands in one string, the verb once in capitals and one path with a space inside its
    // quotes; both files must open.
    std::string command = "[open(\"" + first + "\")] [OPEN(\"" + second + "\")]";
    EXPECT_TRUE(baseOnDDECommand(command.data()));
    EXPECT_EQ(app->GetOpenDocumentCount(), 2);

    // In turn a verb other than open, a command without its closing quote and brackets, an empty
    // string, and the bare verb without brackets or a path.
    for (std::string bad : {std::string("[print(\"") + first + "\")]", std::string("[open(\"") + first,
                            std::string(""), std::string("open")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(baseOnDDECommand(bad.data()));
    }
    EXPECT_FALSE(baseOnDDECommand(nullptr));
    // Still the two documents from the valid command: none of the refused ones opened a file.
    EXPECT_EQ(app->GetOpenDocumentCount(), 2);
}

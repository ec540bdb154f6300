// The saved initial rectangles: section "DefDocRects" of a profile file.
#include <cstring>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>
#include <zylutil/profile.h>

#include "core_internal.h"
#include "documents_internal.h"
#include "fixture_documents.h"

using namespace docfix;

namespace {

// Checks how window places travel between open documents, a profile file and the store of initial
// rectangles in memory. A line reads DocRectN=type,left,top,right,bottom,width,height, where the
// last two are the client area at the time of writing. docWriteDefDocRects goes from windows to
// file and docReadDefDocRects from file to store, so a round trip has to empty the store in
// between to prove that the values came from the file. writeSection and sectionLines reach the
// file without the code under test.
class DefDocRects : public DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        file = (orvtest::tempDir() / "workspace.ini").string();
    }
    std::string clientText() { return std::to_string(clientSize().cx) + "," + std::to_string(clientSize().cy); }
    // The section as written, one "key=value" line after the other.
    std::vector<std::string> sectionLines(const std::string& path) {
        std::vector<char> buffer(65536, '\0');
        ::GetPrivateProfileSection("DefDocRects", buffer.data(), DWORD(buffer.size()), path.c_str());
        std::vector<std::string> lines;
        // The buffer holds strings that each end in a zero, and an empty string ends the list; the
        // loop steps over each string and its zero.
        for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1) lines.emplace_back(p);
        return lines;
    }
    void writeSection(const std::string& lines) {
        std::string text = lines;
        for (char& c : text)
            if (c == '\n') c = '\0';
        // The API wants two zeros at the end of the list: this one closes the last line, and the
        // one c_str() supplies closes the list.
        text += '\0';
        ASSERT_TRUE(::WritePrivateProfileSection("DefDocRects", text.c_str(), file.c_str()));
    }
    std::string file;
};

TEST_F(DefDocRects, OneLinePerTypeOfTheOpenWindows) {
    HWND text = open(textTemplate, "notes.tdoc");
    // A second window of the text type, which must not get a line of its own.
    HWND text2 = open(textTemplate, "more.tdoc");
    HWND viewport = openViewport({"cells", "nuclei"});
    HWND plain = open(plainTemplate, "plain.tdoc");
    HWND loose = openLoose("loose");
    HWND spectrum = open(spectrumTemplate, "peaks.tdoc");
    HWND diagram = open(diagramTemplate, "curve.tdoc");
    moveTo(text, {10, 20, 310, 220});
    moveTo(text2, {50, 60, 150, 160});
    moveTo(viewport, {0, 0, 400, 300});
    moveTo(plain, {5, 6, 110, 112});
    moveTo(loose, {7, 8, 57, 58});
    moveTo(spectrum, {1, 1, 3, 3});
    moveTo(diagram, {100, 100, 300, 300});
    // Not written: a window that keeps its place to itself, and a window
    // without a normal rectangle.
    static_cast<CZylMDI*>(CWnd::FromHandlePermanent(spectrum))->m_dwRectFlags |= ZYLMDI_RECT_NOSTORE;
    ::ShowWindow(plain, SW_MINIMIZE);
    // The walk meets the windows in this order.
    for (HWND w : {diagram, loose, viewport, text2, text}) docSetActive(w, 0);

    ASSERT_TRUE(zylmain::docWriteDefDocRects(file.c_str()));
    std::string client = clientText();
    // The numbers in the keys count the lines written, so a skipped window such as text2 leaves no
    // gap.
    EXPECT_EQ(sectionLines(file), (std::vector<std::string>{
                                      "DocRect1=1,10,20,310,220," + client,
                                      "DocRect2=0,0,0,400,300," + client,
                                      "DocRect3=6,7,8,57,58," + client,
                                      "DocRect4=3,100,100,300,300," + client,
                                  }));
}

TEST_F(DefDocRects, NoWindowsDeletesTheSectionOnly) {
    // An old section has to be there first, or its removal would not show.
    writeSection("DocRect1=3,1,2,3,4,5,6");
    ASSERT_TRUE(::WritePrivateProfileString("Other", "Key", "kept", file.c_str()));
    EXPECT_TRUE(zylmain::docWriteDefDocRects(file.c_str()));
    EXPECT_TRUE(sectionLines(file).empty());
    char value[16];
    ::GetPrivateProfileString("Other", "Key", "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "kept");
}

TEST_F(DefDocRects, WrittenToTheUserProfileWithoutAFile) {
    HWND text = open(textTemplate, "notes.tdoc");
    moveTo(text, {10, 20, 310, 220});
    ASSERT_TRUE(zylmain::docWriteDefDocRects(nullptr));
    // Without a file name both directions use the user profile, so the line is looked for there.
    std::vector<std::string> lines = sectionLines(appGetUserProfile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "DocRect1=1,10,20,310,220," + clientText());
    zylmain::clearInitialRects();
    ASSERT_TRUE(zylmain::docReadDefDocRects(nullptr));
    EXPECT_EQ(storedText(DOCTYPE_TEXT), "10,20,310,220/" + clientText());
}

TEST_F(DefDocRects, ReadingKeepsTheFirstLineOfATypeAndSkipsWhatIsNotARecord) {
    RECT leftOver{1, 1, 2, 2};
    SIZE size{3, 3};
    // Puts a record into memory that the file does not have, to show below that reading does not
    // merge.
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_STACK, &leftOver, &size, 0));
    writeSection(
        "DocRect1=3,10,20,30,40,800,600\n"
        "DocRect2=3,11,21,31,41,800,600\n"  // the same type again
        "DocRect3=11,1,2,3,4,5,6\n"         // no type
        "DocRect4=nonsense\n"
        "DocRect5=\n"
        "Note=4,5,6,7,8,9,10\n"             // any key will do
        "DocRect6=8,1,2");                  // fields not written stay 0
    EXPECT_TRUE(zylmain::docReadDefDocRects(file.c_str()));
    // DocRect1 and DocRect2 both name type 3; the values 10,20,30,40 are those of the first.
    EXPECT_EQ(storedText(DOCTYPE_DIAGRAM), "10,20,30,40/800,600");
    EXPECT_EQ(storedText(DOCTYPE_NONE), "none");
    // The line with the key Note counts as well: its first value, 4, is the type and the rest are
    // the fields.
    EXPECT_EQ(storedText(DOCTYPE_SPECTRUM), "5,6,7,8/9,10");
    EXPECT_EQ(storedText(DOCTYPE_3D), "1,2,0,0/0,0");
    EXPECT_EQ(storedText(DOCTYPE_STACK), "none") << "reading replaces the whole store";
}

TEST_F(DefDocRects, ASectionThatFillsTheBufferIsReportedCut) {
    std::string lines;
    // The 2000 lines come to about 56,000 characters, more than the reader takes in at once. The
    // types run from 101 to 2100, so no line is dropped as a repeated type.
    for (int i = 1; i <= 2000; ++i)
        lines += "DocRect" + std::to_string(i) + "=" + std::to_string(100 + i) + ",1,2,3,4,5,6\n";
    lines.pop_back();
    writeSection(lines);
    EXPECT_FALSE(zylmain::docReadDefDocRects(file.c_str()));
    EXPECT_EQ(storedText(101), "1,2,3,4/5,6") << "what was read is kept";

    writeSection("DocRect1=2,1,2,3,4,5,6");
    EXPECT_TRUE(zylmain::docReadDefDocRects(file.c_str()));
    EXPECT_EQ(storedText(DOCTYPE_SHEET), "1,2,3,4/5,6");
    // A missing file counts as an empty section: the call succeeds and the store is emptied, so
    // the sheet's record is gone.
    EXPECT_TRUE(zylmain::docReadDefDocRects((orvtest::tempDir() / "missing.ini").c_str()));
    EXPECT_EQ(storedText(DOCTYPE_SHEET), "none");
}

TEST_F(DefDocRects, WrittenAndReadBackTheWindowsOpenWhereTheyWere) {
    HWND text = open(textTemplate, "notes.tdoc");
    HWND diagram = open(diagramTemplate, "curve.tdoc");
    moveTo(text, {10, 20, 310, 220});
    moveTo(diagram, {100, 110, 300, 260});
    ASSERT_TRUE(zylmain::docWriteDefDocRects(file.c_str()));
    // The windows must be closed and the store cleared, so that the file alone can supply the
    // place where the diagram opens again.
    docDestroy(text);
    docDestroy(diagram);
    zylmain::clearInitialRects();
    ASSERT_TRUE(zylmain::docReadDefDocRects(file.c_str()));
    HWND again = open(diagramTemplate, "curve.tdoc");
    EXPECT_EQ(rectText(placeOf(again)), "100,110,300,260");
}

TEST_F(DefDocRects, WithoutRestoredDocumentsOnlyViewportAndSpectrumPlacesAreRead) {
    writeSection(
        "DocRect1=0,1,1,2,2,3,3\n"
        "DocRect2=1,1,1,2,2,3,3\n"
        "DocRect3=3,1,1,2,2,3,3\n"
        "DocRect4=4,1,1,2,2,3,3\n"
        "DocRect5=12,1,1,2,2,3,3");
    // With restoring switched off, the types 0 and 4 are taken from the file, and 1, 3 and 12 are
    // passed over.
    setHostStates(0, 1);
    EXPECT_TRUE(zylmain::docReadDefDocRects(file.c_str()));
    EXPECT_EQ(storedText(DOCTYPE_VIEWPORT), "1,1,2,2/3,3");
    EXPECT_EQ(storedText(DOCTYPE_SPECTRUM), "1,1,2,2/3,3");
    for (WORD type : {DOCTYPE_TEXT, DOCTYPE_DIAGRAM, DOCTYPE_ARCHIVE}) EXPECT_EQ(storedText(type), "none") << type;
    setHostStates(1, 1);
    // The same file is read again after the switch, since the lines passed over were not kept in
    // the store.
    EXPECT_TRUE(zylmain::docReadDefDocRects(file.c_str()));
    EXPECT_EQ(storedText(DOCTYPE_ARCHIVE), "1,1,2,2/3,3");
}

}  // namespace

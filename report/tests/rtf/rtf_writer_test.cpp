// The RTF document writer: the document's layout byte for byte, the font
// and colour tables, document variables, the order of calls and the files
// left behind.
#include "rtf_test_support.h"

#include "rtf_text.h"

#include <filesystem>

using namespace rtftest;
namespace fs = std::filesystem;

namespace {

// The head when no font or colour was used. The colour table keeps one lone semicolon: it is entry
// 0, the reader's automatic colour, and the reason why added colours are numbered from 1.
const char kEmptyHead[] = "{\\rtf1\\ansi{\\fonttbl}\r\n{\\colortbl;}\r\n\\viewkind1\r\n";

// The names in the folder.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(RtfWriter, DocumentOfTwoPagesIsLaidOutAsGiven)
{
    const fs::path path = orvtest::tempDir() / "out" / "two.rtf";
    fs::create_directories(path.parent_path());
    CRtfWriter writer;
    writer.Open(path.c_str());
    writer.SetDocVariable("ReportVersion", "1.01.113");
    writer.SetDocVariable("RTFExportVersion", "1.00.001");
    CRtfPageGeometry page = letterPage();
    writer.BeginPage(&page);
    // Fonts are numbered from 0 in the order of their first use, and a known name gives back its
    // old number.
    EXPECT_EQ(writer.FindOrAddFont("Arial"), 0);
    EXPECT_EQ(writer.FindOrAddFont("Times New Roman"), 1);
    EXPECT_EQ(writer.FindOrAddFont("Arial"), 0);
    EXPECT_EQ(writer.FindOrAddFont("arial"), 2);  // case matters
    EXPECT_EQ(writer.FindOrAddColor(RGB(255, 0, 0)), 1);
    EXPECT_EQ(writer.FindOrAddColor(RGB(0, 128, 255)), 2);
    EXPECT_EQ(writer.FindOrAddColor(RGB(255, 0, 0)), 1);
    // Set while a page is open, this variable lands in the body after that page's geometry; the
    // two set before BeginPage stand ahead of it.
    writer.SetDocVariable("Note", "one");
    writer.EndPage();
    page.landscape = 1;
    // The writer does not turn the page itself: width and height come out as given, and the
    // landscape flag only adds its own control word.
    std::swap(page.width, page.height);
    writer.BeginPage(&page);
    writer.EndPage();
    writer.Finish();

    // The tables stand at the top although their entries were added while a page was open, so the
    // head can be complete only after the last page.
    EXPECT_EQ(orvtest::readFile(path),
              "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Times New Roman;}{\\f2\\fnil arial;}}\r\n"
              "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}\r\n"
              "\\viewkind1\r\n"
              "{\\*\\docvar {ReportVersion}{1.01.113}}\r\n"
              "{\\*\\docvar {RTFExportVersion}{1.00.001}}\r\n"
              "\\pgwsxn12240\\pghsxn15840\\marglsxn1000\\margtsxn1100\\margrsxn1200\\margbsxn1300\r\n"
              "{\\*\\docvar {Note}{one}}\r\n"
              "{\\page }\\pgwsxn15840\\pghsxn12240\\lndscpsxn\\marglsxn1000\\margtsxn1100\\margrsxn1200\\margbsxn1300\r\n"
              "}");
    // Only the document stays in its folder.
    EXPECT_EQ(namesIn(path.parent_path()), std::vector<std::string>{"two.rtf"});
}

TEST(RtfWriter, DocumentWithoutTextOrColoursHasEmptyTables)
{
    EXPECT_EQ(document([](CRtfWriter&) {}),
              std::string(kEmptyHead) +
                  "\\pgwsxn12240\\pghsxn15840\\marglsxn1000\\margtsxn1100\\margrsxn1200\\margbsxn1300\r\n}");
}

TEST(RtfWriter, DocumentVariableValuesAreEscapedNamesToo)
{
    const std::string text = document([](CRtfWriter& writer) {
        // The value C:\a{b}:c is expected as C\:\\a\{b\}\:c, with the colons escaped as well as
        // the backslash and the braces.
        writer.SetDocVariable("Path", "C:\\a{b}:c");
        writer.SetDocVariable("N{a}me", "\xE9");
    });
    EXPECT_NE(text.find("{\\*\\docvar {Path}{C\\:\\\\a\\{b\\}\\:c}}\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("{\\*\\docvar {N\\{a\\}me}{\\u233\\'e9}}\r\n"), std::string::npos) << text;
}

TEST(RtfWriter, FaceNamesAreCleanedForTheFontTable)
{
    const std::string text = document([](CRtfWriter& writer) {
        // A semicolon ends a font's entry and a brace would open or close a group, so such
        // characters are dropped from the name. The cleaned name is the one compared, as the next
        // call shows.
        EXPECT_EQ(writer.FindOrAddFont("Bad;}{\\Face"), 0);
        EXPECT_EQ(writer.FindOrAddFont("BadFace"), 0);  // the same once cleaned
        EXPECT_EQ(writer.FindOrAddFont("Caf\xE9"), 1);
    });
    EXPECT_EQ(text.rfind("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil BadFace;}{\\f1\\fnil Caf\\u233\\'e9;}}\r\n", 0), 0u)
        << text;
}

// One writer is led through its states: not open, open without a page, page open, page ended,
// aborted. A refused call must leave the writer usable for the next step.
TEST(RtfWriter, CallsOutOfSequenceRaiseError1069)
{
    const fs::path path = orvtest::tempDir() / "seq.rtf";
    const CRtfPageGeometry page = letterPage();
    CRtfFreeformShape shape;
    CRtfWriter writer;
    EXPECT_EQ(reportErrorOf([&] { writer.BeginPage(&page); }), 1069);
    writer.Open(path.c_str());
    EXPECT_EQ(reportErrorOf([&] { writer.BeginPage(nullptr); }), 1069);
    EXPECT_EQ(reportErrorOf([&] { writer.WriteShape(shape); }), 1069);
    writer.BeginPage(&page);
    EXPECT_EQ(reportErrorOf([&] { writer.BeginPage(&page); }), 1069);
    writer.EndPage();
    EXPECT_EQ(reportErrorOf([&] { writer.WriteShape(shape); }), 1069);
    writer.Abort();
    EXPECT_FALSE(fs::exists(path));
    // Finish after Abort: the error, and no file anywhere near.
    EXPECT_EQ(reportErrorOf([&] { writer.Finish(); }), 1069);
    EXPECT_FALSE(fs::exists(path));
    // The temporary folder already has its home entry; a leftover of the writer under any name
    // would make the lists differ.
    std::vector<std::string> expected{"home"};
    EXPECT_EQ(namesIn(orvtest::tempDir()), expected);
    // Variables of a closed document go nowhere.
    writer.SetDocVariable("Lost", "value");
}

TEST(RtfWriter, AbortAndDestructionLeaveNoFiles)
{
    const fs::path folder = orvtest::tempDir() / "abort";
    fs::create_directories(folder);
    {
        // The block ends with a page still open and neither Finish nor Abort called, so the
        // destructor alone has to remove what was begun.
        CRtfWriter writer;
        writer.Open((folder / "a.rtf").c_str());
        const CRtfPageGeometry page = letterPage();
        writer.BeginPage(&page);
        writer.SetDocVariable("X", "1");
    }
    EXPECT_TRUE(namesIn(folder).empty());
    CRtfWriter writer;
    writer.Open((folder / "b.rtf").c_str());
    writer.Abort();
    writer.Abort();  // never fails
    EXPECT_TRUE(namesIn(folder).empty());
}

TEST(RtfWriter, AnOutputThatCannotBeMadeRaisesTheFileException)
{
    const fs::path path = orvtest::tempDir() / "missing" / "x.rtf";
    CRtfWriter writer;
    int cause = -1;
    try {
        writer.Open(path.c_str());
    } catch (CFileException* e) {
        cause = e->m_cause;
        EXPECT_EQ(CString(e->m_strFileName), CString(path.c_str()));
        // MFC exceptions are thrown as pointers, and the handler that ends one must free it
        // through Delete.
        e->Delete();
    }
    EXPECT_NE(cause, -1);
    EXPECT_EQ(reportErrorOf([&] { writer.Finish(); }), 1069);
}

TEST(RtfWriter, AFinishedDocumentReplacesAnOldFileOnlyWhenComplete)
{
    const fs::path path = orvtest::tempDir() / "old.rtf";
    orvtest::writeFile(path, "old contents");
    CRtfWriter writer;
    writer.Open(path.c_str());
    // Opening alone must not touch the old file. Abort leaves it too, and the same writer can then
    // be opened again; Finish puts the new document in its place.
    EXPECT_EQ(orvtest::readFile(path), "old contents");
    writer.Abort();
    EXPECT_EQ(orvtest::readFile(path), "old contents");
    writer.Open(path.c_str());
    const CRtfPageGeometry page = letterPage();
    writer.BeginPage(&page);
    writer.EndPage();
    writer.Finish();
    EXPECT_EQ(orvtest::readFile(path).rfind(kEmptyHead, 0), 0u);
}

TEST(RtfText, EscapingTable)
{
    // Each text has three expected forms. The variable form also escapes colons; the paragraph
    // form turns the pair CR LF into \par, while a lone CR or LF stays as it is. The bytes 80 and
    // 9F are read as Windows-1252: they become 8364, the euro sign, and 376, not 128 and 159.
    const struct {
        const char* text;
        const char* plain;
        const char* variable;
        const char* paragraphs;
    } cases[] = {
        {"plain text", "plain text", "plain text", "plain text"},
        {"a\\b", "a\\\\b", "a\\\\b", "a\\\\b"},
        {"{x}", "\\{x\\}", "\\{x\\}", "\\{x\\}"},
        {"12:30", "12:30", "12\\:30", "12:30"},
        {"one\r\ntwo", "one\r\ntwo", "one\r\ntwo", "one\\par two"},
        {"lone\rcr\n", "lone\rcr\n", "lone\rcr\n", "lone\rcr\n"},
        {"\xE9t\xE9", "\\u233\\'e9t\\u233\\'e9", "\\u233\\'e9t\\u233\\'e9", "\\u233\\'e9t\\u233\\'e9"},
        {"\x80 \x9F", "\\u8364\\'80 \\u376\\'9f", "\\u8364\\'80 \\u376\\'9f", "\\u8364\\'80 \\u376\\'9f"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtfEscape(c.text), CString(c.plain)) << c.text;
        EXPECT_EQ(rtfEscapeVariable(c.text), CString(c.variable)) << c.text;
        EXPECT_EQ(rtfEscapeParagraphs(c.text), CString(c.paragraphs)) << c.text;
    }
    EXPECT_EQ(rtfCleanFaceName("Arial;\x01{x}\\"), CString("Arialx"));
}

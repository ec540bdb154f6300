// Bar files read by independent tools: crudini and Python's configparser
// see the sections and keys of a saved layout, and a file that crudini
// edited (another key case, a section of its own) loads.
#include <gtest/gtest.h>

#include <string>

#include <zylbase/documents.h>

#include "fixture_bar_layout.h"
#include "orvtest/orvtest.h"
#include "zylmain/documents.h"

namespace {

std::string crudiniGet(const std::string& file, const std::string& section, const std::string& key) {
    const orvtest::ToolResult result = orvtest::runTool("crudini", {"--get", file, section, key});
    EXPECT_EQ(result.exitCode, 0) << section << " " << key << ": " << result.err;
    std::string value = result.out;
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

class BarFilesInterop : public BarLayoutFixture {};

TEST_F(BarFilesInterop, SavedSectionsAsTheToolsReadThem) {
    makeLayout();
    // A text document window with a bar of its own gives the document
    // types' section.
    const std::string text = (orvtest::tempDir() / "notes.txt").string();
    orvtest::writeFile(text, "notes");
    ASSERT_TRUE(docLoad(text.c_str(), 0));
    HWND window = docGetActive(nullptr);
    auto* document = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(window));
    ASSERT_NE(document, nullptr);
    auto own = std::make_unique<CZylToolBar>();
    ASSERT_TRUE(own->Create(document, WS_CHILD | CBRS_TOP, 7400));
    own->SetSizes(kSmallButton, kSmallImage);
    const tagZYLBUTTONINFO records[] = {buttonRecord(1001, 0, 40060)};
    ASSERT_TRUE(own->SetButtonsOfToolBar(records, 1));
    bars.push_back(std::move(own));

    ASSERT_TRUE(CZylToolBar::SaveBarStates(nullptr, nullptr));
    const std::string file = barFile();
    EXPECT_EQ(crudiniGet(file, "7301-Bar0", "BarID"), "7301");
    EXPECT_EQ(crudiniGet(file, "7301-Bar0", "SectionCount"), "2");
    EXPECT_EQ(crudiniGet(file, "7307-Bar0", "Floating"), "1");
    EXPECT_EQ(crudiniGet(file, "7308-Bar0", "Visible"), "0");
    EXPECT_EQ(crudiniGet(file, "7305-Bar1", "BarID"), "59420");
    EXPECT_EQ(crudiniGet(file, "7305-Bar1", "BarIDKey#5"), "Report_edit_bar");
    EXPECT_EQ(crudiniGet(file, "Report_edit_bar-Bar0", "BarID"), "5");
    EXPECT_EQ(crudiniGet(file, "MDI-Bar-States", "7400"), "0");
    EXPECT_EQ(crudiniGet(file, "ProfileTest", "ProfileTest"), "1");

    // configparser: every bar's first section, the rows of the top side.
    const std::string program = R"(
import configparser, sys
p = configparser.ConfigParser(interpolation=None, strict=True)
p.read(sys.argv[1])
for s in sorted(p.sections()):
    print(s, p[s].get('sectioncount', '-'))
top = p['7301-Bar1']
print('top', ' '.join(top['bar#%d' % i] for i in range(int(top['bars']))))
)";
    const orvtest::ToolResult parsed = orvtest::runTool(orvtest::kPython, {"-c", program, file});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
    for (const char* line :
         {"7301-Bar0 2\n", "7301-Bar1 -\n", "7302-Bar0 2\n", "7303-Bar0 2\n", "7304-Bar0 2\n", "7305-Bar0 2\n",
          "7306-Bar0 2\n", "7307-Bar0 2\n", "7308-Bar0 2\n", "MDI-Bar-States -\n", "ProfileTest -\n",
          "Report_edit_bar-Bar0 2\n"})
        EXPECT_NE(parsed.out.find(line), std::string::npos) << line << "in\n" << parsed.out;
    // Two rows of two and one bars, the hidden one, and the floating bar's
    // place kept for docking back.
    EXPECT_NE(parsed.out.find("top 0 7301 7302 0 7303 0"), std::string::npos) << parsed.out;
}

TEST_F(BarFilesInterop, AFileEditedByCrudiniLoads) {
    makeLayout();
    ASSERT_TRUE(CZylToolBar::SaveBarStates(nullptr, nullptr));
    const std::string file = barFile();
    // Keys in another case, a section nobody knows.
    ASSERT_EQ(orvtest::runTool("crudini", {"--set", file, "7304-Bar0", "visible", "0"}).exitCode, 0);
    ASSERT_EQ(orvtest::runTool("crudini", {"--set", file, "Unknown section", "Anything", "at all"}).exitCode, 0);
    ASSERT_EQ(orvtest::runTool("crudini", {"--set", file, "7306-Bar0", "FLOATING", "1"}).exitCode, 0);
    ASSERT_EQ(orvtest::runTool("crudini", {"--set", file, "7306-Bar0", "xpos", "400"}).exitCode, 0);
    ASSERT_EQ(orvtest::runTool("crudini", {"--set", file, "7306-Bar0", "YPos", "300"}).exitCode, 0);
    ASSERT_TRUE(CZylToolBar::LoadBarStates(nullptr, 0, nullptr));
    settle();
    const BarLayout loaded = layoutOf(frame);
    EXPECT_TRUE(loaded.hidden.count(kBottom)) << testing::PrintToString(loaded);
    EXPECT_TRUE(loaded.floating.count(kRight)) << testing::PrintToString(loaded);
    EXPECT_TRUE(loaded.floating.count(kFloating));
}

}  // namespace

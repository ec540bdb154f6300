// The image and text exports called as another module calls them: the
// workbench runs a script whose verb `call` opens a report holding the
// top-level image frame "Micrograph", loads an image into a buffer and
// fills the frame by name; refusals answer FALSE, a declined question
// raises the silent stop. The saved report's pages are read with sqlite3.
// Another script sets the text "Caption" inside a group.
#include "framed_report.h"
#include "image_frame.h"
#include "report_doc.h"
#include "report_fixture.h"

#include <filesystem>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

class FrameExportsScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "script";
        fs::create_directories(dir / "reports");
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini",
                           "[Report]\nDocumentDirectory=" + (dir / "reports").string() +
                               "\nUserTemplateDirectory=" + (dir / "reports").string() +
                               "\nWorkgroupTemplateDirectory=" + (dir / "reports").string() + "\nTemplateFile=" +
                               shipped() + "\n");
    }
    static std::string shipped() { return std::string(REPORT_TEST_PROGRAM_DIR) + "/Report/General/Normal.zrt"; }

    // A report "framed.zrd" whose first page holds the frame.
    std::string makeFramedReport() {
        return reptest::makeFramedReport(shipped(), dir / "work", dir / "reports", "framed");
    }

    orvtest::ToolResult run(const std::string& script) const {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool(std::string(REPORT_TEST_PROGRAM_DIR) + "/orvantix",
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    fs::path dir;
};

TEST_F(FrameExportsScript, AFrameNamedByTheScriptTakesTheBuffersImage) {
    const std::string report = makeFramedReport();
    ASSERT_TRUE(fs::is_regular_file(report));
    const std::string image = (dir / "grey.tif").string();
    runPython("from PIL import Image\nImage.new('L', (64, 48), 90).save(r'" + image + "')\n");

    const auto r = run("call Report repOpenDocument \"" + report +
                       "\"\n"
                       "call zylbase imgAlloc 1 1 1\n"
                       "call zylbase imgLoad imgAlloc \"" + image +
                       "\"\n"
                       "call Report repInsImgFromFramebuffer \"Micrograph\" 65535\n"
                       "call Report repInsImgFromFramebuffer \"No such frame\" imgAlloc\n"
                       "call Report repInsImgFromDatabase \"Micrograph\" -1\n"
                       "answer no\n"
                       "call Report repInsImgFromFramebuffer \"Micrograph\" imgAlloc\n"
                       "answer yes\n"
                       "call Report repInsImgFromFramebuffer \"Micrograph\" imgAlloc\n"
                       "call Report repSaveDocument null\n"
                       "close\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("call repOpenDocument = 1\n"), std::string::npos) << r.out;
    // Refused: no buffer, no such frame, a negative record id.
    EXPECT_NE(r.out.find("call repInsImgFromFramebuffer = 0\ncall repInsImgFromFramebuffer = 0\n"
                         "call repInsImgFromDatabase = 0\n"),
              std::string::npos)
        << r.out;
    // The loaded buffer has no file name of its own: question 536, whose
    // No ends the fill silently and whose Yes takes the pixels.
    const size_t asked = r.out.find("message box \"Image buffer 1 holds pixels that no saved file shows.");
    ASSERT_NE(asked, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("call repInsImgFromFramebuffer raised 0xE12C8400 at 5060301\n", asked), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("call repInsImgFromFramebuffer = 1\n", asked), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("call repSaveDocument = 1\n"), std::string::npos) << r.out;

    // The filled page was stored with the report, and with it the image it
    // shows: the page's row in PageImage keeps the image from the clean-up
    // of unused images that saving does.
    EXPECT_EQ(sqlite(report, "SELECT PageNumber FROM Pages WHERE Deleted = 0;"), "1\n");
    EXPECT_EQ(sqlite(report, "SELECT COUNT(*) FROM Images WHERE Deleted = 0;"), "1\n");
    EXPECT_EQ(sqlite(report,
                     "SELECT COUNT(*) FROM PageImage JOIN Pages ON Pages.PageID = PageImage.PageID "
                     "JOIN Images ON Images.ImageID = PageImage.ImageID WHERE Pages.PageNumber = 1 AND Images.Deleted = 0;"),
              "1\n");
}

TEST_F(FrameExportsScript, ANamedTextInsideAGroupTakesTheScriptsText) {
    const std::string report = makeCaptionedReport(shipped(), dir / "work", dir / "reports", "captioned");
    ASSERT_TRUE(fs::is_regular_file(report));
    const auto r = run("call Report repOpenDocument \"" + report +
                       "\"\n"
                       "call Report repSetText \"Box\" \"a rectangle\"\n"
                       "call Report repSetText \"No such text\" \"missing\"\n"
                       "call Report repSetText \"Caption\" \"Stained 24 h\"\n"
                       "call Report repSaveDocument null\n"
                       "close\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("call repSetText = 0\ncall repSetText = 0\ncall repSetText = 1\ncall repSaveDocument = 1\n"),
              std::string::npos)
        << r.out;

    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    model.GetDatabase().Open(report.c_str(), 0);
    model.OpenReport(FALSE);
    const auto* caption = dynamic_cast<CODTextComponent*>(model.FindComponent("Caption", TRUE));
    ASSERT_NE(caption, nullptr);
    EXPECT_STREQ(caption->GetText().GetString(), "Stained 24 h");
    ASSERT_NE(caption->GetParent(), &model) << "still inside its group";
    model.CloseDatabase();
}

}  // namespace

// A written document opened by a word processor: LibreOffice converts it
// to PDF and pdftotext finds its texts.
#include "rtf_test_support.h"

#include <algorithm>
#include <filesystem>

using namespace rtftest;
namespace fs = std::filesystem;

// Two pages with the same three shapes go through the writer and then through several tools: the
// conversion gives the PDF, and the text, the page count and the picture list are each read from
// that PDF.
TEST(RtfWordProcessor, LibreOfficeReadsTextShapesAndPictures)
{
    const fs::path folder = orvtest::tempDir() / "office";
    fs::create_directories(folder);
    const fs::path rtf = folder / "report.rtf";
    CRtfWriter writer;
    writer.Open(rtf.c_str());
    writer.SetDocVariable("ReportVersion", "1.01.113");
    for (int number = 1; number <= 2; ++number) {
        const CRtfPageGeometry page = letterPage();
        writer.BeginPage(&page);
        CRtfTextBoxShape box;
        box.SetRect(0, 0, 6000, 1200, 1);
        // The first page tries what needs escaping: braces, a line break and the byte E9, which is
        // é in Windows-1252. pdftotext prints UTF-8, so the same letter is looked for below as C3
        // A9.
        box.SetText(number == 1 ? "Workbench caption {one}\r\nCaf\xE9 line" : "Second page text");
        box.SetFont(writer, "DejaVu Sans", 24);
        box.SetTextColor(writer, RGB(0, 0, 160));
        box.SetFilled(FALSE);
        writer.WriteShape(box);
        CRtfFreeformShape frame;
        frame.SetRect(0, 1500, 3000, 2000, 1);
        frame.SetShapeType(CRtfFreeformShape::kRectangle);
        frame.SetOutline(TRUE);
        frame.SetFillPattern(2);
        frame.SetFillColor(RGB(0, 128, 0));
        frame.SetPatternBackColor(RGB(255, 255, 255));
        writer.WriteShape(frame);
        CRtfPictureShape picture;
        picture.SetId(number == 1 ? "1" : "2");
        picture.SetRect(3500, 1500, 2000, 2000, 1);
        picture.SetDIB(gradientDIB(80, 80), 40, 40, TRUE);
        picture.SetJpegQuality(number == 1 ? 0 : 80, 0);
        writer.WriteShape(picture);
        writer.EndPage();
    }
    writer.Finish();

    // A profile folder of its own keeps the run apart from a LibreOffice already open on the
    // user's profile, which would otherwise take over the request.
    const std::string profile = "-env:UserInstallation=file://" + (orvtest::tempDir() / "office-profile").string();
    const orvtest::ToolResult converted = orvtest::runTool(
        "soffice", {profile, "--headless", "--convert-to", "pdf", "--outdir", folder.string(), rtf.string()});
    ASSERT_EQ(converted.exitCode, 0) << converted.out << converted.err;
    const fs::path pdf = folder / "report.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << converted.out << converted.err;
    const std::string text = orvtest::runTool("pdftotext", {pdf.string(), "-"}).out;
    EXPECT_NE(text.find("Workbench caption {one}"), std::string::npos) << text;
    EXPECT_NE(text.find("Caf\xC3\xA9 line"), std::string::npos) << text;
    EXPECT_NE(text.find("Second page text"), std::string::npos) << text;
    const std::string info = orvtest::runTool("pdfinfo", {pdf.string()}).out;
    // The blanks belong to pdfinfo's column layout and are matched as they stand.
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    const std::string images = orvtest::runTool("pdfimages", {"-list", pdf.string()}).out;
    // pdfimages -list prints two heading lines and then one line for each image, so four line ends
    // mean at least two images.
    EXPECT_GE(std::count(images.begin(), images.end(), '\n'), 4) << images;
}

// The chart server's pictures read by independent tools: the bitmap by
// ImageMagick and Pillow, the Windows metafile by libwmf, the enhanced
// metafile by emf2svg, the printed page by poppler.
#include <cstdlib>
#include <fstream>
#include <vector>

#include <orvtest/orvtest.h>

#include "chart_fixture.h"

namespace {

using ChartInterop = ChartFixture;
namespace fs = std::filesystem;

// The page count that pdfinfo reports.
int pages(const std::string& info) {
    const size_t at = info.find("Pages:");
    // The 6 skips "Pages:" itself, and atoi passes over the blanks before the number. Output
    // without that line gives 0, so a failed pdfinfo run also fails the test.
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

TEST_F(ChartInterop, BitmapFileIsReadByImageMagickAndPillow) {
    drawSample();
    const fs::path file = orvtest::tempDir() / "chart.bmp";
    ASSERT_EQ(chartExport(nullptr, CHART_EXPORT_BMP, 0, file.c_str()), 0);
    const auto identify = orvtest::runTool("identify", {"-format", "%m %w %h", file.string()});
    EXPECT_EQ(identify.out, "BMP3 1200 800");
    // The middle point of the green curve: page (750, 500) is pixel (600, 400).
    const auto pillow = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); "
         "print(any(im.getpixel((600, 400 + d)) == (0, 128, 0) for d in range(-3, 4)), im.getpixel((10, 10)))",
         file.string()});
    // At 0.8 pixels per page unit the point is 750 * 0.8 = 600 across and (1000 - 500) * 0.8 = 400
    // down. Rows 397 to 403 are accepted, and pixel (10, 10) must still be white background.
    EXPECT_EQ(pillow.out, "True (255, 255, 255)\n") << pillow.err;
}

TEST_F(ChartInterop, MetafileFileKeepsItsTextForLibwmf) {
    drawSample();
    const fs::path file = orvtest::tempDir() / "chart.wmf";
    ASSERT_EQ(chartExport(nullptr, CHART_EXPORT_WMF, 0, file.c_str()), 0);
    const auto svg = orvtest::runTool("wmf2svg", {"-o", (orvtest::tempDir() / "chart.svg").string(), file.string()});
    ASSERT_EQ(svg.exitCode, 0) << svg.err;
    const std::string text = orvtest::readFile(orvtest::tempDir() / "chart.svg");
    // The angle brackets require the whole title as the content of one SVG element, so text split
    // into letters or drawn as outlines would fail.
    EXPECT_NE(text.find(">Title<"), std::string::npos) << text.substr(0, 2000);
}

TEST_F(ChartInterop, EnhancedMetafileKeepsItsTextForEmf2svg) {
    drawSample();
    ASSERT_EQ(chartCopyToClipboard(nullptr, CHART_CLIP_METAFILE, 1), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto enhanced = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    const fs::path file = orvtest::tempDir() / "chart.emf";
    ASSERT_TRUE(enhanced);
    // The copy is written to the file before CloseClipboard, because the original handle belongs
    // to the clipboard and may not be used afterwards.
    HENHMETAFILE copy = CopyEnhMetaFile(enhanced, file.c_str());
    CloseClipboard();
    ASSERT_TRUE(copy);
    // For a metafile kept in a file this frees only the handle; the file stays for the converter
    // to read.
    DeleteEnhMetaFile(copy);
    const auto svg = orvtest::runTool("emf2svg-conv", {"-i", file.string(), "-o", (orvtest::tempDir() / "e.svg").string()});
    ASSERT_EQ(svg.exitCode, 0) << svg.err;
    const std::string text = orvtest::readFile(orvtest::tempDir() / "e.svg");
    EXPECT_NE(text.find("Title"), std::string::npos) << text.substr(0, 2000);
}

TEST_F(ChartInterop, PrintedPageIsOnePdfPageWithTheText) {
    drawSample();
    const fs::path pdf = orvtest::tempDir() / "printed.pdf";
    ASSERT_EQ(chartPrinterOpen("", pdf.c_str(), CHART_PRINT_PAGE), 0);
    double width = 0, height = 0;
    ASSERT_EQ(chartPrinterMetrics(&width, &height), 0);
    EXPECT_GT(width, 1900);  // A4 less the margins, in 0.1 mm
    ASSERT_EQ(chartPrint(0, 1, 3), 0);
    // The printer is closed before the tools open the PDF, so they run only after the print job
    // has ended.
    chartPrinterClose();
    const auto info = orvtest::runTool("pdfinfo", {pdf.string()});
    EXPECT_EQ(pages(info.out), 1) << info.out;
    // The dash makes pdftotext write to standard output, where the test reads it.
    const auto text = orvtest::runTool("pdftotext", {pdf.string(), "-"});
    EXPECT_NE(text.out.find("Title"), std::string::npos) << text.out;
    // An unknown printer name must be refused, whereas the empty name with an output path was
    // accepted above.
    EXPECT_EQ(chartPrinterOpen("No Such Printer", "", CHART_PRINT_PAGE), -1);
}

}  // namespace

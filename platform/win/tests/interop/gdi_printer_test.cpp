// The stand-in printer writes PDF documents that an outside reader
// (pdfinfo of poppler-utils) accepts, with the pages and paper asked for.
#include <windows.h>

#include <orvtest/environment.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// The tests start from this letter, portrait, 300 dpi setup and change single members. dmFields
// names the members that count, so a member set without its flag is not requested.
DEVMODE letter() {
    DEVMODE dm{};
    // At most CCHDEVICENAME - 1 characters are copied into the zeroed structure, so the name stays
    // terminated.
    std::strncpy(dm.dmDeviceName, ORV_PRINTER_NAME, CCHDEVICENAME - 1);
    dm.dmSize = sizeof(dm);
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPrintQuality = 300;
    return dm;
}

// pdfinfo's report as key -> value ("Pages" -> "3").
std::map<std::string, std::string> pdfinfo(const std::filesystem::path& file) {
    // A failed run is reported but does not stop the test; the map then simply lacks the expected
    // keys.
    orvtest::ToolResult r = orvtest::runTool("pdfinfo", {file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, std::string> fields;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        // Only the first colon separates key and value, so values that contain colons, such as
        // times, stay whole. Lines without one are skipped.
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        size_t value = line.find_first_not_of(' ', colon + 1);
        // Padding after the colon is dropped; a key with nothing but spaces behind it gets an
        // empty value.
        fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
    }
    return fields;
}

TEST(GdiPrinter, DeviceCapsDescribeThePaper) {
    DEVMODE dm = letter();
    HDC dc = CreateDC(nullptr, ORV_PRINTER_NAME, nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    // 8.5 inches at 300 dots per inch make 2550 dots, and 11 inches make 3300.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2550);   // 8.5 in
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 3300);  // 11 in
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 75);   // 0.25 in
    // The printable width is the paper less the offset of 75 dots on both sides.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2550 - 150);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3300 - 150);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    DeleteDC(dc);

    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dc = CreateDC(nullptr, ORV_PRINTER_NAME, nullptr, &dm);
    // Landscape swaps the sides, so the long one becomes the width.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 3300);
    DeleteDC(dc);
    EXPECT_EQ(CreateDC(nullptr, "Some Other Printer", nullptr, nullptr), nullptr);
}

TEST(GdiPrinter, ThreePageDocumentIsAValidPdf) {
    DEVMODE dm = letter();
    HDC dc = CreateDC("WINSPOOL", ORV_PRINTER_NAME, nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    std::filesystem::path out = orvtest::tempDir() / "report.pdf";
    std::string path = out.string();
    DOCINFO di{sizeof(DOCINFO), "Quarterly report", path.c_str(), nullptr, 0};
    EXPECT_EQ(EndPage(dc), SP_ERROR);  // no document yet
    ASSERT_GT(StartDoc(dc, &di), 0);
    HFONT font = CreateFont(-100, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    for (int page = 1; page <= 3; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        std::string title = "Page " + std::to_string(page);
        TextOut(dc, 100, 100, title.c_str(), static_cast<int>(title.size()));
        Rectangle(dc, 100, 300, 1200, 900);
        MoveToEx(dc, 100, 1000, nullptr);
        LineTo(dc, 2000, 1000);
        ASSERT_GT(EndPage(dc), 0);
    }
    // The font stays selected across all three pages and is released only after the last, before
    // it is deleted.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    // The document is complete only after EndDoc, so pdfinfo must not read the file earlier.
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    auto info = pdfinfo(out);
    EXPECT_EQ(info["Pages"], "3");
    // PDF sizes are in points, 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792. Searching
    // backwards from position 0 tests for a prefix, because pdfinfo may add the paper name after
    // the size.
    EXPECT_EQ(info["Page size"].rfind("612 x 792 pts", 0), 0u) << info["Page size"];
    EXPECT_EQ(info["Title"], "Quarterly report");
}

TEST(GdiPrinter, PaperFromTheDevModeAndAbortedDocuments) {
    DEVMODE dm = letter();
    // DM_PRINTQUALITY is left out here, so the 300 dpi from letter() is no longer requested.
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    dm.dmPaperSize = DMPAPER_A5;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    std::filesystem::path out = orvtest::tempDir() / "a5.pdf";
    // The output file may also come from CreateDC's output argument.
    HDC dc = CreateDC(nullptr, ORV_PRINTER_NAME, out.string().c_str(), &dm);
    // The document names no output itself, which leaves the path given to CreateDC to decide.
    DOCINFO di{sizeof(DOCINFO), "A5", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    StartPage(dc);
    EndPage(dc);
    EndDoc(dc);
    auto info = pdfinfo(out);
    EXPECT_EQ(info["Pages"], "1");
    // A5 landscape: 210 x 148 mm.
    EXPECT_EQ(info["Page size"].rfind("595 x 420 pts", 0), 0u) << info["Page size"];

    std::filesystem::path aborted = orvtest::tempDir() / "aborted.pdf";
    std::string path = aborted.string();
    DOCINFO ai{sizeof(DOCINFO), "Aborted", path.c_str(), nullptr, 0};
    // The same device context takes a second document, and the path in its DOCINFO now wins over
    // the one from CreateDC.
    ASSERT_GT(StartDoc(dc, &ai), 0);
    StartPage(dc);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(aborted));
    // AbortDoc ended the document as well as removing its file, so a new page has nowhere to go.
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    DeleteDC(dc);
}

TEST(GdiPrinter, ThePrintToFilePortWritesWhereTheDocumentWouldGo) {
    const std::filesystem::path folder = orvtest::tempDir() / "port";
    std::filesystem::create_directories(folder);
    // TMPDIR points to a folder of this test while the variable is in scope, so the file can be
    // looked for there.
    const orvtest::ScopedVariable temporary("TMPDIR", folder.string());
    DEVMODE dm = letter();
    HDC dc = CreateDC("WINSPOOL", ORV_PRINTER_NAME, nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    DOCINFO di{sizeof(DOCINFO), "Filed", "FILE:", nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    TextOut(dc, 100, 100, "Filed", 5);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    // "FILE:" names a port and must not become a file of that name; the document lands in the
    // temporary folder, named after its title.
    EXPECT_FALSE(std::filesystem::exists("FILE:"));
    EXPECT_EQ(pdfinfo(folder / "Filed.pdf")["Pages"], "1");
}

}  // namespace

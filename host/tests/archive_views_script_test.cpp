// The archive window as a person uses it, through the host script: an
// archive made and opened again, its gallery pictured, its records
// selected, the form, the sheet and the gallery shown in turn, and the
// selection printed (a page a record, to the PDF printer). The pictures
// are read back with Pillow, the printout with pdftotext and pdfinfo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "script_test.h"
#include "two_record_archive.h"

namespace {

namespace fs = std::filesystem;

class ArchiveViewsScript : public hosttest::PrintingScriptTest {
protected:
    void SetUp() override {
        PrintingScriptTest::SetUp();
        hosttest::makeTwoRecordArchive(dir);
    }

    // The share of pixels that differ between the archive window's place in
    // two pictures (the window as listed in the first picture's render).
    double changed(const std::string& first, const std::string& second, const std::string& out) {
        const std::regex place("\"lab\\.oar\" \\(type 12[^\\n]* at (-?\\d+),(-?\\d+) size (\\d+)x(\\d+)");
        std::smatch m;
        const size_t at = out.find("render " + first);
        const std::string listing = at == std::string::npos ? std::string() : out.substr(at);
        if (!std::regex_search(listing, m, place)) return -1;
        const auto r = python({"-c",
                               "import sys\nfrom PIL import Image, ImageChops\n"
                               "x, y, w, h = (int(v) for v in sys.argv[3:7])\n"
                               "a = Image.open(sys.argv[1]).convert('RGB').crop((x, y, x + w, y + h))\n"
                               "b = Image.open(sys.argv[2]).convert('RGB').crop((x, y, x + w, y + h))\n"
                               "d = ImageChops.difference(a, b).convert('L')\n"
                               "print(sum(1 for v in d.getdata() if v > 16) / (w * h))\n",
                               (dir / first).string(), (dir / second).string(), m[1], m[2], m[3], m[4]});
        return r.exitCode == 0 ? std::atof(r.out.c_str()) : -1;
    }

    static orvtest::ToolResult python(const std::vector<std::string>& args) {
        return orvtest::runTool(orvtest::kPython, args);
    }
};

TEST_F(ArchiveViewsScript, OpenedGalleryRenderedSelectedViewsSwitchedAndPrinted) {
    const auto r =
        run("open lab.oar\n"
            "render gallery.png\n"
            "command 3481\n"
            "command 3451\n"
            "render form.png\n"
            "command 3452\n"
            "render sheet.png\n"
            "command 3489\n"
            "render gallery-again.png\n"
            "answer ok\n"
            "command 57607\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* line : {"command 3481: carried out", "command 3451: carried out", "command 3452: carried out",
                             "command 3489: carried out", "command 57607: carried out"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;

    // The pictures stay as test artefacts.
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    for (const char* picture : {"gallery.png", "form.png", "sheet.png", "gallery-again.png"})
        fs::copy_file(dir / picture, artefacts / (std::string("archive-views-") + picture),
                      fs::copy_options::overwrite_existing);

    // Each view looks different; the gallery looks as it did.
    const double formChange = changed("gallery.png", "form.png", r.out);
    const double sheetChange = changed("form.png", "sheet.png", r.out);
    const double galleryChange = changed("gallery.png", "gallery-again.png", r.out);
    EXPECT_GT(formChange, 0.05) << r.out;
    EXPECT_GT(sheetChange, 0.05) << r.out;
    EXPECT_GE(galleryChange, 0.0) << r.out;
    EXPECT_LT(galleryChange, 0.02) << "the gallery came back changed";

    // A page a selected record, in the archive's order.
    fs::path pdf;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".pdf") pdf = entry.path();
    ASSERT_FALSE(pdf.empty()) << "nothing printed\n" << r.out;
    const std::string info = orvtest::runTool("pdfinfo", {pdf.string()}).out;
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    const std::string text = orvtest::runTool("pdftotext", {pdf.string(), "-"}).out;
    const size_t ramp = text.find("Grey ramp"), red = text.find("Red square");
    ASSERT_NE(ramp, std::string::npos) << text;
    ASSERT_NE(red, std::string::npos) << text;
    EXPECT_LT(ramp, red) << text;
}

}  // namespace

// A report printed through the workbench's script: three pages made with
// the editor's tools (a typed word on each, a red image in a frame on the
// first) printed by the module's export and by the host's print command
// with the dialog answered; the PDF printer's file read with pdfinfo,
// pdftotext and pdftoppm, the window's pictures with Pillow.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "orvtest/environment.h"
#include "orvtest/pdf_pages.h"
#include "report_script.h"

namespace reportprint {

using namespace reportscript;

constexpr const char* kPrintPictures = "host/tests/report_print_pictures.py";
const char* const kWords[] = {"ALPHA", "BRAVO", "DELTA"};

class ReportPrintScript : public ReportScript {
protected:
    void SetUp() override {
        ReportScript::SetUp();
        printer = dir / "printer";
        fs::create_directories(printer);
        printerFolder = std::make_unique<orvtest::ScopedVariable>("TMPDIR", printer.string());
        writeProfile(kLook);
        const auto written = orvtest::runTool(
            orvtest::kPython, {"-c", "import sys\nfrom PIL import Image\n"
                                     "Image.new('RGB', (64, 48), (200, 30, 30)).save(sys.argv[1])\n",
                               (dir / "red.png").string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
        page = measurePage();
    }


    // A word typed into a new text placed with the text tool.
    std::string typed(const std::string& word) const {
        std::string script = "call Report rtInsertObjectI 2\nclick " + at(105, 200) + "\n";
        for (char c : word) script += std::string("key ") + c + "\n";
        return script + "key Escape\n";
    }

    // The three pages made with the editor, page 1 current again.
    std::string threePages() const {
        return "open " + (dir / "red.png").string() +
               "\ncall Report repNewDocument 0 null\ncall Report rtInsertImageI 0\ndrag " + at(30, 30) + " " +
               at(110, 90) + "\ncall Report repInsImgFromFramebuffer \"Image 1\" 1\n" + typed(kWords[0]) +
               "call Report repNewPage 1 null\n" + typed(kWords[1]) + "call Report repNewPage 1 null\n" +
               typed(kWords[2]) + "call Report repGotoPage 1\n";
    }

    // The one document the printer wrote, read back page by page.
    std::vector<std::string> printedPages() const {
        const std::vector<fs::path> files = pdfFiles();
        if (files.size() != 1) {
            ADD_FAILURE() << files.size() << " documents printed";
            return {};
        }
        return orvtest::pdfPages(files[0]);
    }
    std::vector<fs::path> pdfFiles() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(printer))
            if (entry.path().extension() == ".pdf") files.push_back(entry.path());
        return files;
    }
    // The printed pages' words in order, "?" for a page without one.
    std::string wordsPrinted() const {
        std::string words;
        for (const std::string& text : printedPages()) {
            std::string found = "?";
            for (const char* word : kWords)
                if (std::regex_search(text, std::regex(word, std::regex::icase))) found = word;
            words += (words.empty() ? "" : " ") + found;
        }
        return words;
    }
    void removePrinted() const {
        for (const fs::path& file : pdfFiles()) fs::remove(file);
    }

    // A grid and a page border on the screen, which the print leaves out.
    static constexpr const char* kLook = "DocumentAutoZ=1\nPageSize=9\nPageOrientation=1\nShowGrid=1\nShowBorder=1\n";

    fs::path printer;
    std::unique_ptr<orvtest::ScopedVariable> printerFolder;
};

}  // namespace reportprint

using namespace reportprint;

TEST_F(ReportPrintScript, ThePagesPrintInOrderWithTheImageWhereItsFrameIsAndTheWindowLooksAsBefore) {
    const fs::path saved = dir / "lab.zrd";
    const fs::path before = dir / "before.png", after = dir / "after.png";
    const auto r = run(threePages() + "render " + before.string() + "\ncall Report repPrint 0\nrender " +
                       after.string() + "\nsave " + saved.string() + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("call repPrint = 1\n"), std::string::npos) << r.out;
    EXPECT_EQ(wordsPrinted(), "ALPHA BRAVO DELTA") << r.out;

    // Grid, border, ground, pictures and the page shown are as before.
    std::vector<std::string> whole{"diff", before.string(), after.string()};
    for (const std::string& v : page.args()) whole.push_back(v);
    EXPECT_EQ(python(whole, kEditPictures), "diff 0\n");

    // The image lies on the paper where it lies on the page on the screen.
    std::vector<std::string> onScreen{"red", before.string()};
    for (const std::string& v : page.args()) onScreen.push_back(v);
    const std::string screen = python(onScreen, kPrintPictures);
    const auto files = pdfFiles();
    ASSERT_EQ(files.size(), 1u);
    const fs::path paper = dir / "paper";
    ASSERT_EQ(orvtest::runTool("/usr/bin/pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile",
                                                     files[0].string(), paper.string()})
                  .exitCode,
              0);
    const auto size = orvtest::runTool(orvtest::kPython, {"-c", "import sys\nfrom PIL import Image\n"
                                                                "print('%d %d' % Image.open(sys.argv[1]).size)",
                                                          paper.string() + ".png"});
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(size.out.c_str(), "%d %d", &width, &height), 2) << size.err;
    const std::string printed =
        python({"red", paper.string() + ".png", "0", "0", std::to_string(width), std::to_string(height)},
               kPrintPictures);
    double s[4] = {}, p[4] = {};
    ASSERT_EQ(std::sscanf(screen.c_str(), "red %lf %lf %lf %lf", &s[0], &s[1], &s[2], &s[3]), 4) << screen;
    ASSERT_EQ(std::sscanf(printed.c_str(), "red %lf %lf %lf %lf", &p[0], &p[1], &p[2], &p[3]), 4) << printed;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], s[i], 0.02) << screen << " on the screen, " << printed << " printed";
}

TEST_F(ReportPrintScript, RememberedCopiesCollatedOrNotAndARangeBeyondTheLastPage) {
    const fs::path saved = dir / "lab.zrd";
    const auto made = run(threePages() + "save " + saved.string() + "\nquit\n");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    struct Case {
        const char* settings;
        const char* script;
        const char* words;
    };
    const Case cases[] = {
        {"PrintInfoValid=1\nPrintCopies=2\nPrintCollate=1\n", "answer ok\ncommand 107\n",
         "ALPHA BRAVO DELTA ALPHA BRAVO DELTA"},
        {"PrintInfoValid=1\nPrintCopies=2\nPrintCollate=0\n", "answer ok\ncommand 107\n",
         "ALPHA ALPHA BRAVO BRAVO DELTA DELTA"},
        {"PrintInfoValid=1\nPrintRangeMode=2\nPrintRangeFrom=2\nPrintRangeTo=9\n", "call Report repPrint 0\n",
         "BRAVO DELTA"},
    };
    for (const Case& c : cases) {
        removePrinted();
        writeProfile(std::string(kLook) + c.settings);
        const auto r = run("open " + saved.string() + "\n" + c.script + "quit\n");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(wordsPrinted(), c.words) << c.settings << r.out;
    }
}

TEST_F(ReportPrintScript, ThePageOfAPageTemplatePrintsOnceWhateverRangeIsRemembered) {
    writeProfile(std::string(kLook) + "PrintInfoValid=1\nPrintRangeMode=2\nPrintRangeFrom=2\nPrintRangeTo=9\n");
    const auto r =
        run("call Report repNewDocument 1 null\n" + typed(kWords[1]) + "call Report repPrint 0\nanswer no\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("call repPrint = 1\n"), std::string::npos) << r.out;
    EXPECT_EQ(wordsPrinted(), "BRAVO") << r.out;
}

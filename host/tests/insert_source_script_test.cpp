// Database > Insert through the host script: open images chosen in the
// insert-from-documents dialog (a Fourier transform refused with a message
// once per listing), and image files from disk named by the macro form of
// insert-from-files. The records are read back with sqlite3.
#include <gtest/gtest.h>

#include <string>

#include "script_test.h"

namespace {

namespace fs = std::filesystem;

// Each test plays one script against a fresh set of pictures and then checks two things: what the
// run printed, and the rows the archive holds once the workbench has ended.
class InsertSourceScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        // The base goes first: the pictures below are written into its dir.
        ScriptTest::SetUp();
        // Every picture has its own size, so a row of width and height alone tells which one was
        // filed. numpy gives rows first: reshape(16, 24) is 24 wide and 16 high and reads back as
        // 24|16. Its values run to 383, hence 16 bits.
        const auto made = orvtest::runTool(
            orvtest::kPython, {"-c",
                               "import sys\nimport numpy, tifffile\nfrom PIL import Image\n"
                               "Image.new('L', (40, 30), 80).save(sys.argv[1] + '/cells.png')\n"
                               "Image.new('RGB', (50, 20), (200, 30, 30)).save(sys.argv[1] + '/grains.png')\n"
                               "tifffile.imwrite(sys.argv[1] + '/stack.tif', "
                               "numpy.arange(24 * 16, dtype=numpy.uint16).reshape(16, 24))\n",
                               dir.string()});
        // A fatal failure here also keeps the test body from running without its pictures.
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

    std::string archiveLines() const { return "command 3462 \"lab\" \"" + dir.string() + "\" \"images\" \"\" -1\n"; }

    // Each record's name source and size, in the order filed.
    std::string records() const {
        // sqlite3 prints a row per line with | between the columns, the form the tests compare
        // with.
        const auto r = orvtest::runTool(
            "sqlite3", {(dir / "lab_Records.orr").string(), "select Width, Height from images order by \"Record ID\""});
        // On failure the error text stands in for the rows, so the comparison fails and shows the
        // reason.
        return r.exitCode == 0 ? r.out : r.err;
    }

    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        // The search resumes one character after each hit, so overlapping hits count too: "aa" is
        // found twice in "aaa".
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(InsertSourceScript, CheckedOpenImagesBecomeRecordsAndAFourierImageIsRefusedInEachListing) {
    // The script addresses the allocated image as 3, so both loads have to stay ahead of it. The
    // archive is named before the first 3464, which files into it.
    const auto r = run("load \"" + (dir / "cells.png").string() + "\" 1\n" +           //
                       "load \"" + (dir / "grains.png").string() + "\" 2\n" +          //
                       "call kpx imgAlloc 8 8 4\n"                                     //
                       "call zylbase imgSetPropStr 3 1 \"Transform\"\n" +              //
                       archiveLines() +                                                //
                       "answer ok\n"                                                   //
                       "command 3464\n"                                                //
                       "render insert-documents.png \"Insert from Open Documents\"\n"  //
                       "press 1002\n"                                                  //
                       "press 1001\n"                                                  //
                       "press 1005\n"                                                  //
                       "press 1\n"                                                     //
                       "press 1\n"                                                     //
                       "press 1\n"                                                     //
                       "command 3464\n"                                                //
                       "press 2\n"                                                     //
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(count(r.out, "message box \"The image Transform is a Fourier transform"), 2u) << r.out;
    EXPECT_EQ(count(r.out, "command 3464: carried out (result 1)"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "command 3464: carried out (result 2)"), 1u) << "the second listing cancelled\n" << r.out;
    // No 8|8 row: the transform was not filed. No repeated rows either: the cancelled listing
    // added nothing.
    EXPECT_EQ(records(), "40|30\n50|20\n");
    // The dialog stays as a test artefact.
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    // Without the overwrite option a second run would throw on the picture left by the first.
    fs::copy_file(dir / "insert-documents.png", artefacts / "insert-documents.png",
                  fs::copy_options::overwrite_existing);
}

TEST_F(InsertSourceScript, FilesNamedByTheMacroFormAreFiledWithoutAskingAMissingOneIsNot) {
    // The missing file comes last, so both good files are handled before anything fails. No press
    // follows a 3465, unlike the 3456 before them.
    const auto r = run("load \"" + (dir / "cells.png").string() + "\" 1\n" + archiveLines() +
                       "command 3456 1 \"first\"\n"
                       "press 1\n"
                       "press 1\n"
                       "command 3465 \"" +
                       (dir / "grains.png").string() + "\"\n" + "command 3465 \"" + (dir / "stack.tif").string() +
                       "\"\n" + "command 3465 \"" + (dir / "missing.tif").string() + "\"\n" + "quit\n");
    // One command that fails is enough to make the whole run's exit code non-zero.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("missing.tif\": command 3465 was not carried out"), std::string::npos) << r.out << r.err;
    // Only the two files that were filed are reported on the output; the refusal goes to the error
    // stream.
    EXPECT_EQ(count(r.out, "command 3465"), 2u) << r.out;
    // The first row is the open image filed by 3456, the other two are the files in the order
    // named.
    EXPECT_EQ(records(), "40|30\n50|20\n24|16\n");
}

}  // namespace

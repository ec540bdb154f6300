// Files attached to archive records through the whole workbench: Database >
// Documents > Attach Files in its macro form and the archive's export
// dbInsertDocumentFile fill the record's documents folder, whose files the
// record counts (read back with SQLite's shell); Load Record Images opens
// the selected records' images and their documents by kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "emsa_spectrum.h"
#include "orvtest/orvtest.h"
#include "script_test.h"
#include "two_record_archive.h"

namespace {

namespace fs = std::filesystem;

// Fixture with a fresh archive of two records for each test. The helpers look at the outcome from
// outside the workbench: sql reads the records' database file, documentsFolder and filesIn look at
// the disk. A test can therefore compare what a record claims with what its folder really holds.
class ArchiveDocumentsScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        // The archive is built inside dir, which belongs to the base fixture, so the base has to
        // be set up first.
        ScriptTest::SetUp();
        hosttest::makeTwoRecordArchive(dir);
    }
    // The answer keeps the shell's line ends, so expected values end in \n. On failure the error
    // text is returned instead, which makes the comparison fail and show the reason.
    std::string sql(const std::string& query) const {
        const auto r = orvtest::runTool("sqlite3", {(dir / "lab_Records.orr").string(), query});
        return r.exitCode == 0 ? r.out : r.err;
    }
    // The documents folder of record n ("" while it does not exist).
    fs::path documentsFolder(int n) const {
        // With the error code, a missing images folder gives an empty walk instead of an
        // exception. The walk is recursive because the folder lies inside a volume, and a record
        // can move to another volume.
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "images", error))
            if (entry.is_directory() && entry.path().filename() == "Documents " + std::to_string(n))
                return entry.path();
        // filesIn accepts this empty path and answers an empty list, so a missing folder shows up
        // as a plain mismatch in the tests.
        return {};
    }
    // The names of the files in a folder, sorted, with their total size.
    static std::vector<std::string> filesIn(const fs::path& folder, uintmax_t* bytes = nullptr) {
        std::vector<std::string> names;
        // Reset before the walk, so the caller gets 0 for a missing folder too.
        if (bytes) *bytes = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
                if (bytes) *bytes += entry.file_size();
            }
        // Directory order is unspecified, so the names are sorted for comparison. The order is by
        // character code: capitals come before small letters, and "Cells [2].tif" before "Cells
        // [2]1.tif" because the dot sorts before the digit.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Pictures written by Pillow: name -> width x height, grey.
    void writePictures(const std::vector<std::pair<std::string, std::pair<int, int>>>& pictures) const {
        for (const auto& [name, size] : pictures) {
            // Path and size travel as arguments rather than inside the Python source, so the path
            // needs no quoting there.
            const auto r = orvtest::runTool(
                orvtest::kPython,
                {"-c", "import sys\nfrom PIL import Image\nImage.new('L', (int(sys.argv[2]), int(sys.argv[3])), 77)"
                       ".save(sys.argv[1])\n",
                 (dir / name).string(), std::to_string(size.first), std::to_string(size.second)});
            ASSERT_EQ(r.exitCode, 0) << r.err;
        }
    }
    // One script line, with its line end, that attaches a file of dir in the macro form. It names
    // no record; straight after opening lab.oar the file goes to record 1.
    std::string attach(const std::string& name) const { return "command 3467 \"" + (dir / name).string() + "\"\n"; }
};

TEST_F(ArchiveDocumentsScript, TheRecordCountsTheFilesOfItsDocumentsFolderAfterEveryAttach) {
    orvtest::writeFile(dir / "note.txt", "seen under the microscope\n");
    orvtest::writeFile(dir / "values.csv", "a,b\n1,2\n");
    orvtest::writeFile(dir / "second.txt", "the red square\n");
    // The two attach lines go to record 1, while the export takes the record id as its last
    // argument. Its first two calls, with id 0 and with a null path, must fail, so record 2 ends
    // up with one file from the third call.
    const auto r = run("open lab.oar\n" + attach("note.txt") + attach("values.csv") +
                       "call Archive dbInsertDocumentFile \"" + (dir / "second.txt").string() + "\" 0\n" +
                       "call Archive dbInsertDocumentFile null 2\n" +
                       "call Archive dbInsertDocumentFile \"" + (dir / "second.txt").string() + "\" 2\n" +
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("command 3467 \"" + (dir / "note.txt").string() + "\": carried out (result 1)"),
              std::string::npos)
        << r.out;
    // Record id 0 and a null path change nothing.
    EXPECT_NE(r.out.find("call dbInsertDocumentFile = -1\ncall dbInsertDocumentFile = -1\n"
                         "call dbInsertDocumentFile = 0\n"),
              std::string::npos)
        << r.out;
    // The sizes are summed from the stored files and then expected in the database. Here note.txt
    // has 26 bytes and values.csv 8, so record 1 should read 1|2|34; second.txt has 15, giving
    // 2|1|15.
    uintmax_t first = 0, second = 0;
    EXPECT_EQ(filesIn(documentsFolder(1), &first), (std::vector<std::string>{"note.txt", "values.csv"}));
    EXPECT_EQ(filesIn(documentsFolder(2), &second), (std::vector<std::string>{"second.txt"}));
    EXPECT_EQ(orvtest::readFile(documentsFolder(1) / "note.txt"), "seen under the microscope\n");
    EXPECT_EQ(sql("select \"Record ID\", Documents, \"Document Files Size\" from images order by 1"),
              "1|2|" + std::to_string(first) + "\n2|1|" + std::to_string(second) + "\n");
}

TEST_F(ArchiveDocumentsScript, AnAttachedFileIsReplacedOnlyWhenTheUserSaysYes) {
    orvtest::writeFile(dir / "note.txt", "first\n");
    ASSERT_EQ(run("open lab.oar\n" + attach("note.txt") + "quit\n").exitCode, 0);
    // The source changes after the first attach, so the text of the stored file tells which
    // version was kept.
    orvtest::writeFile(dir / "note.txt", "second\n");
    // The order matters: "no" must come first, while the stored file still reads "first". After
    // "yes" it reads "second" and the refused case could no longer match.
    const struct {
        const char* answer;
        const char* kept;
    } cases[] = {{"no", "first\n"}, {"yes", "second\n"}};
    for (const auto& c : cases) {
        const auto r = run(std::string("open lab.oar\nanswer ") + c.answer + "\n" + attach("note.txt") + "quit\n");
        EXPECT_NE(r.out.find("already holds note.txt"), std::string::npos) << c.answer << "\n" << r.out;
        // A refused replacement attaches nothing: the command answers 0.
        EXPECT_EQ(r.exitCode == 0, std::string(c.answer) == "yes") << r.out;
        EXPECT_EQ(orvtest::readFile(documentsFolder(1) / "note.txt"), c.kept) << c.answer;
        // The count stays 1 in both cases, since a replacement adds no file.
        EXPECT_EQ(sql("select Documents from images where \"Record ID\" = 1"), "1\n") << c.answer;
    }
}

TEST_F(ArchiveDocumentsScript, LoadRecordImagesFillsConsecutiveBuffersAndSkipsLockFiles) {
    // Each picture has its own size, so the size in a buffer's line identifies the picture that
    // was loaded there.
    writePictures({{"wide.png", {30, 20}}, {"flat.png", {40, 10}}, {"used.png", {12, 12}}});
    orvtest::writeFile(dir / "note.txt", "a note\n");
    ASSERT_EQ(run("open lab.oar\n" + attach("wide.png") + attach("flat.png") + attach("note.txt") + "quit\n").exitCode,
              0);
    // A lock file of another program beside the documents is never opened.
    fs::copy_file(documentsFolder(1) / "wide.png", documentsFolder(1) / "~$wide.png");
    const fs::path profile = orvtest::homeDir() / "orvantix.ini";
    // Both runs start with used.png in buffer 2. With skip 0 flat.png takes that buffer over; with
    // skip 1 the 12 x 12 picture stays and the later images each move up by one. In both, flat.png
    // comes before wide.png although it was attached second.
    const struct {
        const char* skip;
        std::vector<std::string> sizes;  // buffers 1, 2, ... in order
    } cases[] = {
        // The first record's image, its two document images by name, the
        // second record's image.
        {"0", {"160 x 120 ", "40 x 10 ", "30 x 20 ", "90 x 90 "}},
        // Buffer 2 holds an image already and is passed over.
        {"1", {"160 x 120 ", "12 x 12 ", "40 x 10 ", "30 x 20 ", "90 x 90 "}},
    };
    for (const auto& c : cases) {
        // The setting is written to the profile between runs, so the workbench started next reads
        // it.
        ASSERT_EQ(orvtest::runTool("crudini", {"--set", profile.string(), "Database", "SkipImageBuffers", c.skip})
                      .exitCode,
                  0);
        const auto r = run("load \"" + (dir / "used.png").string() + "\" 2\nopen lab.oar\ncommand 3481\n" +
                           "command 3478\nitems 1\nlist\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        // The search begins at the buffer listing, so similar text printed earlier cannot match.
        const size_t start = r.out.find("items: tab 1");
        ASSERT_NE(start, std::string::npos) << r.out;
        size_t at = start;
        for (size_t k = 0; k < c.sizes.size(); ++k) {
            // The search goes on from the previous buffer's line, so the buffers must be listed in
            // rising order.
            at = r.out.find("  " + std::to_string(k + 1) + " \"", at);
            ASSERT_NE(at, std::string::npos) << "skip " << c.skip << ", buffer " << k + 1 << "\n" << r.out;
            const size_t end = r.out.find('\n', at);
            // Only this buffer's line is searched, so a size from a later line cannot satisfy the
            // check. The leading quote keeps "40 x 10 " from matching the end of a wider number.
            EXPECT_NE(r.out.substr(at, end - at).find("\"" + c.sizes[k]), std::string::npos)
                << "skip " << c.skip << ", buffer " << k + 1 << "\n" << r.out;
        }
        // The text file takes no image buffer; it has to appear in the listing printed after the
        // items.
        const std::string listed = r.out.substr(r.out.find("\nlist"));
        EXPECT_NE(listed.find("note.txt"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("~$"), std::string::npos) << r.out;
    }
}

TEST_F(ArchiveDocumentsScript, AFileOfAKindTheWorkbenchDoesNotShowIsOpenedOnlyWhenTheUserAgrees) {
    // If it ran, the script would create a file named after itself with .ran added, here
    // run.sh.ran beside the stored copy. The check at the end looks for that file.
    orvtest::writeFile(dir / "run.sh", "#!/bin/sh\ntouch \"$0.ran\"\n");
    fs::permissions(dir / "run.sh", fs::perms::owner_exec, fs::perm_options::add);
    ASSERT_EQ(run("open lab.oar\n" + attach("run.sh") + "quit\n").exitCode, 0);
    // The answer is given before the command that asks the question, because the script has to
    // have it ready when the box appears.
    const auto r = run("open lab.oar\nanswer no\ncommand 3481\ncommand 3478\nlist\nquit\n");
    EXPECT_NE(r.out.find("run.sh is not a kind of file the workbench shows"), std::string::npos) << r.out;
    // The question itself names run.sh, so only the output from the listing onwards is searched.
    EXPECT_EQ(r.out.substr(r.out.find("\nlist")).find("run.sh"), std::string::npos) << r.out;
    // Nothing is ever executed.
    EXPECT_FALSE(fs::exists(documentsFolder(1) / "run.sh.ran"));
}

TEST_F(ArchiveDocumentsScript, TheSpectraOfARecordOpenIntoSlotsOneAfterTheOther) {
    // Two attached spectra fill slots 1 and 2; neither replaces the other.
    hosttest::writeCopperSpectrum(dir / "a.msa");
    hosttest::writeCopperSpectrum(dir / "b.msa");
    // The two files have the same content but different names, so both can lie in one documents
    // folder.
    const auto r = run("open lab.oar\n" + attach("a.msa") + attach("b.msa") + "command 3481\ncommand 3478\nitems 2\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const size_t start = r.out.find("items: tab 2");
    ASSERT_NE(start, std::string::npos) << r.out;
    // Both slots are looked for after the heading of tab 2; a second spectrum replacing the first
    // would leave slot 2 out.
    EXPECT_NE(r.out.find("  1 \"", start), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  2 \"", start), std::string::npos) << r.out;
}

TEST_F(ArchiveDocumentsScript, ARecordMadeForASpectrumKeepsTheSpectrumAsItsDocument) {
    hosttest::writeCopperSpectrum(dir / "copper.msa");
    const auto r = run("open lab.oar\nopen copper.msa\nanswer ok\ncall Archive dbInsertSpectrumRecord 0\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // As with dbInsertDocumentFile, 0 is the answer of a call that worked.
    EXPECT_NE(r.out.find("call dbInsertSpectrumRecord = 0\n"), std::string::npos) << r.out;
    // The archive starts with two records, so the new one gets id 3, and it is the only one with a
    // document.
    EXPECT_EQ(sql("select \"Record ID\", Documents from images where Documents > 0"), "3|1\n");
    const std::vector<std::string> stored = filesIn(documentsFolder(3));
    ASSERT_EQ(stored.size(), 1u);
    // Only the ending is checked; the name under which the spectrum is stored is left open.
    EXPECT_EQ(fs::path(stored[0]).extension(), ".msa") << stored[0];
}

TEST_F(ArchiveDocumentsScript, OpenDocumentsAreAttachedUnderTheirNamesOrUnderNamesTyped) {
    writePictures({{"cells.png", {24, 16}}});
    // The same file is loaded twice so that two open images share one title and their stored names
    // would clash without an index.
    const std::string images = "load \"" + (dir / "cells.png").string() + "\" 1\nload \"" +
                               (dir / "cells.png").string() + "\" 2\nopen lab.oar\n";
    // Without names asked: the two images of one title keep their display
    // indexes in the names.
    auto r = run(images + "command 3466\nrender attach-chooser.png \"Attach Open Documents\"\npress 1006\npress 1\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(filesIn(documentsFolder(1)), (std::vector<std::string>{"Cells [1].tif", "Cells [2].tif"}));
    // Names asked: the first typed, the rest stored under their own names,
    // numbered where the folder holds the name already.
    r = run(images + "command 3466\npress 1\nrender attach-names.png \"Attach Document\"\ntype 1000 \"typed\"\n"
                     "press 1\npress 1002\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Trace of the second run: the first image becomes typed.tif. The second would be "Cells
    // [2].tif", which the first run already stored, so a 1 is added to the name.
    EXPECT_EQ(filesIn(documentsFolder(1)),
              (std::vector<std::string>{"Cells [1].tif", "Cells [2].tif", "Cells [2]1.tif", "typed.tif"}));
    EXPECT_EQ(sql("select Documents from images where \"Record ID\" = 1"), "4\n");
    // The rendered dialogs are copied out of the working folder so that they can be looked at.
    // Overwriting is allowed because an earlier run may have left pictures of the same names.
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    for (const char* picture : {"attach-chooser.png", "attach-names.png"})
        fs::copy_file(dir / picture, artefacts / picture, fs::copy_options::overwrite_existing);
}

TEST_F(ArchiveDocumentsScript, AttachedImagesLinkToTheRecordAndSpectraShowTheirOwnIndexes) {
    writePictures({{"cells.png", {24, 16}}});
    // Two spectra of one title in slots 1 and 2: their display indexes
    // tell them apart.
    hosttest::writeCopperSpectrum(dir / "copper.msa");
    // The link of image 1 is asked for before and after attaching, so the same call has to answer
    // 0 first and 1 later. The last answer refuses the box that quit raises for the changed
    // spectrum.
    const auto r = run("load \"" + (dir / "cells.png").string() + "\" 1\nopen copper.msa\n"
                       "call Spectra vurCopySpectrum 1 2\n"
                       "open lab.oar\ncall Archive dbGotoImageLinkedRecord 1\ncommand 3466\n"
                       "render attach-spectra.png \"Attach Open Documents\"\npress 1006\npress 1\n"
                       "call Archive dbGotoImageLinkedRecord 1\nanswer no\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The copy in slot 2 was never saved and stays so: attaching it gave it
    // no path of its own.
    EXPECT_NE(r.out.find("message box \"The spectrum 2 (Copper L) has changed."), std::string::npos) << r.out;
    std::vector<std::string> names = filesIn(documentsFolder(1));
    // The image has a title of its own and gets no index. The spectrum opened from copper.msa is
    // stored under its file name, the unsaved copy under its title, each with its slot number.
    EXPECT_EQ(names, (std::vector<std::string>{"Cells.tif", "Copper L [2].msa", "copper [1].msa"})) << r.out;
    // The image learnt the record it was attached to: before, it had no link.
    EXPECT_NE(r.out.find("call dbGotoImageLinkedRecord = 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("call dbGotoImageLinkedRecord = 1\n"), std::string::npos) << r.out;
    EXPECT_EQ(sql("select Documents from images where \"Record ID\" = 1"), "3\n");
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    fs::copy_file(dir / "attach-spectra.png", artefacts / "attach-spectra.png", fs::copy_options::overwrite_existing);
}

TEST_F(ArchiveDocumentsScript, AnOpenImageTooLargeForTheRestOfTheVolumeMovesTheRecordToTheNext) {
    // Volumes of 2 MB, the record's holding 1.5 MB (counted in whole
    // megabytes: 1): an image of 1.2 MB, measured by saving it once, no
    // longer fits beside them.
    const auto big = orvtest::runTool(
        orvtest::kPython,
        {"-c", "import sys, numpy as np\nfrom PIL import Image\n"
               "Image.fromarray((np.arange(1100 * 1100) % 251).astype('uint8').reshape(1100, 1100)).save(sys.argv[1])\n",
         (dir / "big.png").string()});
    ASSERT_EQ(big.exitCode, 0) << big.err;
    // Finds the record's volume by taking the first .tif below images and climbing until the
    // parent is images itself.
    fs::path volume;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "images"))
        if (entry.path().extension() == ".tif" && volume.empty()) volume = entry.path();
    ASSERT_FALSE(volume.empty());
    while (!volume.empty() && volume.parent_path() != dir / "images") volume = volume.parent_path();
    // The filler is 1536 x 1024 bytes, exactly 1.5 MB. The picture has 1100 x 1100 = 1,210,000
    // one-byte pixels, about 1.15 MB, so even with the filler counted as 1 MB the sum of 2.15
    // exceeds the 2 MB limit.
    orvtest::writeFile(volume / "filler.bin", std::string(1536 * 1024, 'x'));
    // The limit is written straight into the archive while no workbench is running, so the next
    // run opens it with the new value.
    ASSERT_EQ(orvtest::runTool("sqlite3", {(dir / "lab.oar").string(), "update settings set VolumeSize = 2"}).exitCode, 0);
    const auto r = run("load \"" + (dir / "big.png").string() + "\" 1\nopen lab.oar\nanswer ok\ncommand 3466\n"
                       "press 1006\npress 1\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const fs::path documents = documentsFolder(1);
    EXPECT_EQ(filesIn(documents), (std::vector<std::string>{"Big.tif"}));
    // rfind at position 0 finds the text only at the very start, so npos means the folder lies
    // outside the old volume. The added slash keeps a volume whose name merely begins the same way
    // from matching.
    EXPECT_EQ(documents.string().rfind(volume.string() + "/", 0), std::string::npos)
        << documents << " is still on the full volume " << volume;
    EXPECT_NE(r.out.find("The new volume"), std::string::npos) << r.out;
    EXPECT_EQ(sql("select Documents from images where \"Record ID\" = 1"), "1\n");
}

}  // namespace

// Report containers: a report and its companion folder packed into one
// structured-storage file (read back by Python's olefile), unpacked again,
// and the document that opens, saves into and packs back a container.
#include "document_info.h"
#include "exports_containers.h"
#include "report_app_fixture.h"
#include "rep_util.h"

#include <zylbase/application.h>
#include <zylutil/containers.h>

#include <cstring>
#include <optional>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// The error number a call raises, or none.
template <class Call>
std::optional<int> raisedError(Call call) {
    // Only exceptions of the CException family are turned into a number; others pass through and
    // fail the test.
    try {
        call();
    } catch (CException* e) {
        // The number is read first, as Delete ends the exception object. MFC exceptions are caught
        // by pointer, and the catcher has to delete them.
        const int error = repErrorNumber(e);
        e->Delete();
        return error;
    }
    return std::nullopt;
}

// The container's entries as olefile lists them, one path a line.
std::string oleEntries(const std::string& container) {
    // Storages are listed as well as streams, so an empty folder inside the container shows up
    // too. The list is sorted to make the output independent of the order in the file.
    return runPython("import olefile\n"
                     "ole = olefile.OleFileIO(r'" + container + "')\n"
                     "for e in sorted(ole.listdir(streams=True, storages=True)): print('/'.join(e))\n");
}

// The stream's bytes as olefile reads them.
std::string oleStream(const std::string& container, const std::string& stream) {
    // Written through the binary buffer, without a print that would encode the bytes or add a line
    // end, so the result can be compared with readFile directly.
    return runPython("import olefile, sys\n"
                     "ole = olefile.OleFileIO(r'" + container + "')\n"
                     "sys.stdout.buffer.write(ole.openstream('" + stream + "').read())\n");
}

// Names directly below the folder, the database engine's lock files aside.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (!isEngineFile(entry.path())) names.push_back(entry.path().filename().string());
    // A directory is walked in no particular order, so the names are sorted to be compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the next call reads it. A file already there is overwritten.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST_F(ReportDocuments, APackedReportHoldsItsFileAndCompanionFolderUnderTheNameAsWritten) {
    const std::string saved = savedReport("A.zrd");
    writeText(companionOf(saved) + "/Images/picture.png", "picture bytes");
    // A capital extension names the storage in capitals; the folder read is
    // the one with the lower-case extension, as for every report.
    const std::string loud = (docs / "B.ZRD").string();
    fs::copy_file(saved, loud);
    // The recursive option is needed for the subfolders such as Pages and Images, which a plain
    // copy would leave out.
    fs::copy(companionOf(saved), companionOf(loud), fs::copy_options::recursive);
    // Pins what the second case rests on: the folder on disk is B_zrd_files, while the storage in
    // the container is expected as B_ZRD_files.
    ASSERT_EQ(companionOf(loud), (docs / "B_zrd_files").string());
    const struct {
        std::string report;
        std::string stream;
        std::string storage;
    } cases[] = {{saved, "A.zrd", "A_zrd_files"}, {loud, "B.ZRD", "B_ZRD_files"}};
    for (const auto& c : cases) {
        const std::string container = (orvtest::tempDir() / (c.stream + ".zrc")).string();
        ASSERT_TRUE(repSaveAsContainer(c.report.c_str(), container.c_str(), 1)) << c.report;
        // A report that is not open gives its name and the application only.
        std::string expected = "\005SummaryInformation\n" + c.stream + "\n";
        std::vector<std::string> inside;
        for (const char* entry : {"", "/CompTpts", "/Images", "/Images/picture.png", "/Pages", "/Thumbnails",
                                  "/globals.bin"})
            inside.push_back(c.storage + entry);
        // The page files' names are taken from the folder instead of being written down here.
        for (const auto& entry : fs::directory_iterator(companionOf(c.report) + "/Pages"))
            inside.push_back(c.storage + "/Pages/" + entry.path().filename().string());
        // Sorted to match the Python listing. The summary stream and the report can stand in front
        // unsorted: the control character \005 sorts before the letters, and in "A.zrd" the dot
        // sorts before the underscore of "A_zrd_files".
        std::sort(inside.begin(), inside.end());
        for (const std::string& entry : inside) expected += entry + "\n";
        // The whole listing is compared, so an extra entry, such as a second property stream,
        // fails as surely as a missing one.
        EXPECT_EQ(oleEntries(container), expected) << c.report;
        EXPECT_EQ(oleStream(container, c.stream), readFile(c.report)) << c.report;
        EXPECT_EQ(oleStream(container, c.storage + "/globals.bin"), readFile(companionOf(c.report) + "/globals.bin"));
        EXPECT_EQ(oleStream(container, c.storage + "/Images/picture.png"), "picture bytes");
    }
}

TEST_F(ReportDocuments, TheSummaryOfAPackedReportIsReadByOlefile) {
    const std::string path = savedReport("Summary.zrd");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    repSetAuthor("Ada Keller");
    repSetCompany("North Lab");
    // Gives the summary its time of last printing, property 11 in the check below.
    doc().StampPrinted();
    const std::string container = (docs / "Summary.zrc").string();
    ASSERT_TRUE(repSaveAsContainer(path.c_str(), container.c_str(), 1));
    // Packed as it is on disk, the document stays on its report file.
    EXPECT_EQ(std::string(doc().GetPathName()), path);
    EXPECT_EQ(doc().GetContainerPath(), "");
    EXPECT_TRUE(repCloseDocument());
    // In the summary set 2 is the title, 4 the author, 18 the application and 14 the page count;
    // 15 in the document set is the company. Times 12, 13 and 11 are created, last saved and last
    // printed. Two days of tolerance cover a difference between UTC and local time.
    const std::string out = runPython("import olefile, datetime\n"
                                      "ole = olefile.OleFileIO(r'" + container + "')\n"
                                      "s = ole.getproperties('\\x05SummaryInformation', convert_time=True)\n"
                                      "d = ole.getproperties('\\x05DocumentSummaryInformation')\n"
                                      "def text(v): return v.decode() if isinstance(v, bytes) else v\n"
                                      "print(text(s[2]), text(s[4]), text(d[15]), text(s[18]))\n"
                                      "print(type(s[14]).__name__, s[14])\n"
                                      "now = datetime.datetime.now()\n"
                                      "for i in (12, 13, 11): print(i, abs(s[i] - now) < datetime.timedelta(days=2))\n");
    EXPECT_EQ(out, "Summary.zrd Ada Keller North Lab " + std::string(appGetName()) + "\nint 3\n12 True\n13 True\n11 True\n");
}

// Each round puts a marker text where the container goes, takes away one needed file, packs, and
// puts the file back. A failed packing must leave the marker as it was.
TEST_F(ReportDocuments, AContainerIsReplacedOnlyByACompleteOne) {
    const std::string path = savedReport("Whole.zrd");
    const std::string container = (docs / "Whole.zrc").string();
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        BOOL packed;
    } cases[] = {
        {"complete", [] {}, TRUE},
        {"no report file", [&] { fs::rename(path, path + ".away"); }, FALSE},
        {"no globals.bin", [&] { fs::rename(companionOf(path) + "/globals.bin", path + ".globals"); }, FALSE},
    };
    for (const Case& c : cases) {
        // Written anew each round, because the first, complete round replaces the marker with a
        // real container.
        writeText(container, "the container before");
        c.breakIt();
        EXPECT_EQ(repSaveAsContainer(path.c_str(), container.c_str(), 1), c.packed) << c.what;
        // Restored before the folder is listed below, as the renamed files lie in docs and would
        // show up among its names.
        if (fs::exists(path + ".away")) fs::rename(path + ".away", path);
        if (fs::exists(path + ".globals")) fs::rename(path + ".globals", companionOf(path) + "/globals.bin");
        if (c.packed) EXPECT_NE(readFile(container), "the container before") << c.what;
        else EXPECT_EQ(readFile(container), "the container before") << c.what;
        // No backup name, no half-written file beside it.
        EXPECT_EQ(namesIn(docs), (std::vector<std::string>{"Whole.zrc", "Whole.zrd", "Whole_zrd_files"})) << c.what;
    }
    EXPECT_FALSE(repSaveAsContainer("", container.c_str(), 1));
    EXPECT_FALSE(repSaveAsContainer(path.c_str(), "", 1));
}

TEST_F(ReportDocuments, UnpackingGivesTheFilesBackByteForByte) {
    const std::string path = savedReport("Back.zrd");
    // Kept out of docs, or the snapshot of docs would hold the container as well and could not
    // equal the unpacked files.
    const std::string container = (orvtest::tempDir() / "Back.zrc").string();
    ASSERT_TRUE(repSaveAsContainer(path.c_str(), container.c_str(), 1));
    std::map<std::string, std::string> original = snapshot(docs);

    const fs::path target = orvtest::tempDir() / "unpacked";
    fs::create_directories(target);
    char buffer[1024] = "";
    EXPECT_TRUE(repUnpackContainer(container.c_str(), target.string().c_str(), buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), (target / "Back.zrd").string());
    // Compares relative paths and bytes, so a missing, additional or altered file fails alike.
    EXPECT_EQ(snapshot(target), original);

    // Into no folder: the module's temporary folder, emptied first.
    const std::string temp = CRepUtil::CreateTempFolder();
    // The snapshot below would contain this file if the folder were not emptied before unpacking.
    // The path is joined without a slash because the folder's name already ends in one.
    writeText(temp + "stale.txt", "left by an earlier unpacking");
    EXPECT_TRUE(repUnpackContainer(container.c_str(), "", buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), temp + "Back.zrd");
    EXPECT_EQ(snapshot(temp), original);

    // A buffer too small for the path stays as it was.
    char small[10] = "unchanged";
    // The ten characters hold "unchanged" and its terminator exactly. Unpacking still succeeds,
    // here over the files of the first round, so a TRUE answer does not prove that the path was
    // delivered.
    EXPECT_TRUE(repUnpackContainer(container.c_str(), target.string().c_str(), small, sizeof small));
    EXPECT_STREQ(small, "unchanged");
    CRepUtil::RemoveTempFolder();
}

TEST_F(ReportDocuments, UnpackingNamesTheLastReportFileOfTheContainer) {
    const fs::path files = orvtest::tempDir() / "files";
    fs::create_directories(files);
    writeText(files / "B.zrd", "b");
    writeText(files / "C.zrt", "c");
    writeText(files / "notes.txt", "n");
    const std::string container = (orvtest::tempDir() / "Two.zrc").string();
    // Built with the container functions themselves, since packing a report puts just that one
    // report file at the root.
    HCONTAINER made = ctrOpenCreate(container.c_str(), 0);
    ASSERT_NE(made, nullptr);
    for (const char* name : {"B.zrd", "notes.txt", "C.zrt"}) EXPECT_TRUE(ctrAddFile(made, (files / name).string().c_str(), 0));
    // Closed before it is opened again for reading below.
    ASSERT_TRUE(ctrClose(made));
    // The later of the two in the walk of the root's entries.
    std::string last;
    // The order of the walk is the container's own and need not be the order of adding, so the
    // expected name is read from it. The text ".zr" matches B.zrd and C.zrt but not notes.txt.
    HCONTAINER read = ctrOpen(container.c_str());
    WIN32_FIND_DATA entry{};
    for (BOOL more = ctrGetFirst(read, &entry); more; more = ctrGetNext(read, &entry))
        if (std::strstr(entry.cFileName, ".zr")) last = entry.cFileName;
    ctrClose(read);
    const fs::path target = orvtest::tempDir() / "two";
    fs::create_directories(target);
    char buffer[1024] = "";
    EXPECT_TRUE(repUnpackContainer(container.c_str(), target.string().c_str(), buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), (target / last).string());
    // One report is named in the buffer, but the files are unpacked without exception.
    EXPECT_EQ(namesIn(target), (std::vector<std::string>{"B.zrd", "C.zrt", "notes.txt"}));
}

TEST_F(ReportDocuments, AContainerThatCannotBeUnpackedRaisesError1078) {
    const fs::path target = orvtest::tempDir() / "target";
    fs::create_directories(target);
    // A valid container without a single entry: it opens, yet there is no report in it to name.
    const std::string empty = (orvtest::tempDir() / "empty.zrc").string();
    HCONTAINER made = ctrOpenCreate(empty.c_str(), 0);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(ctrClose(made));
    const std::string text = (orvtest::tempDir() / "text.zrc").string();
    writeText(text, "This is a note, not a container.\n");
    for (const std::string& container : {(orvtest::tempDir() / "missing.zrc").string(), text, empty}) {
        char buffer[64] = "unchanged";
        // The three failures, a missing file, a file of another format and an empty container, end
        // in the same error number.
        EXPECT_EQ(raisedError([&] { repUnpackContainer(container.c_str(), target.string().c_str(), buffer, sizeof buffer); }),
                  1078)
            << container;
        EXPECT_STREQ(buffer, "unchanged");
    }
    // Checked after the three attempts together: a failed unpacking leaves nothing behind in the
    // target.
    EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(ReportDocuments, AnOpenedContainerIsPackedBackAtCloseUnlessTheChangesAreThrownAway) {
    const std::string path = savedReport("Box.zrd");
    const std::string container = (docs / "Box.zrc").string();
    ASSERT_TRUE(repSaveAsContainer(path.c_str(), container.c_str(), 1));
    // With the plain report gone, what is opened below can come from the container alone, and docs
    // should hold nothing but Box.zrc after each round.
    fs::remove(path);
    fs::remove_all(companionOf(path));
    // Unpacks the container into a fresh folder and counts its pages that are not marked deleted.
    // The buffer receives the path of the unpacked report, which is the database queried.
    const auto pagesInside = [&] {
        const fs::path target = orvtest::tempDir() / "check";
        fs::remove_all(target);
        fs::create_directories(target);
        char buffer[1024] = "";
        EXPECT_TRUE(repUnpackContainer(container.c_str(), target.string().c_str(), buffer, sizeof buffer));
        return sqlite(buffer, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;");
    };
    const struct {
        const char* how;
        int answer;  // to the question whether to save; 0 for no change
        std::string pages;
    } cases[] = {{"unchanged", 0, "3\n"}, {"saved", IDYES, "4\n"}, {"thrown away", IDNO, "4\n"}};
    // The rounds share one container and build on each other: 3 pages stay 3, the saved round
    // makes 4, and the thrown-away page leaves 4 instead of 5.
    for (const auto& c : cases) {
        const std::string before = readFile(container);
        ASSERT_TRUE(repOpenDocument(container.c_str())) << c.how;
        // Copied now, because the document is gone when the path is checked after closing.
        const std::string unpacked = static_cast<const char*>(doc().GetPathName());
        EXPECT_EQ(doc().GetContainerPath(), container);
        EXPECT_EQ(doc().GetUnpackedPath(), unpacked);
        EXPECT_EQ(repFileName(unpacked), "Box.zrd");
        EXPECT_EQ(doc().GetTitle(), "Box");
        EXPECT_TRUE(fs::exists(unpacked));
        if (c.answer) {
            model().AppendPage(FALSE, -2);
            // Queued before closing, as the question whether to save comes up during the close.
            answers.push_back(c.answer);
        }
        EXPECT_TRUE(repCloseDocument()) << c.how;
        EXPECT_FALSE(fs::exists(unpacked)) << c.how;
        EXPECT_FALSE(fs::exists(CRepUtil::GetFolderPart(unpacked.c_str()))) << c.how;
        // Equal bytes are demanded where changes are thrown away; the unchanged round is held to
        // its page count alone.
        if (c.answer == IDNO) EXPECT_EQ(readFile(container), before) << c.how;
        EXPECT_EQ(pagesInside(), c.pages) << c.how;
        EXPECT_EQ(namesIn(docs), std::vector<std::string>{"Box.zrc"}) << c.how;
    }
}

TEST_F(ReportDocuments, SavingUnderAContainerNamePacksTheReportAndLeavesItsFileAsOpened) {
    const std::string path = savedReport("Plain.zrd");
    const std::map<std::string, std::string> before = snapshot(docs);
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    model().AppendPage(FALSE, -2);
    // Makes sure the document counts as modified, so that the unmodified state after saving is the
    // work of the save.
    model().SetModified(TRUE);
    const std::string container = (orvtest::tempDir() / "Sent.zrc").string();
    ASSERT_TRUE(repSaveDocument(container.c_str()));
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(doc().GetContainerPath(), container);
    EXPECT_EQ(doc().GetTitle(), "Sent");
    // The fourth page went into the container; the report file and its folder in docs keep their
    // three pages and their bytes.
    EXPECT_EQ(snapshot(docs), before);
    EXPECT_EQ(runPython("import olefile\nprint(olefile.isOleFile(r'" + container + "'))\n"), "True\n");
    // Further changes go into the container when the report closes.
    model().AppendPage(FALSE, -2);
    answers.push_back(IDYES);
    EXPECT_TRUE(repCloseDocument());
    EXPECT_EQ(snapshot(docs), before);
    ASSERT_TRUE(repOpenDocument(container.c_str()));
    // Three pages saved at first, one added before the save and one before the close make five.
    EXPECT_EQ(model().GetCurrentPage().m_highestPage, 5);
    EXPECT_TRUE(repCloseDocument());
}

TEST_F(ReportDocuments, ANewReportFromATemplateContainerStartsFromItsUnpackedTemplate) {
    ASSERT_EQ(repNewDocument(1, nullptr), 0);
    // A new document starts with one page, so this makes the two expected of the report created
    // from the template.
    model().AppendPage(FALSE, -2);
    const std::string pageTemplate = (orvtest::tempDir() / "templates" / "Form.zrt").string();
    ASSERT_TRUE(repSaveDocument(pageTemplate.c_str()));
    EXPECT_TRUE(repCloseDocument());
    const std::string container = (orvtest::tempDir() / "templates" / "Form.ztc").string();
    ASSERT_TRUE(repSaveAsContainer(pageTemplate.c_str(), container.c_str(), 1));
    // Without the plain template the new report can take its pages from the container alone.
    fs::remove(pageTemplate);
    fs::remove_all(companionOf(pageTemplate));
    ASSERT_EQ(repNewDocument(0, container.c_str()), 0);
    // The new report must not take the template's path as its own, or saving it would write over
    // the template.
    EXPECT_TRUE(doc().IsUntitled());
    EXPECT_EQ(model().GetCurrentPage().m_highestPage, 2);
    EXPECT_TRUE(repCloseDocument());
    // The template was unpacked somewhere else, so nothing appears beside the container.
    EXPECT_EQ(namesIn(orvtest::tempDir() / "templates"), std::vector<std::string>{"Form.ztc"});
}

TEST_F(ReportDocuments, AContainerThatCannotBeWrittenLeavesTheReportWhereTheUserIsTold) {
    const std::string path = savedReport("Kept.zrd");
    const fs::path away = orvtest::tempDir() / "away";
    fs::create_directories(away);
    // This container is made while its folder still exists; the last part of the test opens it and
    // then moves the folder away.
    const std::string container = (away / "Kept.zrc").string();
    ASSERT_TRUE(repSaveAsContainer(path.c_str(), container.c_str(), 1));
    // The failures below are reported in message boxes, which need an answer without one being
    // queued for each.
    answerWhenEmpty = IDOK;

    // Save As into a folder that is not there: the report stays on its file.
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    const std::string nowhere = (orvtest::tempDir() / "missing" / "Kept.zrc").string();
    EXPECT_FALSE(repSaveDocument(nowhere.c_str()));
    EXPECT_EQ(boxes.back(), "The report could not be packed into the container " + nowhere + ".");
    EXPECT_EQ(std::string(doc().GetPathName()), path);
    EXPECT_EQ(doc().GetContainerPath(), "");
    EXPECT_TRUE(repCloseDocument());

    // A report whose companion storage name would pass the 31 characters a
    // container holds: the user is told why, and nothing is written.
    const std::string longName = savedReport("Measurements_2024_January.zrd");
    ASSERT_TRUE(repOpenDocument(longName.c_str()));
    const std::string tooLong = (away / "m.zrc").string();
    EXPECT_FALSE(repSaveDocument(tooLong.c_str()));
    EXPECT_EQ(boxes.back(), "The name of the report Measurements_2024_January is too long for a report container, "
                            "which holds names of up to 31 characters. Save the report under a name of up to 21 "
                            "characters first.");
    EXPECT_FALSE(fs::exists(tooLong));
    // Packing directly is refused by the same limit as saving.
    EXPECT_FALSE(repSaveAsContainer(longName.c_str(), tooLong.c_str(), 1));
    EXPECT_TRUE(repCloseDocument());
    // 21 letters plus the 10 of "_zrd_files" are exactly 31 and fit; the 22 letters of the next
    // name make 32.
    EXPECT_TRUE(repNameFitsContainer("/r/ABCDEFGHIJKLMNOPQRSTU.zrd"));
    EXPECT_FALSE(repNameFitsContainer("/r/ABCDEFGHIJKLMNOPQRSTUV.zrd"));

    // The container's folder gone while it is open: the unpacked report
    // stays, and the user is told where.
    ASSERT_TRUE(repOpenDocument(container.c_str()));
    const std::string unpacked = static_cast<const char*>(doc().GetPathName());
    fs::rename(away, orvtest::tempDir() / "moved");
    // Closing still succeeds: the failed packing costs no work, since the unpacked files are kept
    // instead of being removed as usual.
    EXPECT_TRUE(repCloseDocument());
    EXPECT_EQ(boxes.back(), "The report could not be packed back into the container " + container + ". It stays in " +
                                unpacked + ".");
    EXPECT_TRUE(fs::exists(unpacked));
    EXPECT_TRUE(fs::exists(companionOf(unpacked) + "/globals.bin"));
    // The close left this folder in place on purpose, so the test removes it itself.
    fs::remove_all(CRepUtil::GetFolderPart(unpacked.c_str()));
}

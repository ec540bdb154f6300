// The report document's life in a test application: new reports in
// working files, opening (read-only decision, backup), saving in place and
// under another name, throwing changes away at close, and the exports
// that drive it.
#include "record_like_group.h"
#include "report_app_fixture.h"
#include "report_frame.h"
#include "report_property_ids.h"
#include "rep_util.h"

#include <drawkit/shapes.h>

#include <chrono>
#include <ctime>
#include <thread>

using namespace reptest;
namespace fs = std::filesystem;

TEST_F(ReportDocuments, ANewReportLivesInAWorkingFileUntilSavedToAPathAndOpensAgain) {
    // The result is an error number with 0 for success, unlike the open, save and close calls,
    // which return true when they succeed.
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    const std::string working = static_cast<const char*>(doc().GetPathName());
    // An untitled report already has a file on disk, marked by the ~$ in front of its name. The
    // title shown to the user leaves the marker and the extension out.
    EXPECT_EQ(working, (docs / "~$Report1.zrd").string());
    EXPECT_TRUE(doc().IsUntitled());
    EXPECT_EQ(doc().GetTitle(), "Report1");
    EXPECT_FALSE(doc().IsModified());
    // A new report carries its creation; a save it has not had yet stays empty.
    EXPECT_NE(doc().FindSetTimeProperty(REP_PROP_TIME_CREATED), nullptr);
    EXPECT_EQ(doc().FindSetTimeProperty(REP_PROP_TIME_SAVED), nullptr);
    // The appended page takes file number 2 and the inserted one, made later, takes 3. The
    // insertion goes in before the appended page, which is what gives the file order checked
    // below.
    model().AppendPage(FALSE, -2);
    model().InsertPage(FALSE, -2);
    EXPECT_TRUE(doc().IsModified());

    const std::string saved = (docs / "Kept.zrd").string();
    // Saving to a path moves the report: afterwards the document carries the new name, and both
    // the working file and its companion folder are gone.
    ASSERT_TRUE(repSaveDocument(saved.c_str()));
    EXPECT_FALSE(doc().IsUntitled());
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(std::string(doc().GetPathName()), saved);
    EXPECT_EQ(doc().GetTitle(), "Kept");
    EXPECT_FALSE(fs::exists(working));
    EXPECT_FALSE(fs::exists(companionOf(working)));
    // Fetched while the report is still open, because the model is not available after closing and
    // the page file names below contain the identifier.
    const std::string id = static_cast<const char*>(model().GetReportID());
    EXPECT_TRUE(repCloseDocument());
    EXPECT_EQ(repGetCurrentDoc(TRUE), nullptr);
    EXPECT_EQ(leftovers(docs), std::vector<std::string>());

    // A page file is named once, when the page is made, and keeps that name when the page's
    // position changes. Page 2 therefore lies in file 3 and page 3 in file 2.
    EXPECT_EQ(sqlite(saved, "SELECT PageNumber, PageFile FROM Pages WHERE Deleted = 0 ORDER BY PageNumber;"),
              "1|R-" + id + "-pge0000000001.bin\n2|R-" + id + "-pge0000000003.bin\n3|R-" + id +
                  "-pge0000000002.bin\n");
    // The file stores the path of its own companion folder, so a save under a new name has to
    // rewrite it. Otherwise the report would still point at the working folder that has been
    // removed.
    EXPECT_EQ(sqlite(saved, "SELECT ExtFilesDir FROM Settings;"), companionOf(saved) + "\n");
    for (const char* page : {"1", "2", "3"})
        EXPECT_TRUE(fs::exists(companionOf(saved) + "/Pages/R-" + id + "-pge000000000" + page + ".bin")) << page;
    EXPECT_TRUE(fs::exists(companionOf(saved) + "/globals.bin"));

    ASSERT_TRUE(repOpenDocument(saved.c_str()));
    EXPECT_EQ(std::string(doc().GetPathName()), saved);
    EXPECT_EQ(model().GetCurrentPage().m_highestPage, 3);
    // The save was stamped into the file.
    EXPECT_NE(doc().FindSetTimeProperty(REP_PROP_TIME_SAVED), nullptr);
    EXPECT_EQ(repIsReadOnly(), 0);
    // The Temp folder holds the backup made when a report is opened for writing. It has to be gone
    // after closing, which the last check of this test covers.
    EXPECT_TRUE(fs::is_directory(companionOf(saved) + "/Temp"));
    EXPECT_TRUE(repCloseDocument());
    EXPECT_EQ(leftovers(docs), std::vector<std::string>());
}

TEST_F(ReportDocuments, ThrowingChangesAwayPutsEveryFileBackAsItWasOpened) {
    const std::string path = savedReport("Letter.zrd");
    const std::string companion = companionOf(path);
    // Taken before the first open and compared after each case, contents included. Since both
    // cases use the same file, the second also shows that a restored report can be opened and
    // restored again.
    const std::map<std::string, std::string> before = snapshot(docs);
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"No to the question", [this] {
             // The answer is queued before the call that asks, because the question is put and
             // answered inside repCloseDocument.
             answers.push_back(IDNO);
             EXPECT_TRUE(repCloseDocument());
             EXPECT_EQ(boxes.back(), "Save changes to Letter?");
         }},
        // The report window sets the flag when it is closed with Shift held.
        {"Shift-close", [] {
             doc().m_discardChanges = TRUE;
             EXPECT_TRUE(repCloseDocument());
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(repOpenDocument(path.c_str())) << c.how;
        // The changes are of different kinds: a page removed, a page added and a component drawn.
        // Restoring has to bring files back as well as take new ones away.
        doc().GotoPage(2, TRUE);
        model().DeleteCurrentPage();
        model().AppendPage(FALSE, -2);
        model().InsertComponent(new CODRectComponent(CRect(0, 0, 500, 500)));
        model().SetModified(TRUE);
        ASSERT_TRUE(doc().IsModified());
        const size_t asked = boxes.size();
        c.close();
        EXPECT_EQ(repGetCurrentDoc(TRUE), nullptr) << c.how;
        // The bound fits both cases, since one of them puts a question and the other need not.
        // More than one box would be an error in either.
        EXPECT_LE(boxes.size(), asked + 1) << c.how;
        EXPECT_EQ(snapshot(docs), before) << c.how;
        EXPECT_EQ(leftovers(docs), std::vector<std::string>()) << c.how;
    }
}

TEST_F(ReportDocuments, SavingUnderAnotherNameLeavesTheOpenedReportAsItWasOpened) {
    const std::string path = savedReport("Original.zrd");
    const fs::path other = orvtest::tempDir() / "other";
    fs::create_directories(other);
    // Covers only the folder of the original. The copy goes to a folder beside it, so anything
    // that changes in this snapshot was done to the opened report.
    const std::map<std::string, std::string> before = snapshot(docs);

    ASSERT_TRUE(repOpenDocument(path.c_str()));
    model().AppendPage(FALSE, -2);
    model().InsertComponent(new CODRectComponent(CRect(0, 0, 500, 500)));
    model().SetModified(TRUE);
    const std::string copy = (other / "Copy.zrd").string();
    ASSERT_TRUE(repSaveDocument(copy.c_str()));
    EXPECT_EQ(std::string(doc().GetPathName()), copy);
    // The original is put back at the moment of saving, not only at closing: its pages are as they
    // were opened and its backup folder is gone. The backup now lies with the copy, which is the
    // open report from here on.
    EXPECT_EQ(snapshot(docs), before);
    EXPECT_TRUE(fs::is_directory(companionOf(copy) + "/Temp"));
    EXPECT_TRUE(repCloseDocument());

    EXPECT_EQ(snapshot(docs), before);
    EXPECT_EQ(sqlite(copy, "SELECT ExtFilesDir FROM Settings;"), companionOf(copy) + "\n");
    // The copy has the three pages of the saved report and the appended one, while the original
    // keeps its three. The added page must not have reached the original's database.
    EXPECT_EQ(sqlite(copy, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "4\n");
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "3\n");
    // Looks through the whole temporary folder, so working files left beside either the original
    // or the copy are found.
    EXPECT_EQ(leftovers(orvtest::tempDir()), std::vector<std::string>());
}

// The file written is the name chosen, whatever the case of the opened
// file's extension; its companion folder follows that name.
TEST_F(ReportDocuments, SavingUnderAnotherNameWritesTheChosenNameWithItsExtension) {
    const std::string path = savedReport("Upper.ZRD");
    // The second name is what would appear if the opened file's extension were carried over to the
    // chosen name. The two differ only in case, so the check relies on a file system that tells
    // case apart.
    const struct {
        const char* chosen;
        const char* notWritten;
    } cases[] = {{"lower.zrd", "lower.ZRD"}, {"Mixed.Zrd", "Mixed.ZRD"}};
    for (const auto& c : cases) {
        // The upper-case original is opened afresh for each name, because after a save under
        // another name the copy is the open report.
        ASSERT_TRUE(repOpenDocument(path.c_str()));
        const std::string chosen = (docs / c.chosen).string();
        ASSERT_TRUE(repSaveDocument(chosen.c_str())) << c.chosen;
        EXPECT_EQ(std::string(doc().GetPathName()), chosen);
        EXPECT_TRUE(repCloseDocument());
        EXPECT_TRUE(fs::is_regular_file(chosen)) << c.chosen;
        EXPECT_FALSE(fs::exists(docs / c.notWritten)) << c.chosen;
        EXPECT_TRUE(fs::is_directory(companionOf(chosen))) << companionOf(chosen);
        EXPECT_EQ(sqlite(chosen, "SELECT ExtFilesDir FROM Settings;"), companionOf(chosen) + "\n");
        EXPECT_EQ(sqlite(chosen, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "3\n");
    }
    EXPECT_EQ(leftovers(orvtest::tempDir()), std::vector<std::string>());
}

TEST_F(ReportDocuments, AWriteProtectedReportOpensReadOnlyAndWritesNothing) {
    const std::string path = savedReport("Locked.zrd");
    // Write permission is removed for everyone, because the decision is made by reading the
    // permissions, not by trying to write.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::map<std::string, std::string> before = snapshot(orvtest::tempDir());

    ASSERT_TRUE(repOpenDocument(path.c_str()));
    EXPECT_EQ(repIsReadOnly(), 1);
    EXPECT_FALSE(fs::exists(companionOf(path) + "/Temp"));
    // A read-only report ignores the modified mark. That is why the close below has nothing to
    // save and no question to ask.
    model().SetModified(TRUE);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_TRUE(repCloseDocument());
    EXPECT_EQ(snapshot(orvtest::tempDir()), before);

    // Its copy under another name is an ordinary, writable report.
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    // Saving under another name is the way out of read-only: the new file does not inherit the
    // protection, and the document becomes writable without being reopened.
    const std::string copy = (docs / "Unlocked.zrd").string();
    ASSERT_TRUE(repSaveDocument(copy.c_str()));
    EXPECT_EQ(repIsReadOnly(), 0);
    EXPECT_TRUE(repCloseDocument());
    // The snapshot was taken from the temporary folder, one level above docs, so its keys start
    // with the name of that subfolder.
    EXPECT_EQ(readFile(path), before.at("docs/Locked.zrd"));
    EXPECT_EQ(sqlite(copy, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "3\n");
}

TEST_F(ReportDocuments, ReadOnlyDecisionFollowsTheDialogOrTheProfileWithShiftInverting) {
    const std::string path = savedReport("Decided.zrd");
    // A request of -1 leaves the decision to the profile, and only then does Shift turn it round:
    // profile 1 with Shift opens for writing. A request of 0 or 1 stands as given, so 0 with Shift
    // held still opens for writing.
    struct Case {
        int request;
        int profile;
        bool shift;
        int readOnly;
    } cases[] = {
        {-1, 0, false, 0}, {-1, 1, false, 1}, {-1, 0, true, 1}, {-1, 1, true, 0},
        {0, 1, true, 0},   {1, 0, true, 1},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.request) + "/" + std::to_string(c.profile) + "/" + (c.shift ? "shift" : "");
        appWriteProfileInt("Report", "OpenReadOnly", c.profile, 0);
        module().m_readOnlyRequest = c.request;
        winSetKeyDown(VK_SHIFT, c.shift);
        ASSERT_TRUE(repOpenDocument(path.c_str())) << label;
        // Released as soon as the report is open, so that the close and the following cases do not
        // see the key held.
        winSetKeyDown(VK_SHIFT, false);
        EXPECT_EQ(repIsReadOnly(), c.readOnly) << label;
        // A backup is made only for a report that can be changed, so the folder's presence
        // confirms the decision from the disk side.
        EXPECT_EQ(fs::exists(companionOf(path) + "/Temp"), c.readOnly == 0) << label;
        // The request is used up by one open. Left standing, it would decide the next open in
        // place of the profile.
        EXPECT_EQ(module().m_readOnlyRequest, -1) << label;
        EXPECT_TRUE(repCloseDocument()) << label;
    }
    // The profile outlives the document, so the value is set back to 0 at the end.
    appWriteProfileInt("Report", "OpenReadOnly", 0, 0);
}

TEST_F(ReportDocuments, AFileThatIsNoReportIsRefusedWithItsMessage) {
    const std::string shipped = readFile(shippedTemplate());
    // The three files fail in different ways: one was never a database, one has a genuine
    // beginning but is cut off after 200 bytes, and one holds nothing.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Foreign.zrd", "This is a letter, not a report.\n"},
        {"Truncated.zrd", shipped.substr(0, 200)},
        {"Empty.zrd", ""},
    };
    answerByText = [](const std::string&) { return IDOK; };
    for (const auto& c : cases) {
        const fs::path path = docs / c.name;
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the report is opened.
        std::ofstream(path, std::ios::binary) << c.bytes;
        const size_t asked = boxes.size();
        EXPECT_FALSE(repOpenDocument(path.string().c_str())) << c.name;
        EXPECT_EQ(repGetCurrentDoc(TRUE), nullptr) << c.name;
        // Stops the test if no box came up, since the next line takes the first new box by its
        // index. Further boxes may follow that one.
        ASSERT_GT(boxes.size(), asked) << c.name;
        EXPECT_EQ(boxes[asked], "The report " + path.string() + " could not be opened.") << c.name;
        // A refused file must come through untouched and must not be given a companion folder.
        EXPECT_EQ(readFile(path), c.bytes) << c.name;
        EXPECT_FALSE(fs::exists(companionOf(path.string()))) << c.name;
    }
    EXPECT_EQ(module().m_readOnlyRequest, -1);
}

TEST_F(ReportDocuments, TargetNamesAreCheckedWithoutRegardToCase) {
    const std::string existing = savedReport("Existing.zrd");
    // This is the companion folder name that orphan.zrd would get, here without a report beside
    // it. Saving under that name would mix the report's files with whatever the folder holds.
    fs::create_directories(docs / "orphan_zrd_files");
    const std::string locked = (docs / "Locked.zrd").string();
    std::ofstream(locked) << "x";
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    // Extensions are compared without regard to case but as a whole, so New.ZRD and New.ZRC pass
    // while New.zrdx fails. A template extension is refused for a report. An existing report
    // passes without a box although its companion folder exists, since that folder has its report.
    struct Case {
        std::string name;
        BOOL usable;
        const char* message;
    } cases[] = {
        {(docs / "New.zrd").string(), TRUE, nullptr},
        {(docs / "New.ZRD").string(), TRUE, nullptr},
        {(docs / "New.ZRC").string(), TRUE, nullptr},
        {existing, TRUE, nullptr},
        {(docs / "New.zrt").string(), FALSE, " is not a name for this kind of report."},
        {(docs / "New.zrdx").string(), FALSE, " is not a name for this kind of report."},
        {(docs / "orphan.zrd").string(), FALSE, "A folder of pages and pictures for "},
        {locked, FALSE, " is write-protected. Choose another name."},
    };
    answerWhenEmpty = IDOK;
    for (const Case& c : cases) {
        const size_t asked = boxes.size();
        EXPECT_EQ(doc().ValidateFileName(c.name.c_str()), c.usable) << c.name;
        // A usable name must raise no box and a refused one exactly one, so the user is neither
        // questioned needlessly nor left without a reason.
        EXPECT_EQ(boxes.size(), asked + (c.message ? 1 : 0)) << c.name;
        if (c.message) {
            EXPECT_NE(boxes.back().find(c.message), std::string::npos) << boxes.back();
        }
    }
}

TEST_F(ReportDocuments, SavingAnUntitledReportOffersItsNameWithoutTheMarkerAndCancelKeepsItUntitled) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    model().SetModified(TRUE);
    // No answer has been set for the name prompt yet, which stands for the user cancelling it. The
    // save then reports failure and the working file stays where it is.
    EXPECT_FALSE(doc().DoFileSave());
    ASSERT_EQ(app->m_prompted.size(), 1u);
    // The name offered has lost both the ~$ marker and the extension. With the marker left in, the
    // user would be invited to save under the name of a working file.
    EXPECT_EQ(app->m_prompted[0], (docs / "Report1").string().c_str());
    EXPECT_TRUE(doc().IsUntitled());
    EXPECT_TRUE(fs::exists(docs / "~$Report1.zrd"));

    // With an answer set, the same call goes through and the report moves to the chosen name, as
    // it does when a path is given directly.
    app->m_promptAnswer = (docs / "Chosen.zrd").string().c_str();
    EXPECT_TRUE(doc().DoFileSave());
    EXPECT_FALSE(doc().IsUntitled());
    EXPECT_EQ(std::string(doc().GetPathName()), (docs / "Chosen.zrd").string());
    EXPECT_FALSE(fs::exists(docs / "~$Report1.zrd"));

    // A container name, in capitals too, packs the report; its file stays.
    EXPECT_TRUE(repSaveDocument((docs / "Packed.ZRC").string().c_str()));
    EXPECT_TRUE(fs::exists(docs / "Packed.ZRC"));
    EXPECT_EQ(doc().GetContainerPath(), (docs / "Packed.ZRC").string());
    EXPECT_TRUE(fs::exists(docs / "Chosen.zrd"));
}

TEST_F(ReportDocuments, ANewReportReplacesTheOpenOneOnlyWhenThatOneCloses) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    model().SetModified(TRUE);
    // Remembered only to show that a cancelled replacement leaves the very same document open. It
    // must not be used after the next successful repNewDocument, which closes that document.
    CZylReportDoc* first = &doc();
    answers.push_back(IDCANCEL);
    // Cancelling the question about the open report ends the whole call with error 1001, and no
    // new document is made.
    EXPECT_EQ(repNewDocument(0, nullptr), 1001);
    EXPECT_EQ(&doc(), first);
    answers.push_back(IDNO);
    // The 1 asks for a page template, which gets its working file in the templates folder under
    // the template extension. Answering No lets the first report go, and its working file goes
    // with it.
    EXPECT_EQ(repNewDocument(1, nullptr), 0);
    EXPECT_EQ(std::string(doc().GetPathName()), (orvtest::tempDir() / "templates" / "~$Template1.zrt").string());
    EXPECT_EQ(module().m_openingKind, CZylReportModule::kOpeningTemplate);
    EXPECT_TRUE(model().IsTemplateReport());
    EXPECT_FALSE(fs::exists(docs / "~$Report1.zrd"));
    EXPECT_TRUE(repCloseDocument());
    // With nothing open, closing and saving report failure instead of raising an error.
    EXPECT_FALSE(repCloseDocument());
    EXPECT_FALSE(repSaveDocument(nullptr));
    EXPECT_EQ(leftovers(orvtest::tempDir()), std::vector<std::string>());

    // A template file that cannot be copied: the user is told, nothing is left.
    answerWhenEmpty = IDOK;
    EXPECT_EQ(repNewDocument(0, (orvtest::tempDir() / "missing.zrt").string().c_str()), 1001);
    EXPECT_EQ(repGetCurrentDoc(TRUE), nullptr);
    EXPECT_EQ(leftovers(orvtest::tempDir()), std::vector<std::string>());
}

TEST_F(ReportDocuments, WithoutACompleteBackupChangesStayAndNothingIsDeleted) {
    // The backup fails at different times: in the first case it never comes about, in the second
    // it is complete at opening and loses its pages afterwards. Both must end with the changes
    // kept.
    struct Case {
        const char* how;
        bool breakBeforeOpen;
    } cases[] = {{"no backup can be made", true}, {"the backup lost a part", false}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = savedReport("Unsafe" + std::to_string(++n) + ".zrd");
        const std::string backup = companionOf(path) + "/Temp";
        // A file where the backup folder belongs keeps the backup from being made.
        if (c.breakBeforeOpen) std::ofstream(backup) << "in the way";
        // Counted before the open, because in the first case the warning already comes up there.
        const size_t asked = boxes.size();
        answerWhenEmpty = IDOK;
        ASSERT_TRUE(repOpenDocument(path.c_str())) << c.how;
        // Tells only what was true at opening. In the second case it is still true here, and the
        // damage has to be noticed when the backup is about to be used.
        EXPECT_EQ(doc().HasBackup(), !c.breakBeforeOpen) << c.how;
        if (!c.breakBeforeOpen) fs::remove_all(backup + "/Pages");
        model().AppendPage(FALSE, -2);
        answers.push_back(IDNO);
        // The user answered No, yet the close succeeds and the changes stay. Putting back an
        // incomplete backup would lose pages for good.
        EXPECT_TRUE(repCloseDocument()) << c.how;
        ASSERT_EQ(boxes.size(), asked + 2) << c.how;
        const std::string warning = "There is no complete backup of " + path + ": changes to this report cannot be thrown away and stay in it.";
        // The two boxes are the warning and the save question, in an order that depends on the
        // case. Without a backup the warning comes first, at opening. With a damaged one it
        // follows the answer No.
        EXPECT_EQ(boxes[c.breakBeforeOpen ? asked : asked + 1], warning) << c.how;
        EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "4\n") << c.how;
        // In the first case the plain file still lies in the way, so the check is for a folder and
        // not for the mere name. In the second case the damaged backup has been cleared away.
        EXPECT_EQ(fs::is_directory(backup), false) << c.how;
        // The whole path is searched and not only the last name, so no folder above the report may
        // contain this piece of text either.
        for (const auto& entry : fs::directory_iterator(companionOf(path)))
            EXPECT_EQ(entry.path().string().find(".re"), std::string::npos) << entry.path();
    }
}

TEST_F(ReportDocuments, TheWindowKindFollowsTheExtensionOfTheOpenedFile) {
    // A page template has to be created as one and saved first, because the loop below opens
    // existing files only.
    ASSERT_EQ(repNewDocument(1, nullptr), 0);
    const std::string pageTemplate = (orvtest::tempDir() / "templates" / "Form.zrt").string();
    ASSERT_TRUE(repSaveDocument(pageTemplate.c_str()));
    EXPECT_TRUE(repCloseDocument());
    const std::string report = savedReport("Plain.zrd");
    const std::string upper = (docs / "LOUD.ZRD").string();
    fs::copy_file(report, upper);
    // A report consists of its file and its companion folder, so both are copied to the name in
    // capitals.
    fs::copy(companionOf(report), companionOf(upper), fs::copy_options::recursive);
    struct Case {
        std::string path;
        DWORD kind;
        BOOL templateReport;
    } cases[] = {{pageTemplate, CZylReportModule::kOpeningTemplate, TRUE},
                 {report, CZylReportModule::kOpeningReport, FALSE},
                 {upper, CZylReportModule::kOpeningReport, FALSE}};
    for (const Case& c : cases) {
        // Cleared before each open. Two report cases follow one another, and a kind left from the
        // one before would otherwise let the next pass.
        module().m_openingKind = 0;
        ASSERT_TRUE(repOpenDocument(c.path.c_str())) << c.path;
        EXPECT_EQ(module().m_openingKind, c.kind) << c.path;
        EXPECT_EQ(model().IsTemplateReport(), c.templateReport) << c.path;
        EXPECT_TRUE(repCloseDocument());
    }
    // A report file named as a container is no container and is refused.
    const std::string container = (docs / "Packed.zrc").string();
    fs::copy_file(report, container);
    answerWhenEmpty = IDOK;
    // The extension alone sends the file down the container path, where the contents are found not
    // to fit.
    EXPECT_FALSE(repOpenDocument(container.c_str()));
    EXPECT_EQ(module().m_openingKind, CZylReportModule::kOpeningReport);
    // The first box names the file and the last one gives the cause. Taking the very first box
    // also shows that nothing earlier in this test asked or warned.
    EXPECT_EQ(boxes.front(), "The report " + container + " could not be opened.");
    EXPECT_EQ(boxes.back(), "The report container could not be opened or unpacked.");
}

TEST_F(ReportDocuments, TheGlobalsOfASavedReportAreReadByPython) {
    const std::string path = savedReport("Globals.zrd");
    // Reads the file with a separate program, so the byte layout is checked and not merely that
    // the program can read its own output. The format is little-endian without padding: one
    // unsigned and three signed 32-bit numbers, 16 bytes from the start of the file.
    const std::string out = runPython("import struct\nb = open(r'" + companionOf(path) + R"(/globals.bin', 'rb').read()
schema, width, height, orientation = struct.unpack_from('<I3i', b, 0)
print(schema, width, height, orientation))");
    EXPECT_EQ(out, "4 21000 29700 1\n");
}

TEST_F(ReportDocuments, ThrowingChangesAwayRemovesPicturesAddedSinceOpening) {
    const std::string path = savedReport("Pictures.zrd");
    const std::string companion = companionOf(path);
    // Cuts off the newline that ends the query result, leaving the eight characters that go into
    // the picture names.
    const std::string id = sqlite(path, "SELECT ReportID FROM Settings;").substr(0, 8);
    const std::string kept = companion + "/Images/R-" + id + "-img0000000001.png";
    const std::string keptThumbnail = companion + "/Thumbnails/R-" + id + "-thu0000000001.png";
    // Plain text is enough in place of a picture, because the test asks only whether the files
    // remain.
    std::ofstream(kept) << "kept";
    std::ofstream(keptThumbnail) << "kept";
    // The first picture is entered in the database before the report is opened and so belongs to
    // the state to be kept. The second gets no entry and appears on disk only while the report is
    // open.
    sqliteWrite(path, "INSERT INTO Images (ImageID, ImageFile, ImagePath, LinkType, ThumbnailPath, Deleted) VALUES "
                      "(1, 'a.png', '" + kept + "', 0, '" + keptThumbnail + "', 0);"
                      "INSERT INTO PageImage (PageID, ImageID) VALUES (1, 1);");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    const std::string added = companion + "/Images/R-" + id + "-img0000000002.png";
    const std::string addedThumbnail = companion + "/Thumbnails/R-" + id + "-thu0000000002.png";
    std::ofstream(added) << "added";
    std::ofstream(addedThumbnail) << "added";
    // Adding files by hand does not mark the report as changed. The mark is needed for the close
    // to ask and for the answer No to start the clearing up.
    model().SetModified(TRUE);
    answers.push_back(IDNO);
    EXPECT_TRUE(repCloseDocument());
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(keptThumbnail));
    EXPECT_FALSE(fs::exists(added));
    EXPECT_FALSE(fs::exists(addedThumbnail));
}

TEST_F(ReportDocuments, AReportOpenedReadOnlyByChoiceIsSavedIntoItsCopyOrAgainInPlace) {
    const std::string path = savedReport("Chosen.zrd");
    const std::map<std::string, std::string> before = snapshot(docs);
    module().m_readOnlyRequest = 1;
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    EXPECT_EQ(repIsReadOnly(), 1);
    const std::string copy = (orvtest::tempDir() / "Copy.zrd").string();
    ASSERT_TRUE(repSaveDocument(copy.c_str()));
    // A report opened read-only has no backup to be restored from, so the original must not have
    // been touched at any point of the save.
    EXPECT_EQ(snapshot(docs), before);
    EXPECT_EQ(repIsReadOnly(), 0);
    EXPECT_TRUE(repCloseDocument());

    // The same file under another spelling of its folder is saved in place
    // and stays.
    fs::create_directory_symlink(docs, orvtest::tempDir() / "alias");
    // The request has to be made again for this second open, since the first one used it up.
    module().m_readOnlyRequest = 1;
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    ASSERT_TRUE(repSaveDocument((orvtest::tempDir() / "alias" / "Chosen.zrd").string().c_str()));
    EXPECT_EQ(repIsReadOnly(), 0);
    // The document keeps the path it was opened with, not the one through the link. Recognising
    // the two as the same file matters: a save treated as one to another name would be copying the
    // report over itself.
    EXPECT_EQ(std::string(doc().GetPathName()), path);
    EXPECT_TRUE(repCloseDocument());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "3\n");
}

TEST_F(ReportDocuments, OpeningAReportClosesTheOpenOneFirstUnlessTheUserKeepsIt) {
    const std::string first = savedReport("First.zrd");
    const std::string second = savedReport("Second.zrd");
    ASSERT_TRUE(repOpenDocument(first.c_str()));
    model().AppendPage(FALSE, -2);
    answers.push_back(IDCANCEL);
    // Cancelling stops the open before the second file is touched, and the first report stays open
    // with its unsaved change still marked.
    EXPECT_FALSE(repOpenDocument(second.c_str()));
    EXPECT_EQ(std::string(doc().GetPathName()), first);
    EXPECT_TRUE(doc().IsModified());
    answers.push_back(IDYES);
    // The answer Yes saves the first report before the second is opened, which the page count at
    // the end confirms from the file.
    EXPECT_TRUE(repOpenDocument(second.c_str()));
    EXPECT_EQ(std::string(doc().GetPathName()), second);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);
    EXPECT_EQ(sqlite(first, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "4\n");
    EXPECT_FALSE(fs::exists(companionOf(first) + "/Temp"));
}

TEST_F(ReportDocuments, AReportInAWriteProtectedFolderOpensReadOnlyWithoutAQuestion) {
    const std::string path = savedReport("Shelved.zrd");
    const std::map<std::string, std::string> before = snapshot(docs);
    // Only the folder itself loses its write permission; the report file and the contents of its
    // companion folder keep theirs. The folder alone is enough to make the report read-only.
    fs::permissions(docs, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    EXPECT_EQ(repIsReadOnly(), 1);
    EXPECT_FALSE(doc().HasBackup());
    EXPECT_TRUE(repCloseDocument());
    // Given back before the checks, so that a failing one cannot leave behind a folder that cannot
    // be emptied.
    fs::permissions(docs, fs::perms::owner_write, fs::perm_options::add);
    // Covers opening and closing together: neither the missing backup nor the read-only state is
    // announced.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(snapshot(docs), before);
}

TEST_F(ReportDocuments, WithWarningsSwitchedOffClosingKeepsTheChanges) {
    const std::string path = savedReport("Quiet.zrd");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    model().AppendPage(FALSE, -2);
    // Switched off only after the report has been opened and changed. Closing then saves without
    // asking, since losing work unasked would be the worse outcome.
    utlEnableWarnings(FALSE);
    EXPECT_TRUE(repCloseDocument());
    utlEnableWarnings(TRUE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "4\n");
    EXPECT_EQ(leftovers(docs), std::vector<std::string>());
}

TEST_F(ReportDocuments, TheActiveReportFrameIsTheWindowOfTheOpenReport) {
    EXPECT_EQ(repGetActiveReportFrame(), nullptr);
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    CZylReportFrame* frame = repGetActiveReportFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), &doc());
    EXPECT_TRUE(repCloseDocument());
    // Closing the document does not finish off its window at once. The waiting messages have to be
    // worked through before the frame can be expected to be gone.
    orvtest::drainQueue();
    EXPECT_EQ(repGetActiveReportFrame(), nullptr);
}

TEST_F(ReportDocuments, ANewReportFromAPageTemplateTakesItsCompanionFiles) {
    // A page template holding the record template "Slide", saved and closed.
    const std::time_t templateMade = std::time(nullptr);
    ASSERT_EQ(repNewDocument(1, nullptr), 0);
    RecordLikeGroup slide;
    slide.AppendChild(new CODRectComponent(CRect(0, 0, 100, 50)));
    // Stores the group with the open page template under the name Slide. The file lands in the
    // companion folder under the template's own identifier.
    EXPECT_EQ(slide.SaveAsTemplate("Slide"), 0);
    const std::string templateId = static_cast<const char*>(model().GetReportID());
    const std::string lab = (orvtest::tempDir() / "templates" / "Lab.zrt").string();
    ASSERT_TRUE(repSaveDocument(lab.c_str()));
    ASSERT_TRUE(repCloseDocument());

    // Report identifiers count seconds: the new report gets one of its own
    // once the clock has moved on.
    while (std::time(nullptr) <= templateMade + 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(repNewDocument(0, lab.c_str()), 0);
    const std::string id = static_cast<const char*>(model().GetReportID());
    // With equal identifiers the checks below could not tell a renamed file from one copied under
    // its old name, so the test stops here.
    ASSERT_NE(id, templateId);
    // The new report has not been saved, so this is the companion folder of its working file. The
    // template's files must be there from the start, not only after the first save.
    const fs::path folder = companionOf(static_cast<const char*>(doc().GetPathName()));
    EXPECT_TRUE(fs::is_regular_file(folder / "globals.bin"));
    std::vector<std::string> templates;
    for (const auto& entry : fs::directory_iterator(folder / "CompTpts")) templates.push_back(entry.path().filename());
    ASSERT_EQ(templates.size(), 1u);
    // The copied file has to carry the new report's identifier, because a report looks for its
    // record templates under its own.
    EXPECT_EQ(templates[0].rfind("R-" + id + "-tpt", 0), 0u) << templates[0];
    // The new report finds the template's record template under its own id.
    auto* loaded = new RecordLikeGroup;
    // Loading by name shows that the database entry and the renamed file agree, which the file
    // name alone does not prove.
    EXPECT_EQ(loaded->LoadTemplate("Slide"), 0);
    ASSERT_EQ(loaded->GetChildCount(), 1);
    EXPECT_EQ(loaded->GetChild(0)->GetBounds(), CRect(0, 0, 100, 50));
    // The template keeps its own files.
    EXPECT_TRUE(fs::is_regular_file(companionOf(lab) + "/CompTpts/R-" + templateId + "-tpt" +
                                    templates[0].substr(2 + id.size() + 4)));
}

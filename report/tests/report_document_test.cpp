// The report document's life in a test application with an MDI main
// frame: new reports in working files, opening (read-only decision,
// backup), saving in place and under another name, throwing changes away
// at close, the purge of deleted rows, deleting reports, and the exports
// that drive it. Questions are answered by script.
#include "exports_documents.h"
#include "rep_doc_template.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_module.h"

#include <afx/mdi.h>
#include <afx/winapp.h>
#include <orvtest/message_boxes.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("ReportDocumentTest") {}
    // The name a save prompt answers with; empty cancels.
    CString m_promptAnswer;
    std::vector<CString> m_prompted;
    BOOL DoPromptFileName(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*) override {
        m_prompted.push_back(fileName);
        if (m_promptAnswer.IsEmpty()) return FALSE;
        fileName = m_promptAnswer;
        return TRUE;
    }
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isEngineFile(const fs::path& path) {
    const std::string name = path.filename().string();
    for (const char* suffix : {"-wal", "-shm", "-lock"})
        if (name.size() > 4 && name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0) return true;
    return false;
}

// Every file below the folder by its relative path, with its bytes; the
// database engine's own log and lock files aside.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !isEngineFile(entry.path()))
            files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
    return files;
}

std::string companionOf(const std::string& report) {
    std::string folder;
    CZylReportDatabase::MakeFilesFolderPath(folder, report);
    return folder;
}

// Names below the folder that the document must never leave behind.
std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "Temp" || (name.rfind("~$", 0) == 0 && !isEngineFile(entry.path())) || name.rfind("A1234567", 0) == 0 ||
            name.find(".restore") != std::string::npos || name.find(".replaced") != std::string::npos)
            found.push_back(entry.path().string());
    }
    return found;
}

class ReportDocuments : public ::testing::Test, protected orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        app = new TestApp;
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main"));
        app->m_pMainWnd = frame;
        module().m_docTemplate = repMakeDocTemplate();
        app->AddDocTemplate(module().m_docTemplate);
        docs = orvtest::tempDir() / "docs";
        fs::create_directories(docs);
        fs::create_directories(orvtest::tempDir() / "templates");
        CZylReportOptions& options = module().m_options;
        options.DocumentDirectory = docs.string().c_str();
        options.UserTemplateDirectory = (orvtest::tempDir() / "templates").string().c_str();
        options.TemplateFile = shippedTemplate().string().c_str();
        module().m_readOnlyRequest = -1;
    }

    void TearDown() override {
        if (repGetCurrentDoc(TRUE)) {
            answerWhenEmpty = IDNO;
            repCloseDocument();
        }
        winSetKeyDown(VK_SHIFT, false);
        app->m_pMainWnd->DestroyWindow();
        orvtest::drainQueue();
        module().m_docTemplate = nullptr;
        CZylReportOptions& options = module().m_options;
        options.DocumentDirectory = options.UserTemplateDirectory = options.TemplateFile = "";
        delete app;
    }

    static CZylReportModule& module() { return repGetModule(); }
    static CZylReportDoc& doc() { return *repGetCurrentDoc(FALSE); }
    static CZylReportModel& model() { return doc().GetModel(); }

    // A report with three pages, saved as `name` in the document folder and
    // closed.
    std::string savedReport(const std::string& name) {
        EXPECT_EQ(repNewDocument(0, nullptr), 0);
        model().AppendPage(FALSE, -2);
        model().AppendPage(FALSE, -2);
        const std::string path = (docs / name).string();
        EXPECT_TRUE(repSaveDocument(path.c_str()));
        EXPECT_TRUE(repCloseDocument());
        return path;
    }

    TestApp* app = nullptr;
    fs::path docs;
};

}  // namespace

TEST_F(ReportDocuments, ANewReportLivesInAWorkingFileUntilSavedToAPathAndOpensAgain) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    const std::string working = static_cast<const char*>(doc().GetPathName());
    EXPECT_EQ(working, (docs / "~$Report1.zrd").string());
    EXPECT_TRUE(doc().IsUntitled());
    EXPECT_EQ(doc().GetTitle(), "Report1");
    EXPECT_FALSE(doc().IsModified());
    model().AppendPage(FALSE, -2);
    model().InsertPage(FALSE, -2);
    EXPECT_TRUE(doc().IsModified());

    const std::string saved = (docs / "Kept.zrd").string();
    ASSERT_TRUE(repSaveDocument(saved.c_str()));
    EXPECT_FALSE(doc().IsUntitled());
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(std::string(doc().GetPathName()), saved);
    EXPECT_EQ(doc().GetTitle(), "Kept");
    EXPECT_FALSE(fs::exists(working));
    EXPECT_FALSE(fs::exists(companionOf(working)));
    const std::string id = static_cast<const char*>(model().GetReportID());
    EXPECT_TRUE(repCloseDocument());
    EXPECT_EQ(repGetCurrentDoc(TRUE), nullptr);
    EXPECT_EQ(leftovers(docs), std::vector<std::string>());

    EXPECT_EQ(sqlite(saved, "SELECT PageNumber, PageFile FROM Pages WHERE Deleted = 0 ORDER BY PageNumber;"),
              "1|R-" + id + "-pge0000000001.bin\n2|R-" + id + "-pge0000000003.bin\n3|R-" + id +
                  "-pge0000000002.bin\n");
    EXPECT_EQ(sqlite(saved, "SELECT ExtFilesDir FROM Settings;"), companionOf(saved) + "\n");
    for (const char* page : {"1", "2", "3"})
        EXPECT_TRUE(fs::exists(companionOf(saved) + "/Pages/R-" + id + "-pge000000000" + page + ".bin")) << page;
    EXPECT_TRUE(fs::exists(companionOf(saved) + "/globals.bin"));

    ASSERT_TRUE(repOpenDocument(saved.c_str()));
    EXPECT_EQ(std::string(doc().GetPathName()), saved);
    EXPECT_EQ(model().GetCurrentPage().m_highestPage, 3);
    EXPECT_EQ(repIsReadOnly(), 0);
    EXPECT_TRUE(fs::is_directory(companionOf(saved) + "/Temp"));
    EXPECT_TRUE(repCloseDocument());
    EXPECT_EQ(leftovers(docs), std::vector<std::string>());
}

TEST_F(ReportDocuments, ThrowingChangesAwayPutsEveryFileBackAsItWasOpened) {
    const std::string path = savedReport("Letter.zrd");
    const std::string companion = companionOf(path);
    const std::map<std::string, std::string> before = snapshot(docs);
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"No to the question", [this] {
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
        doc().GotoPage(2, TRUE);
        model().DeleteCurrentPage();
        model().AppendPage(FALSE, -2);
        model().InsertComponent(new CODRectComponent(CRect(0, 0, 500, 500)));
        model().SetModified(TRUE);
        ASSERT_TRUE(doc().IsModified());
        const size_t asked = boxes.size();
        c.close();
        EXPECT_EQ(repGetCurrentDoc(TRUE), nullptr) << c.how;
        EXPECT_LE(boxes.size(), asked + 1) << c.how;
        EXPECT_EQ(snapshot(docs), before) << c.how;
        EXPECT_EQ(leftovers(docs), std::vector<std::string>()) << c.how;
    }
}

TEST_F(ReportDocuments, KeepingChangesPurgesDeletedPagesAndTheirFiles) {
    const std::string path = savedReport("Purged.zrd");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    const std::string id = static_cast<const char*>(model().GetReportID());
    doc().GotoPage(3, TRUE);
    model().DeleteCurrentPage();
    model().SetModified(TRUE);
    answers.push_back(IDYES);
    EXPECT_TRUE(repCloseDocument());
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*), MAX(PageNumber) FROM Pages;"), "2|2\n");
    EXPECT_FALSE(fs::exists(companionOf(path) + "/Pages/R-" + id + "-pge0000000003.bin"));
    EXPECT_EQ(leftovers(docs), std::vector<std::string>());
}

TEST_F(ReportDocuments, SavingUnderAnotherNameLeavesTheOpenedReportAsItWasOpened) {
    const std::string path = savedReport("Original.zrd");
    const fs::path other = orvtest::tempDir() / "other";
    fs::create_directories(other);
    const std::map<std::string, std::string> before = snapshot(docs);

    ASSERT_TRUE(repOpenDocument(path.c_str()));
    model().AppendPage(FALSE, -2);
    model().InsertComponent(new CODRectComponent(CRect(0, 0, 500, 500)));
    model().SetModified(TRUE);
    const std::string copy = (other / "Copy.zrd").string();
    ASSERT_TRUE(repSaveDocument(copy.c_str()));
    EXPECT_EQ(std::string(doc().GetPathName()), copy);
    EXPECT_EQ(snapshot(docs), before);
    EXPECT_TRUE(fs::is_directory(companionOf(copy) + "/Temp"));
    EXPECT_TRUE(repCloseDocument());

    EXPECT_EQ(snapshot(docs), before);
    EXPECT_EQ(sqlite(copy, "SELECT ExtFilesDir FROM Settings;"), companionOf(copy) + "\n");
    EXPECT_EQ(sqlite(copy, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "4\n");
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "3\n");
    EXPECT_EQ(leftovers(orvtest::tempDir()), std::vector<std::string>());
}

TEST_F(ReportDocuments, AWriteProtectedReportOpensReadOnlyAndWritesNothing) {
    const std::string path = savedReport("Locked.zrd");
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::map<std::string, std::string> before = snapshot(orvtest::tempDir());

    ASSERT_TRUE(repOpenDocument(path.c_str()));
    EXPECT_EQ(repIsReadOnly(), 1);
    EXPECT_FALSE(fs::exists(companionOf(path) + "/Temp"));
    model().SetModified(TRUE);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_TRUE(repCloseDocument());
    EXPECT_EQ(snapshot(orvtest::tempDir()), before);

    // Its copy under another name is an ordinary, writable report.
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    const std::string copy = (docs / "Unlocked.zrd").string();
    ASSERT_TRUE(repSaveDocument(copy.c_str()));
    EXPECT_EQ(repIsReadOnly(), 0);
    EXPECT_TRUE(repCloseDocument());
    EXPECT_EQ(readFile(path), before.at("docs/Locked.zrd"));
    EXPECT_EQ(sqlite(copy, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "3\n");
}

TEST_F(ReportDocuments, ReadOnlyDecisionFollowsTheDialogOrTheProfileWithShiftInverting) {
    const std::string path = savedReport("Decided.zrd");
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
        winSetKeyDown(VK_SHIFT, false);
        EXPECT_EQ(repIsReadOnly(), c.readOnly) << label;
        EXPECT_EQ(fs::exists(companionOf(path) + "/Temp"), c.readOnly == 0) << label;
        EXPECT_EQ(module().m_readOnlyRequest, -1) << label;
        EXPECT_TRUE(repCloseDocument()) << label;
    }
    appWriteProfileInt("Report", "OpenReadOnly", 0, 0);
}

TEST_F(ReportDocuments, DeletingAReportAsksAndRemovesOnlyItsFileAndFolder) {
    const std::string path = savedReport("Gone.zrd");
    const fs::path outside = orvtest::tempDir() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "keep";
    struct Case {
        int answer;
        BOOL result;
        bool gone;
    } cases[] = {{IDCANCEL, FALSE, false}, {IDOK, TRUE, true}};
    for (const Case& c : cases) {
        answers.push_back(c.answer);
        EXPECT_EQ(repDeleteDocument(path.c_str()), c.result);
        EXPECT_EQ(boxes.back(), "Delete the report Gone.zrd and the folder of its pages and pictures?");
        EXPECT_EQ(fs::exists(path), !c.gone);
        EXPECT_EQ(fs::exists(companionOf(path)), !c.gone);
    }
    // A link named like the companion folder goes itself; what it points to stays.
    const std::string linked = savedReport("Linked.zrd");
    fs::remove_all(companionOf(linked));
    fs::create_directory_symlink(outside, companionOf(linked));
    answers.push_back(IDOK);
    EXPECT_TRUE(repDeleteDocument(linked.c_str()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(companionOf(linked))));
    EXPECT_EQ(readFile(outside / "keep.txt"), "keep");
    // A file that is not there is no deletion.
    answers.push_back(IDOK);
    answers.push_back(IDOK);
    EXPECT_FALSE(repDeleteDocument(path.c_str()));
    EXPECT_EQ(boxes.back(), "The file " + path + " could not be deleted.");
}

TEST_F(ReportDocuments, AFileThatIsNoReportIsRefusedWithItsMessage) {
    const std::string shipped = readFile(shippedTemplate());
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
        std::ofstream(path, std::ios::binary) << c.bytes;
        const size_t asked = boxes.size();
        EXPECT_FALSE(repOpenDocument(path.string().c_str())) << c.name;
        EXPECT_EQ(repGetCurrentDoc(TRUE), nullptr) << c.name;
        ASSERT_GT(boxes.size(), asked) << c.name;
        EXPECT_EQ(boxes[asked], "The report " + path.string() + " could not be opened.") << c.name;
        EXPECT_EQ(readFile(path), c.bytes) << c.name;
        EXPECT_FALSE(fs::exists(companionOf(path.string()))) << c.name;
    }
    EXPECT_EQ(module().m_readOnlyRequest, -1);
}

TEST_F(ReportDocuments, RowsNamingFilesOutsideTheCompanionFolderDeleteNothingThere) {
    const std::string path = savedReport("Crafted.zrd");
    const std::string companion = companionOf(path);
    const std::string id = sqlite(path, "SELECT ReportID FROM Settings;").substr(0, 8);
    const fs::path outside = orvtest::tempDir() / "outside";
    fs::create_directories(outside);
    const std::string elsewhere = "R-" + id + "-img0000000904.jpg";
    for (const std::string& name : {std::string("victim.jpg"), std::string("victim.txt"), std::string("linked.jpg"), elsewhere})
        std::ofstream(outside / name) << "precious";
    const std::string own = companion + "/Images/R-" + id + "-img0000000902.jpg";
    std::ofstream(own) << "copy";
    fs::create_symlink(outside / "linked.jpg", companion + "/Images/R-" + id + "-img0000000903.jpg");
    sqliteWrite(path,
                "INSERT INTO Images (ImageID, ImageFile, ImagePath, LinkType, ThumbnailPath, Deleted) VALUES "
                "(900, 'victim.jpg', '" + (outside / "victim.jpg").string() + "', 0, '" + (outside / "victim.txt").string() + "', 0),"
                "(901, 'x.jpg', '" + companion + "/Images/../../outside/victim.jpg', 0, '', 0),"
                "(902, 'own.jpg', '" + own + "', 0, '', 0),"
                "(903, 'link.jpg', '" + companion + "/Images/R-" + id + "-img0000000903.jpg', 0, '', 0),"
                "(904, 'elsewhere.jpg', '" + (outside / ("R-" + id + "-img0000000904.jpg")).string() + "', 0, '', 0);"
                "INSERT INTO Pages (PageID, PageNumber, PageFile, PageTemplateID, Deleted, AutoNumberCount) VALUES "
                "(950, -1, '../../outside/victim.txt', 0, 7, 0);"
                "INSERT INTO CompTemplates (TemplateID, TemplateName, TemplateType, Deleted) VALUES (7, 'Old', 1, 1);"
                "INSERT INTO PageTemplates (PageTemplateID, TemplateName, Deleted) VALUES (70, 'Old_1Dltd2', 1);");
    const std::string oldTemplate = companion + "/CompTpts/R-" + id + "-tpt0000000007.bin";
    std::ofstream(oldTemplate) << "template";
    const std::map<std::string, std::string> outsideBefore = snapshot(outside);

    ASSERT_TRUE(repOpenDocument(path.c_str()));
    model().SetModified(TRUE);
    ASSERT_TRUE(repSaveDocument(nullptr));
    EXPECT_TRUE(repCloseDocument());

    EXPECT_EQ(snapshot(outside), outsideBefore);
    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(fs::exists(fs::symlink_status(companion + "/Images/R-" + id + "-img0000000903.jpg")));
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Images;"), "0\n");
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE PageID = 950;"), "0\n");
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM CompTemplates;") + sqlite(path, "SELECT COUNT(*) FROM PageTemplates WHERE Deleted <> 0;"), "0\n0\n");
    EXPECT_FALSE(fs::exists(oldTemplate));
    EXPECT_EQ(leftovers(docs), std::vector<std::string>());
}

TEST_F(ReportDocuments, AWriteProtectedPageFileIsKeptOrDeletedAsTheUserAnswers) {
    struct Case {
        std::vector<int> answers;
        bool kept;
    } cases[] = {{{IDABORT}, true}, {{IDRETRY, IDABORT}, true}, {{IDIGNORE}, false}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = savedReport("Protected" + std::to_string(++n) + ".zrd");
        ASSERT_TRUE(repOpenDocument(path.c_str()));
        const std::string id = static_cast<const char*>(model().GetReportID());
        const std::string file = companionOf(path) + "/Pages/R-" + id + "-pge0000000003.bin";
        doc().GotoPage(3, TRUE);
        model().DeleteCurrentPage();
        model().SaveReport();
        doc().SetModifiedFlag(FALSE);
        fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        for (int answer : c.answers) answers.push_back(answer);
        EXPECT_TRUE(repCloseDocument());
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(fs::exists(file), c.kept) << n;
        EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE Deleted > 0;"), c.kept ? "1\n" : "0\n") << n;
    }
}

TEST_F(ReportDocuments, TargetNamesAreCheckedWithoutRegardToCase) {
    const std::string existing = savedReport("Existing.zrd");
    fs::create_directories(docs / "orphan_zrd_files");
    const std::string locked = (docs / "Locked.zrd").string();
    std::ofstream(locked) << "x";
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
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
        EXPECT_EQ(boxes.size(), asked + (c.message ? 1 : 0)) << c.name;
        if (c.message) {
            EXPECT_NE(boxes.back().find(c.message), std::string::npos) << boxes.back();
        }
    }
}

TEST_F(ReportDocuments, SavingAnUntitledReportOffersItsNameWithoutTheMarkerAndCancelKeepsItUntitled) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    model().SetModified(TRUE);
    EXPECT_FALSE(doc().DoFileSave());
    ASSERT_EQ(app->m_prompted.size(), 1u);
    EXPECT_EQ(app->m_prompted[0], (docs / "Report1.zrd").string().c_str());
    EXPECT_TRUE(doc().IsUntitled());
    EXPECT_TRUE(fs::exists(docs / "~$Report1.zrd"));

    app->m_promptAnswer = (docs / "Chosen.zrd").string().c_str();
    EXPECT_TRUE(doc().DoFileSave());
    EXPECT_FALSE(doc().IsUntitled());
    EXPECT_EQ(std::string(doc().GetPathName()), (docs / "Chosen.zrd").string());
    EXPECT_FALSE(fs::exists(docs / "~$Report1.zrd"));

    // Containers come later: a container name is refused and the report
    // stays on its file.
    answerWhenEmpty = IDOK;
    EXPECT_FALSE(repSaveDocument((docs / "Packed.ZRC").string().c_str()));
    EXPECT_FALSE(fs::exists(docs / "Packed.ZRC"));
    EXPECT_EQ(std::string(doc().GetPathName()), (docs / "Chosen.zrd").string());
}

TEST_F(ReportDocuments, ANewReportReplacesTheOpenOneOnlyWhenThatOneCloses) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    model().SetModified(TRUE);
    CZylReportDoc* first = &doc();
    answers.push_back(IDCANCEL);
    EXPECT_EQ(repNewDocument(0, nullptr), 1001);
    EXPECT_EQ(&doc(), first);
    answers.push_back(IDNO);
    EXPECT_EQ(repNewDocument(1, nullptr), 0);
    EXPECT_EQ(std::string(doc().GetPathName()), (orvtest::tempDir() / "templates" / "~$Template1.zrt").string());
    EXPECT_EQ(module().m_openingKind, CZylReportModule::kOpeningTemplate);
    EXPECT_TRUE(model().IsTemplateReport());
    EXPECT_FALSE(fs::exists(docs / "~$Report1.zrd"));
    EXPECT_TRUE(repCloseDocument());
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
        const size_t asked = boxes.size();
        answerWhenEmpty = IDOK;
        ASSERT_TRUE(repOpenDocument(path.c_str())) << c.how;
        EXPECT_EQ(doc().HasBackup(), !c.breakBeforeOpen) << c.how;
        if (!c.breakBeforeOpen) fs::remove_all(backup + "/Pages");
        model().AppendPage(FALSE, -2);
        answers.push_back(IDNO);
        EXPECT_TRUE(repCloseDocument()) << c.how;
        ASSERT_EQ(boxes.size(), asked + 2) << c.how;
        const std::string warning = "There is no complete backup of " + path + ": changes to this report cannot be thrown away and stay in it.";
        EXPECT_EQ(boxes[c.breakBeforeOpen ? asked : asked + 1], warning) << c.how;
        EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "4\n") << c.how;
        EXPECT_EQ(fs::is_directory(backup), false) << c.how;
        for (const auto& entry : fs::directory_iterator(companionOf(path)))
            EXPECT_EQ(entry.path().string().find(".re"), std::string::npos) << entry.path();
    }
}

TEST_F(ReportDocuments, TheWindowKindFollowsTheExtensionOfTheOpenedFile) {
    ASSERT_EQ(repNewDocument(1, nullptr), 0);
    const std::string pageTemplate = (orvtest::tempDir() / "templates" / "Form.zrt").string();
    ASSERT_TRUE(repSaveDocument(pageTemplate.c_str()));
    EXPECT_TRUE(repCloseDocument());
    const std::string report = savedReport("Plain.zrd");
    const std::string upper = (docs / "LOUD.ZRD").string();
    fs::copy_file(report, upper);
    fs::copy(companionOf(report), companionOf(upper), fs::copy_options::recursive);
    struct Case {
        std::string path;
        DWORD kind;
        BOOL templateReport;
    } cases[] = {{pageTemplate, CZylReportModule::kOpeningTemplate, TRUE},
                 {report, CZylReportModule::kOpeningReport, FALSE},
                 {upper, CZylReportModule::kOpeningReport, FALSE}};
    for (const Case& c : cases) {
        module().m_openingKind = 0;
        ASSERT_TRUE(repOpenDocument(c.path.c_str())) << c.path;
        EXPECT_EQ(module().m_openingKind, c.kind) << c.path;
        EXPECT_EQ(model().IsTemplateReport(), c.templateReport) << c.path;
        EXPECT_TRUE(repCloseDocument());
    }
    // Containers are refused until they can be unpacked.
    const std::string container = (docs / "Packed.zrc").string();
    fs::copy_file(report, container);
    answerWhenEmpty = IDOK;
    EXPECT_FALSE(repOpenDocument(container.c_str()));
    EXPECT_EQ(module().m_openingKind, CZylReportModule::kOpeningReport);
    EXPECT_EQ(boxes.front(), "The report " + container + " could not be opened.");
}

TEST_F(ReportDocuments, TheGlobalsOfASavedReportAreReadByPython) {
    const std::string path = savedReport("Globals.zrd");
    const std::string out = runPython("import struct\nb = open(r'" + companionOf(path) + R"(/globals.bin', 'rb').read()
schema, width, height, orientation = struct.unpack_from('<I3i', b, 0)
print(schema, width, height, orientation))");
    EXPECT_EQ(out, "4 21000 29700 1\n");
}

TEST_F(ReportDocuments, ThrowingChangesAwayRemovesPicturesAddedSinceOpening) {
    const std::string path = savedReport("Pictures.zrd");
    const std::string companion = companionOf(path);
    const std::string id = sqlite(path, "SELECT ReportID FROM Settings;").substr(0, 8);
    const std::string kept = companion + "/Images/R-" + id + "-img0000000001.png";
    const std::string keptThumbnail = companion + "/Thumbnails/R-" + id + "-thu0000000001.png";
    std::ofstream(kept) << "kept";
    std::ofstream(keptThumbnail) << "kept";
    sqliteWrite(path, "INSERT INTO Images (ImageID, ImageFile, ImagePath, LinkType, ThumbnailPath, Deleted) VALUES "
                      "(1, 'a.png', '" + kept + "', 0, '" + keptThumbnail + "', 0);"
                      "INSERT INTO PageImage (PageID, ImageID) VALUES (1, 1);");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    const std::string added = companion + "/Images/R-" + id + "-img0000000002.png";
    const std::string addedThumbnail = companion + "/Thumbnails/R-" + id + "-thu0000000002.png";
    std::ofstream(added) << "added";
    std::ofstream(addedThumbnail) << "added";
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
    EXPECT_EQ(snapshot(docs), before);
    EXPECT_EQ(repIsReadOnly(), 0);
    EXPECT_TRUE(repCloseDocument());

    // The same file under another spelling of its folder is saved in place
    // and stays.
    fs::create_directory_symlink(docs, orvtest::tempDir() / "alias");
    module().m_readOnlyRequest = 1;
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    ASSERT_TRUE(repSaveDocument((orvtest::tempDir() / "alias" / "Chosen.zrd").string().c_str()));
    EXPECT_EQ(repIsReadOnly(), 0);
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
    EXPECT_FALSE(repOpenDocument(second.c_str()));
    EXPECT_EQ(std::string(doc().GetPathName()), first);
    EXPECT_TRUE(doc().IsModified());
    answers.push_back(IDYES);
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
    fs::permissions(docs, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    EXPECT_EQ(repIsReadOnly(), 1);
    EXPECT_FALSE(doc().HasBackup());
    EXPECT_TRUE(repCloseDocument());
    fs::permissions(docs, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(snapshot(docs), before);
}

TEST_F(ReportDocuments, WithWarningsSwitchedOffClosingKeepsTheChanges) {
    const std::string path = savedReport("Quiet.zrd");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    model().AppendPage(FALSE, -2);
    utlEnableWarnings(FALSE);
    EXPECT_TRUE(repCloseDocument());
    utlEnableWarnings(TRUE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE Deleted = 0;"), "4\n");
    EXPECT_EQ(leftovers(docs), std::vector<std::string>());
}

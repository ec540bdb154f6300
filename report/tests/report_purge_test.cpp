// What goes from the disk with a report: the purge of deleted rows when a
// writable report closes, deleting whole reports, and stored names that
// point elsewhere.
#include "image_component.h"
#include "record_like_group.h"
#include "report_app_fixture.h"

using namespace reptest;
namespace fs = std::filesystem;

using ReportPurge = ReportDocuments;

// The close question takes the queued yes, so saving and purging both happen inside
// repCloseDocument. The checks therefore look at the database and the disk only after the close
// has returned.
TEST_F(ReportPurge, KeepingChangesPurgesDeletedPagesAndTheirFiles) {
    const std::string path = savedReport("Purged.zrd");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    const std::string id = static_cast<const char*>(model().GetReportID());
    doc().GotoPage(3, TRUE);
    model().DeleteCurrentPage();
    model().SetModified(TRUE);
    answers.push_back(IDYES);
    EXPECT_TRUE(repCloseDocument());
    // Counting without a filter on Deleted shows that the row of page 3 is really gone and not
    // just marked: from pages 1 to 3 two rows stay, with 2 as the highest number.
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*), MAX(PageNumber) FROM Pages;"), "2|2\n");
    EXPECT_FALSE(fs::exists(companionOf(path) + "/Pages/R-" + id + "-pge0000000003.bin"));
    EXPECT_EQ(leftovers(docs), std::vector<std::string>());
}

// The cancelled case has to come first, because both cases use the same report and the confirmed
// one removes it. After Cancel the file and its folder must both still be there, after OK neither.
TEST_F(ReportPurge, DeletingAReportAsksAndRemovesOnlyItsFileAndFolder) {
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
    // The real folder has to go before a link can take its name.
    fs::remove_all(companionOf(linked));
    fs::create_directory_symlink(outside, companionOf(linked));
    answers.push_back(IDOK);
    EXPECT_TRUE(repDeleteDocument(linked.c_str()));
    // symlink_status looks at the link itself and does not follow it, so a link left behind would
    // be found even if its target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(companionOf(linked))));
    EXPECT_EQ(readFile(outside / "keep.txt"), "keep");
    // A file that is not there is no deletion.
    answers.push_back(IDOK);
    // Two answers are queued since two boxes come up: the question, and then the message that the
    // file could not be deleted. The path is still Gone.zrd, which the confirmed case above
    // removed.
    answers.push_back(IDOK);
    EXPECT_FALSE(repDeleteDocument(path.c_str()));
    EXPECT_EQ(boxes.back(), "The file " + path + " could not be deleted.");
}

// The purge has to drop all the added rows but may delete a file only when it lies in the report's
// own companion folder. Each image row tries another way of naming a file: a foreign name, a path
// that climbs out, a genuine copy, a link, and a fitting name in the wrong folder.
TEST_F(ReportPurge, RowsNamingFilesOutsideTheCompanionFolderDeleteNothingThere) {
    const std::string path = savedReport("Crafted.zrd");
    const std::string companion = companionOf(path);
    // The query's output ends with a line break; taking eight characters leaves the bare report id
    // for building file names.
    const std::string id = sqlite(path, "SELECT ReportID FROM Settings;").substr(0, 8);
    const fs::path outside = orvtest::tempDir() / "outside";
    fs::create_directories(outside);
    // This is the name that image 904 would have among the report's own copies, the id padded to
    // ten digits. Only the folder is wrong, so a check of the name alone would let it be deleted.
    const std::string elsewhere = "R-" + id + "-img0000000904.jpg";
    for (const std::string& name : {std::string("victim.jpg"), std::string("victim.txt"), std::string("linked.jpg"), elsewhere})
        std::ofstream(outside / name) << "precious";
    const std::string own = companion + "/Images/R-" + id + "-img0000000902.jpg";
    std::ofstream(own) << "copy";
    fs::create_symlink(outside / "linked.jpg", companion + "/Images/R-" + id + "-img0000000903.jpg");
    // The images have Deleted 0 and still go, because no page shows them. Page 950 and the two
    // templates are marked as deleted already and test the other tables.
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
    // The snapshot is taken when all files are in place and before the report opens, so the
    // comparison at the end covers opening, saving and closing alike.
    const std::map<std::string, std::string> outsideBefore = snapshot(outside);

    ASSERT_TRUE(repOpenDocument(path.c_str()));
    model().SetModified(TRUE);
    ASSERT_TRUE(repSaveDocument(nullptr));
    EXPECT_TRUE(repCloseDocument());

    EXPECT_EQ(snapshot(outside), outsideBefore);
    EXPECT_FALSE(fs::exists(own));
    // The link in the Images folder is removed as an entry of that folder, while the snapshot
    // comparison shows that linked.jpg behind it is unchanged.
    EXPECT_FALSE(fs::exists(fs::symlink_status(companion + "/Images/R-" + id + "-img0000000903.jpg")));
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Images;"), "0\n");
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE PageID = 950;"), "0\n");
    EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM CompTemplates;") + sqlite(path, "SELECT COUNT(*) FROM PageTemplates WHERE Deleted <> 0;"), "0\n0\n");
    EXPECT_FALSE(fs::exists(oldTemplate));
    EXPECT_EQ(leftovers(docs), std::vector<std::string>());
}

// Abort keeps the file, Retry tries again and asks once more, Ignore deletes it in spite of the
// protection. The database has to agree with the disk: a kept file keeps its marked row, a deleted
// file loses it.
TEST_F(ReportPurge, AWriteProtectedPageFileIsKeptOrDeletedAsTheUserAnswers) {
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
        // Saving here and clearing the modified flag keeps the close from asking about changes.
        // The queued answers then all go to the question about the protected file.
        model().SaveReport();
        doc().SetModifiedFlag(FALSE);
        // Without the write bits the file counts as protected, yet it can still be removed: on a
        // POSIX system deleting an entry needs write permission on the folder, not on the file.
        fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        for (int answer : c.answers) answers.push_back(answer);
        EXPECT_TRUE(repCloseDocument());
        // An empty queue proves the number of questions: Retry followed by Abort must have used up
        // two answers, the other cases one.
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(fs::exists(file), c.kept) << n;
        EXPECT_EQ(sqlite(path, "SELECT COUNT(*) FROM Pages WHERE Deleted > 0;"), c.kept ? "1\n" : "0\n") << n;
    }
}

namespace {

// A picture component showing a copy of `file` in the open report; its
// image id.
CZylReportImageComponent* framedCopy(const std::string& file, LONG* id) {
    // The picture is not deleted here. Both callers pass it straight on, one to a record group and
    // one to the model. A report must be open, as the copy and its id belong to that report.
    auto* picture = new CZylReportImageComponent;
    picture->Create(0, 0, 300, 150);
    picture->AddImageFile(file.c_str());
    *id = picture->GetImage(TRUE);
    return picture;
}

}  // namespace

// Images that no page shows but a component template or the report's
// global data hold stay through the purge, file and row; a template's
// image goes once the template itself is gone.
TEST_F(ReportPurge, ImagesHeldByAComponentTemplateOrTheGlobalDataSurviveThePurge) {
    const std::string path = savedReport("Held.zrd");
    const std::string file = scratchPath("held.png");
    runPython("from PIL import Image\nImage.new('RGB', (30, 15), (200, 40, 40)).save('" + file + "')\n");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    LONG inTemplate = 0, inGlobals = 0;
    RecordLikeGroup record;
    record.AppendChild(framedCopy(file, &inTemplate));
    EXPECT_EQ(record.SaveAsTemplate("Held"), 0);
    model().SetBackgroundComponent(framedCopy(file, &inGlobals), FALSE);
    // The same source file is framed twice, and each framing must get an id of its own. With a
    // shared id the end of the test could not tell the template's image from that of the global
    // data.
    ASSERT_NE(inTemplate, inGlobals);
    model().SetModified(TRUE);
    answers.push_back(IDYES);
    ASSERT_TRUE(repCloseDocument());

    const auto imageRows = [&] {
        return sqlite(path, "SELECT ImageID, Deleted FROM Images ORDER BY ImageID;");
    };
    const auto imageFiles = [&] {
        return sqlite(path, "SELECT ImagePath FROM Images WHERE LinkType = 0 ORDER BY ImageID;");
    };
    // The rows come sorted by id, so this text also expects the template's image, which was framed
    // first, to have the lower id. The same order makes copies[0] the template's file and
    // copies[1] that of the global data.
    const std::string both = std::to_string(inTemplate) + "|0\n" + std::to_string(inGlobals) + "|0\n";
    EXPECT_EQ(imageRows(), both);
    std::istringstream paths(imageFiles());
    std::vector<std::string> copies;
    for (std::string line; std::getline(paths, line);) copies.push_back(line);
    // The indexes 0 and 1 are used further down, so a wrong count has to end the test here.
    ASSERT_EQ(copies.size(), 2u);
    for (const std::string& copy : copies) EXPECT_TRUE(fs::is_regular_file(copy)) << copy;

    // Opened again, the template brings its image back.
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    RecordLikeGroup loaded;
    EXPECT_EQ(loaded.LoadTemplate("Held"), 0);
    ASSERT_EQ(loaded.GetChildCount(), 1);
    EXPECT_EQ(static_cast<CZylReportImageComponent*>(loaded.GetChild(0))->GetImage(TRUE), inTemplate);
    // The qualified call runs CODModel's own version of RemoveComponent, even where the model's
    // class has one of the same name.
    model().CODModel::RemoveComponent(&loaded);
    model().GetDatabase().DeleteComponentTemplate("Held", 1);
    model().SaveReport();
    doc().SetModifiedFlag(FALSE);
    ASSERT_TRUE(repCloseDocument());
    // The template's row went with this purge; its image with the next.
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    ASSERT_TRUE(repCloseDocument());
    // Only the image of the global data is left, still unmarked, and the two file checks below
    // confirm the same on the disk.
    EXPECT_EQ(imageRows(), std::to_string(inGlobals) + "|0\n");
    EXPECT_FALSE(fs::exists(copies[0]));
    EXPECT_TRUE(fs::is_regular_file(copies[1]));
}

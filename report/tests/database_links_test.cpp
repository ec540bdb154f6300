// Images linked to records of image databases: Databases and DatabaseLinks
// rows shared by every image of a database, finding a moved database
// again once for all its links, database files taken from outside that are
// never opened unasked, the pages' image rows and automatic numbers.
#include "image_database_host.h"
#include "page_record.h"
#include "report_fixture.h"

#include <afx/commdlg.h>
#include <orvtest/message_boxes.h>
#include <zylutil/messages.h>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// The lowest LONG, -2147483648. Tests preset their outputs to it so that an output left alone can
// be told from a real identifier, and the page image test writes the same number into a row that
// names no image.
constexpr LONG kNoLink = LONG(0x80000000);

// What the stand-in host was asked to open, and which database is active.
struct LinkHostLog {
    // Files in the order the host was asked to open them, repeats included, so a test can check
    // how often as well as which.
    std::vector<std::string> opened;
    std::string active;
};
// Global because the host callbacks capture nothing and have no other way to reach it; SetUp
// resets it so no test sees another's entries.
LinkHostLog g_linkHost;

// Answers a file dialog from the vector passed as context. Its first entry is the answer, a path
// to choose or "cancel", and each dialog appends "initial folder|file name". The number of dialogs
// shown is therefore the size less one.
INT_PTR linkChooseFile(CCommonDialog* dialog, void* context) {
    auto* chosen = static_cast<std::vector<std::string>*>(context);
    auto* file = static_cast<CFileDialog*>(dialog);
    // Recorded before the answer is given, so a cancelled dialog is counted too.
    chosen->push_back(std::string(static_cast<LPCSTR>(file->m_strInitialDir)) + "|" +
                      static_cast<LPCSTR>(file->m_strFileName));
    if (chosen->size() > 1 && chosen->front() == "cancel") return IDCANCEL;
    file->SetResult(chosen->front().c_str());
    return IDOK;
}

class DatabaseLinks : public ::testing::Test, public orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        utlEnableWarnings(TRUE);
        g_linkHost = LinkHostLog{};
        tagREPIMAGEDATABASEHOST host{};
        // The path depends on the record alone (record 1 gives /arc/d01/r1.tif), so a test sees
        // from the result which record was asked for.
        host.imagePath = [](char* buffer, int* size, int record, int, int) {
            std::snprintf(buffer, size_t(*size), "/arc/d01/r%d.tif", record);
            return 0;
        };
        host.activeDatabase = [](HWND*, char* id, int size, char*, int) {
            std::snprintf(id, size_t(size), "%s", g_linkHost.active.c_str());
            return 1;
        };
        // Logs the file and reports success without touching it. What stands in the log is thus
        // what the report decided to open, whatever the file holds.
        host.openDatabase = [](LPCSTR file) {
            g_linkHost.opened.emplace_back(file);
            return TRUE;
        };
        repSetImageDatabaseHost(&host);
        path = openNewDocument(model, "links");
    }
    // The chooser's context is a vector local to a test or a loop turn and is gone by now, so the
    // chooser must be unset before anything can show a dialog again.
    void TearDown() override {
        AfxSetCommonDialogChooser(nullptr, nullptr);
        repSetImageDatabaseHost(nullptr);
    }
    CZylReportDatabase& database() { return model.GetDatabase(); }
    // An image database file (an engine file) at a fresh path of this test.
    std::string imageDatabase(const std::string& name) {
        const std::string file = scratchPath(name);
        // Creating a table makes SQLite write the first page, and with it the file header that
        // sets this file apart from the plain text file used further down.
        sqliteWrite(file, "CREATE TABLE Sys (ThumbnailFiles INTEGER);");
        return file;
    }
    // Reads the file through the image's own link, so two images giving the same answer after a
    // change shows that they share one Databases row.
    std::string databaseFileOf(LONG image) {
        std::string file;
        database().GetImageDatabaseLink(image, nullptr, nullptr, &file);
        return file;
    }

    CZylReportModel model;
    // The report's own file. Tests close the database before they read or change this file with
    // SQL from outside, and open it again to go on.
    std::string path;
};

}  // namespace

// The cases build on each other in one report. Images 0 and 1 repeat the same record and share a
// link, image 2 adds a record to the known database, and images 3 and 4 bring a second database.
// Five images end with four links and two databases.
TEST_F(DatabaseLinks, ImagesOfOneRecordShareItsLinkAndImagesOfOneDatabaseShareItsRow) {
    struct Case {
        LONG record;
        const char* dbid;
        const char* file;
        int links, databases;
    };
    // DBIDs are outside input: a quote is only a character.
    const Case cases[] = {{5, "ARC00001", "/a/one.mdb", 1, 1},
                          {5, "ARC00001", "/a/one.mdb", 1, 1},
                          {6, "ARC00001", "/a/elsewhere.mdb", 2, 1},
                          {5, "AR'C 02", "/b/two'.mdb", 3, 2},
                          {6, "ar'c 02", "/b/two'.mdb", 4, 2}};
    std::vector<LONG> images;
    for (const Case& c : cases) {
        LONG image = kNoLink;
        database().AddLinkedImage(&image, c.record, c.dbid, c.file, 2);
        images.push_back(image);
        LONG record = 0;
        std::string dbid, file;
        EXPECT_EQ(database().GetImageDatabaseLink(image, &record, &dbid, &file), 0);
        EXPECT_EQ(record, c.record);
        // Compared without case because the last case asks with "ar'c 02" but shares the row
        // stored as "AR'C 02".
        EXPECT_TRUE(strcasecmp(dbid.c_str(), c.dbid) == 0) << dbid;
        EXPECT_EQ(database().GetImageFrame(image), 2);
    }
    // The stored file of a known database does not change with a new link.
    EXPECT_EQ(databaseFileOf(images[2]), "/a/one.mdb");
    LONG first = kNoLink, again = kNoLink;
    database().GetImageLinkId(images[0], &first);
    database().GetImageLinkId(images[1], &again);
    EXPECT_EQ(first, again);
    // Looks up in capitals the link that image 4 made in small letters; both spellings must lead
    // to the same link.
    LONG found = kNoLink;
    database().FindDatabaseLink(&found, 6, "AR'C 02");
    LONG expected = kNoLink;
    database().GetImageLinkId(images[4], &expected);
    EXPECT_EQ(found, expected);
    found = kNoLink;
    database().FindDatabaseLink(&found, 7, "AR'C 02");
    EXPECT_EQ(found, kNoLink) << "no link leaves the output as it was";
    database().Close();
    // /a/elsewhere.mdb is missing here because its DBID already had a row, which kept its first
    // file.
    EXPECT_EQ(sqlite(path, "SELECT DBID, DatabaseFile FROM Databases ORDER BY DatabaseID;"),
              "ARC00001|/a/one.mdb\nAR'C 02|/b/two'.mdb\n");
    EXPECT_EQ(sqlite(path,
                     "SELECT d.DBID, l.RecordID FROM DatabaseLinks l JOIN Databases d USING (DatabaseID) "
                     "ORDER BY l.DatabaseLinkID;"),
              "ARC00001|5\nARC00001|6\nAR'C 02|5\nAR'C 02|6\n");
    EXPECT_EQ(sqlite(path, "SELECT LinkType, count(*) FROM Images GROUP BY LinkType;"), "2|5\n");
}

TEST_F(DatabaseLinks, LinkRowsThatAreMissingOrAbsentRaiseTheirErrors) {
    const std::string png = scratchPath("p.png");
    orvtest::writeFile(png, "x");
    // An image added from a file has no database link, so asking for one raises an error of its
    // own, 1063, apart from the 1057 of a link that does not exist.
    LONG plain = kNoLink;
    database().AddImage(png.c_str(), 0xFFFF, 0, &plain, 1);
    EXPECT_EQ(raisedBy([&] { database().GetImageDatabaseLink(plain, nullptr, nullptr, nullptr); }).error, 1063);
    // This call returns the error where GetLinkedImagePath below raises it, so callers of the two
    // must handle the same missing link differently.
    EXPECT_EQ(database().ReadDatabaseLink(4711, nullptr, nullptr, nullptr), 1057);
    std::string out;
    EXPECT_EQ(raisedBy([&] { database().GetLinkedImagePath(&out, 4711); }).error, 1057);
    EXPECT_EQ(raisedBy([&] { database().GetImageLinkId(999, &plain); }).error, 1013);
    EXPECT_EQ(raisedBy([&] { database().GetDatabaseId(nullptr, "X", "y"); }).location, 5001481);
}

TEST_F(DatabaseLinks, AMovedImageDatabaseIsChosenOnceAndServesEveryLink) {
    const std::string moved = imageDatabase("moved.mdb");
    // Both images name one DBID and so share one row; correcting the file in that row for the
    // first must be enough for the second.
    LONG one = kNoLink, two = kNoLink;
    database().AddLinkedImage(&one, 1, "ARC00009", "/gone/away/arc.mdb", 0);
    database().AddLinkedImage(&two, 2, "ARC00009", "/gone/away/arc.mdb", 0);
    // Quiet lookups never ask.
    EXPECT_EQ(raisedBy([&] { database().LocateLinkedDatabase("ARC00009", "/gone/away/arc.mdb", 1); }).error, 1058);
    // The first entry is the answer the dialog will give: the place the database was moved to.
    std::vector<std::string> chooser{moved};
    AfxSetCommonDialogChooser(&linkChooseFile, &chooser);
    LONG link = kNoLink;
    database().GetImageLinkId(one, &link);
    std::string image;
    database().GetLinkedImagePath(&image, link);
    EXPECT_EQ(image, "/arc/d01/r1.tif");
    // Two entries are the answer and one dialog. The size is asserted because the next line reads
    // the second entry.
    ASSERT_EQ(chooser.size(), 2u);
    EXPECT_EQ(chooser[1], "/gone/away|arc") << "the dialog starts from the stored file";
    EXPECT_EQ(databaseFileOf(one), moved);
    EXPECT_EQ(databaseFileOf(two), moved);
    // The second link finds the database where the user put it: no dialog.
    database().GetImageLinkId(two, &link);
    database().GetLinkedImagePath(&image, link);
    EXPECT_EQ(image, "/arc/d01/r2.tif");
    EXPECT_EQ(chooser.size(), 2u);
    // The database is opened for each of the two path lookups; what happens once is the asking.
    EXPECT_EQ(g_linkHost.opened, (std::vector<std::string>{moved, moved}));
    EXPECT_TRUE(boxes.empty()) << "a file the user chose is not asked about";
    database().Close();
    EXPECT_EQ(sqlite(path, "SELECT DatabaseFile FROM Databases;"), moved + "\n");
    // An active database of that id needs no file at all.
    database().Open(path.c_str(), 1);
    // With the wanted DBID active in the host, the lookup succeeds before the file matters:
    // /nowhere.mdb is neither opened nor asked about.
    g_linkHost.active = "ARC00009";
    g_linkHost.opened.clear();
    EXPECT_EQ(database().LocateLinkedDatabase("ARC00009", "/nowhere.mdb", 1), 0);
    EXPECT_TRUE(g_linkHost.opened.empty());
}

// Three outcomes are kept apart: an acceptable local file brings a question, an unacceptable one
// brings the file dialog, and a quiet lookup brings neither. A refusal ends with 1058 and no
// dialog.
TEST_F(DatabaseLinks, DatabaseFilesFromOutsideAreOpenedOnlyWhenTheyAreLocalDatabasesAndTheUserAgrees) {
    const std::string real = imageDatabase("real.mdb");
    const std::string text = scratchPath("text.mdb");
    // Begins like a real SQLite header, which reads "SQLite format 3", so a check of the first
    // word or two would let it through.
    orvtest::writeFile(text, "SQLite format 2 is not what this is");
    const std::string link = scratchPath("link.mdb");
    fs::create_symlink(real, link);
    struct Case {
        const char* name;
        std::string file;
        int quiet;
        std::vector<int> answers;  // to the question
        bool chooserCancels;
        int error;
        std::vector<std::string> opened;
        size_t questions, dialogs;
    };
    // The order matters: the agreement given in the third case is remembered and lets the next two
    // open the same file without a question, even quietly. Moved ahead of the first two cases, it
    // would change their results.
    const Case cases[] = {
        {"quiet, never agreed", real, 1, {}, true, 1058, {}, 0, 0},
        {"refused", real, 0, {IDNO}, true, 1058, {}, 1, 0},
        {"agreed", real, 0, {IDYES}, true, 0, {real}, 1, 0},
        {"agreed before: no question", real, 0, {}, true, 0, {real}, 0, 0},
        {"agreed before, quiet", real, 1, {}, true, 0, {real}, 0, 0},
        {"no database header", text, 0, {}, true, 1058, {}, 0, 1},
        {"no database header, quiet", text, 1, {}, true, 1058, {}, 0, 0},
        {"a link to a database", link, 0, {}, true, 1058, {}, 0, 1},
        {"a network path", "//server/share/arc.mdb", 0, {}, true, 1058, {}, 0, 1},
        {"a Windows network path", "\\\\server\\share\\arc.mdb", 0, {}, true, 1058, {}, 0, 1},
        {"a relative path", fs::relative(real, fs::current_path()).string(), 0, {}, true, 1058, {}, 0, 1},
        {"a folder", orvtest::tempDir().string(), 0, {}, true, 1058, {}, 0, 1},
    };
    for (const Case& c : cases) {
        g_linkHost.opened.clear();
        boxes.clear();
        answers.assign(c.answers.begin(), c.answers.end());
        // Fresh for each case so that the dialog count starts at zero, and registered again
        // because the chooser holds the address of this vector.
        std::vector<std::string> chooser{"cancel"};
        AfxSetCommonDialogChooser(&linkChooseFile, &chooser);
        const Raised r = raisedBy([&] { database().LocateLinkedDatabase("ARC00003", c.file.c_str(), c.quiet); });
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(g_linkHost.opened, c.opened) << c.name;
        EXPECT_EQ(boxes.size(), c.questions) << c.name;
        EXPECT_EQ(chooser.size() - 1, c.dialogs) << c.name;
        if (c.questions) {
            // The question must name the file, or the user could not tell what is being agreed to.
            EXPECT_NE(boxes[0].find(c.file), std::string::npos) << c.name;
        }
    }
}

TEST_F(DatabaseLinks, PageImageRowsAreReplacedPerPageAndUnusedImagesMarked) {
    CZylPageRecord first(1), second(2);
    first.m_templateId = second.m_templateId = 1;
    database().AddPageRow(&first, nullptr);
    database().AddPageRow(&second, nullptr);
    const std::string png = scratchPath("q.png");
    orvtest::writeFile(png, "x");
    std::vector<LONG> images(4, kNoLink);
    for (LONG& image : images) database().AddImage(png.c_str(), 0xFFFF, 0, &image, 1);
    // Gives the rows as "is it the first page|offset from the first image", so the expected text
    // does not depend on the identifiers handed out: 0|2 is another page showing images[2]. The
    // report is closed for the reading and opened again.
    const auto rows = [&] {
        database().Close();
        const std::string text =
            sqlite(path, "SELECT PageID = " + std::to_string(first.m_pageId) + ", ImageID - " +
                             std::to_string(images[0]) + " FROM PageImage ORDER BY PageID, ImageID;");
        database().Open(path.c_str(), 1);
        return text;
    };
    // images[1] is listed twice and gets two rows; duplicates are kept.
    database().WritePageImages(first.m_pageId, {images[0], images[1], images[1]});
    database().WritePageImages(second.m_pageId, {images[2]});
    EXPECT_EQ(rows(), "1|0\n1|1\n1|1\n0|2\n");
    database().WritePageImages(first.m_pageId, {images[0]});
    EXPECT_EQ(rows(), "1|0\n0|2\n");
    // An empty list clears the page; rows that name no image go from every page.
    database().Close();
    // Two stray rows: one on a real page without an image, one for images[3] on page 4711, which
    // does not exist. The next write removes the first but leaves the second, seen as 0|3.
    sqliteWrite(path, "INSERT INTO PageImage (PageID, ImageID) VALUES (" + std::to_string(first.m_pageId) +
                          ", -2147483648), (4711, " + std::to_string(images[3]) + ");");
    database().Open(path.c_str(), 1);
    database().WritePageImages(second.m_pageId, {});
    EXPECT_EQ(rows(), "1|0\n0|3\n");
    // The count leaves out the current page (its components count) and rows
    // without an image.
    CZylPageRecord third(3), templatePage(LONG(0x80000062));
    third.m_templateId = templatePage.m_templateId = 1;
    database().AddPageRow(&third, nullptr);
    database().AddPageRow(&templatePage, nullptr);
    database().WritePageImages(second.m_pageId, {images[1], images[2]});
    database().WritePageImages(third.m_pageId, {images[3]});
    database().WritePageImages(templatePage.m_pageId, {images[3]});
    // Two images on the second page and one on the third make 3. The first page's own row, the
    // stray row of page 4711 and the template page's row are left out.
    EXPECT_EQ(database().CountImages(first, 0), 3) << "nor do rows of pages that are gone, or of template pages";
    // The second argument is added to the count: one image each on the first and third pages, plus
    // 5.
    EXPECT_EQ(database().CountImages(second, 5), 2 + 5);
    database().MarkPageDeleted(third.m_pageId);
    EXPECT_EQ(database().CountImages(second, 5), 1 + 5) << "a deleted page shows nothing";
    database().WritePageImages(second.m_pageId, {});
    database().WritePageImages(third.m_pageId, {});
    database().WritePageImages(templatePage.m_pageId, {});
    // Images that no live page shows are marked; rows of pages that are
    // gone go first.
    database().MarkUnusedImages();
    database().Close();
    EXPECT_EQ(sqlite(path, "SELECT ImageID - " + std::to_string(images[0]) + ", Deleted FROM Images ORDER BY ImageID;"),
              "0|0\n1|1\n2|1\n3|1\n");
}

TEST_F(DatabaseLinks, AutomaticNumbersGoOnFromTheLivePagesBefore) {
    std::vector<CZylPageRecord> pages;
    for (LONG number : {1, 2, 3, 4}) {
        CZylPageRecord page(number);
        page.m_templateId = 1;
        database().AddPageRow(&page, nullptr);
        // Copied after AddPageRow, so that the copy carries the page identifier the later calls go
        // by.
        pages.push_back(page);
    }
    const LONG counts[] = {3, 5, 7, 11};
    for (size_t i = 0; i < pages.size(); ++i) database().SetAutoNumberCount(pages[i], counts[i]);
    CZylPageRecord templatePage(LONG(0x80000062));
    struct Case {
        const CZylPageRecord& page;
        LONG base;
    };
    // A page's base is the sum of the counts on the pages before it: 0, 3, 3 + 5 = 8, 8 + 7 = 15.
    // A template page starts from 0.
    const Case before[] = {{pages[0], 0}, {pages[1], 3}, {pages[2], 8}, {pages[3], 15}, {templatePage, 0}};
    for (const Case& c : before) EXPECT_EQ(database().GetAutoNumberBase(c.page), c.base) << c.page.m_pageNumber;
    database().MarkPageDeleted(pages[1].m_pageId);
    // Without the second page's 5, the fourth page's base falls from 15 to 3 + 7 = 10.
    EXPECT_EQ(database().GetAutoNumberBase(pages[3]), 10) << "deleted pages do not count";
    CZylPageRecord stranger(5);
    // No row has this identifier, so setting a count must raise an error rather than pass silently
    // with nothing updated.
    stranger.m_pageId = 4711;
    const Raised r = raisedBy([&] { database().SetAutoNumberCount(stranger, 1); });
    EXPECT_EQ(r.error, 1005);
    EXPECT_EQ(r.location, 5001802);
    database().Close();
    // The deleted page keeps its count under the number of deleted pages.
    EXPECT_EQ(
        sqlite(path,
               "SELECT PageNumber, AutoNumberCount FROM Pages WHERE PageNumber BETWEEN -1 AND 4 ORDER BY PageNumber;"),
        "-1|5\n1|3\n3|7\n4|11\n");
}

TEST_F(DatabaseLinks, ThumbnailPathsOfAMovedReportAreFoundBesideItsCurrentFile) {
    std::string folder;
    database().GetFilesFolder(folder);
    // The last part of the files folder's path is what a stored path is recognised by after the
    // report has moved; what follows it is looked for in the current folder.
    const std::string name = fs::path(folder).filename().string();
    fs::create_directories(fs::path(folder) / "Thumbnails");
    orvtest::writeFile(fs::path(folder) / "Thumbnails" / "t.jpg", "x");
    struct Case {
        std::string stored;
        int found;
    };
    // Either kind of separator works. A missing file, a path that climbs out with "..", a path
    // that starts at the folder name itself and an empty path are all reported as not found.
    const Case cases[] = {
        {"C:\\old\\place\\" + name + "\\Thumbnails\\t.jpg", 1},
        {"/old/place/" + name + "/Thumbnails/t.jpg", 1},
        {"/old/place/" + name + "/Thumbnails/missing.jpg", 0},
        {"/old/place/" + name + "/../../../etc/passwd", 0},
        {name + "/Thumbnails/t.jpg", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(database().RelocateFilePath(c.stored, &out), c.found) << c.stored;
        if (c.found) {
            // The result is in the form of the current folder, whichever separators the stored
            // path had.
            EXPECT_EQ(out, (fs::path(folder) / "Thumbnails" / "t.jpg").string()) << c.stored;
        }
    }
}

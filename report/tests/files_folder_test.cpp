// The companion folder of a report: its name, and a report moved with its
// folder found again with its stored paths rewritten.
#include "report_database.h"
#include "report_fixture.h"
#include "report_module.h"

#include <filesystem>

using namespace reptest;
namespace fs = std::filesystem;

TEST(FilesFolder, NamedAfterFileAndLowerCaseExtension) {
    // The dot becomes an underscore, the extension goes to lower case and "_files" follows, while
    // the rest of the name keeps its case: "Week 12.ZRD" gives "Week 12_zrd_files". A backslash
    // also ends the directory part, but the folder is joined with a slash. With no extension, or
    // only a dot, the result is the directory alone.
    const std::pair<const char*, const char*> cases[] = {
        {"/r/Week 12.ZRD", "/r/Week 12_zrd_files"},
        {"/r/Week 12.zrd", "/r/Week 12_zrd_files"},
        {"C:\\Reports\\Week 12.ZRD", "C:\\Reports/Week 12_zrd_files"},
        {"/r/plain", "/r"},
        {"/r/dot.", "/r"},
    };
    for (const auto& [path, folder] : cases) {
        std::string made;
        CZylReportDatabase::MakeFilesFolderPath(made, path);
        EXPECT_EQ(made, folder) << path;
    }
    std::string made;
    // A bare file name has no directory to put the folder in, so it raises an error instead of
    // giving a relative path.
    EXPECT_EQ(raisedBy([&] { CZylReportDatabase::MakeFilesFolderPath(made, "name.zrd"); }).location, 5000724);
}

namespace {

// A report in `folder` whose companion folder is stored, with an image copy,
// a linked image, a thumbnail and a copy whose stored name reaches out of
// the folder.
std::string storedReport(const std::string& folder) {
    const std::string file = copyTemplate("Moved.zrd", folder);
    CZylReportDatabase report(1);
    report.Open(file.c_str(), 1);
    report.StoreFilesFolder();
    // The report is closed before the rows are inserted, so the SQL below works on a database this
    // code no longer holds open.
    report.Close();
    const std::string images = (fs::path(file).parent_path() / "Moved_zrd_files").string();
    // The rows take their ImageID in this order, which the test relies on when it reads them back.
    // In the third row both stored names contain "..", one with slashes and one with backslashes.
    sqliteWrite(file, "insert into Images (ImageFile, ImagePath, LinkType, ThumbnailFile, ThumbnailPath) values "
                      "('R-a-img1.png', '" + images + "/Images/R-a-img1.png', 0, 'R-a-tmb1.jpg', '" + images +
                          "/Thumbnails/R-a-tmb1.jpg'), "
                      "('scan.tif', '/data/scan.tif', 1, NULL, NULL), "
                      "('../../home/user/.profile', '/home/user/.profile', 0, 'x\\..\\y.jpg', '" + images + "/y.jpg')");
    return file;
}

}  // namespace

TEST(FilesFolder, ReportMovedWithItsFolderIsFoundAndItsStoredPathsRewritten) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        // Each round has its own pair of folders, so the rename of the second never meets what the
        // first left behind.
        const std::string before = readOnly ? "ro_before" : "rw_before", after = readOnly ? "ro_after" : "rw_after";
        const std::string oldFile = storedReport(before);
        const fs::path from = fs::path(oldFile).parent_path(), to = orvtest::tempDir() / after;
        // Without a companion folder on disk before the move, finding it afterwards would prove
        // nothing.
        ASSERT_TRUE(fs::is_directory(from / "Moved_zrd_files" / "Pages"));
        // The file and its companion folder move together, and the path stored in Settings now
        // names a folder that is gone.
        fs::rename(from, to);
        const std::string file = (to / "Moved.zrd").string();
        const std::string folder = (to / "Moved_zrd_files").string();
        // The request is made before Open, and both rounds set it because the module's value
        // outlasts a single report.
        repGetModule().m_readOnlyRequest = readOnly ? 1 : -1;
        CZylReportDatabase report(1);
        report.Open(file.c_str(), 0);
        // What the page model does when it opens a report.
        report.ReadFilesFolder();
        std::string inUse;
        report.GetFilesFolder(inUse);
        // Reading takes the stored path as it stands, though nothing is there any more; only the
        // sync below switches to the folder beside the file.
        EXPECT_EQ(inUse, (from / "Moved_zrd_files").string());
        EXPECT_EQ(report.SyncFilesFolder(), 0);
        report.GetFilesFolder(inUse);
        EXPECT_EQ(inUse, folder);
        report.Close();
        const std::string oldFolder = (from / "Moved_zrd_files").string();
        if (readOnly) {
            // The sync changed the folder in use, but the file still holds the old path.
            EXPECT_EQ(sqlite(file, "select ExtFilesDir from Settings"), oldFolder + "\n") << "nothing is written";
            continue;
        }
        EXPECT_EQ(sqlite(file, "select ExtFilesDir from Settings"), folder + "\n");
        // Copies get paths in the new folder, and the linked scan keeps its own. The third row
        // keeps its stored name but loses both paths, so nothing outside the folder is referred
        // to; ifnull shows its missing thumbnail path as "-".
        EXPECT_EQ(sqlite(file, "select ImageFile, ImagePath, ifnull(ThumbnailPath, '-') from Images order by ImageID"),
                  "R-a-img1.png|" + folder + "/Images/R-a-img1.png|" + folder + "/Thumbnails/R-a-tmb1.jpg\n" +
                      "scan.tif|/data/scan.tif|-\n" +
                      "../../home/user/.profile||-\n");
    }
}

TEST(FilesFolder, FolderFoundNowhereIsAnError) {
    // StoreFilesFolder is not called for this copy, so the sync has no companion folder to find,
    // neither beside the file nor at the path it is given.
    const std::string file = copyTemplate("Lost.zrd", "lost");
    repGetModule().m_readOnlyRequest = 1;
    CZylReportDatabase report(1);
    report.Open(file.c_str(), 0);
    EXPECT_FALSE(report.FilesFolderExists(file.c_str())) << "a read-only report makes no folder";
    const Raised r = raisedBy([&] { report.SyncFilesFolder(nullptr, "/nowhere/Lost_zrd_files"); });
    EXPECT_EQ(r.error, 1061);
    EXPECT_EQ(r.location, 5000782);
}

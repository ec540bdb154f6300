// Report documents driven through the workbench's script: made by the
// module's exports, paged and saved, opened again, shown at whole-page zoom,
// closed without keeping changes, saved under another name, opened from a
// read-only file, refused when they are no reports, and kept inside their
// companion folder whatever their rows name. The files are read with the
// sqlite3 shell and Python (host/tests/report_files.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"
#include "report_script.h"
#include "two_record_archive.h"

namespace {

using namespace reportscript;

// The numbers of the page files of a report in the order of its pages.
std::string pageFileOrder(const std::string& rows) {
    static const std::regex row(R"((\d+)\|R-[0-9A-Z]+-pge(\d{10})\.bin\|0)");
    std::string order;
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) return "unexpected row: " + line;
        order += (order.empty() ? "" : " ") + m[1].str() + ":" + std::to_string(std::stoi(m[2].str()));
    }
    return order;
}

TEST_F(ReportScript, PagesAppendedInsertedAndVisitedAreSavedAndOpenAgain) {
    const fs::path saved = dir / "saved" / "lab.zrd";
    fs::create_directories(saved.parent_path());
    // Each insertion lands before the page the navigation reached, so the
    // saved order of the page files shows every step.
    const auto r = run("call Report repNewDocument 0 null\n"
                       "call Report repNewPage 1 null\n"
                       "call Report repNewPage 1 null\n"
                       "command 1531\n"
                       "call Report repNewPage 0 null\n"
                       "command 1534\n"
                       "command 1532\n"
                       "call Report repNewPage 0 null\n"
                       "command 1533\n"
                       "call Report repNewPage 0 null\n"
                       "call Report repGotoPage 2\n"
                       "call Report repGotoPage 0\n"
                       "call Report repGotoPage 7\n"
                       "call Report repGotoPage 6\n"
                       "call Report repGotoPage 99\n"
                       "call Report repNewPage 0 null\n"
                       "call Report repNewPage 1 null\n"
                       "call Report repNewPage 2 null\n"
                       "call Report repSaveDocument \"" +
                       saved.string() +
                       "\"\n"
                       "close\n"
                       "open " +
                       saved.string() + "\nlist\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("call repNewDocument = 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("call repGotoPage = 1\ncall repGotoPage = 0\ncall repGotoPage = 0\n"
                         "call repGotoPage = 1\ncall repGotoPage = 0\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("call repNewPage = 1\ncall repNewPage = 0\ncall repSaveDocument = 1\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"lab\" (type 13, report) " + saved.string() + "\n"), std::string::npos) << r.out;

    EXPECT_EQ(pageFileOrder(sqlite(saved, "select PageNumber, PageFile, Deleted from Pages order by PageNumber")),
              "1:4 2:1 3:5 4:6 5:2 6:7 7:3 8:8");
    EXPECT_EQ(sqlite(saved, "select ReportType, DefaultPageTemplate, ExtFilesDir from Settings"),
              "Document|empty|" + (dir / "saved" / "lab_zrd_files").string() + "\n");
    const std::string files = python({"files", (dir / "saved" / "lab_zrd_files").string()});
    EXPECT_EQ(std::count(files.begin(), files.end(), '\n'), 9) << files;
    for (int page = 1; page <= 8; ++page) {
        char line[64];
        std::snprintf(line, sizeof line, "pge%010d.bin (1192298517, 4, 12)\n", page);
        EXPECT_NE(files.find(line), std::string::npos) << line << files;
    }
    EXPECT_NE(files.find("globals 4 (21000, 29700, 1, "), std::string::npos) << files;
    EXPECT_NE(files.find("['0x47110815', '0x47110815', '0x47110815']"), std::string::npos) << files;
    // The working file of the new report went with the save.
    EXPECT_TRUE(fs::is_empty(dir / "reports")) << names(contents(dir / "reports")).size();
}

// Whole-page zoom from the profile: the white page has its paper's
// proportions and the grid dots and margin lines lie where the options put
// them, measured on the main window's picture.
TEST_F(ReportScript, TheWholePageShowsOnItsPaperWithGridAndMargins) {
    struct Case {
        const char* name;
        int orientation;
        int width, height;  // paper in mm
    };
    for (const Case& c : {Case{"portrait", 1, 210, 297}, Case{"landscape", 2, 297, 210}}) {
        writeProfile("DocumentAutoZ=1\nPageSize=9\nPageOrientation=" + std::to_string(c.orientation) +
                     "\nShowGrid=1\nShowBorder=1\nGridUnit=4\nGridDistanceX=10\nGridDistanceY=10\n"
                     "LeftMargin=20\nRightMargin=20\nTopMargin=20\nBottomMargin=20\n");
        const fs::path png = dir / (std::string(c.name) + ".png");
        const auto r = run("call Report repNewDocument 0 null\nrender " + png.string() + "\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(\(type 13, report\) \S+ at (\d+),(\d+) size (\d+)x(\d+))")))
            << r.out;
        const std::string out = python({"page", png.string(), m[1], m[2], m[3], m[4], std::to_string(c.width),
                                        std::to_string(c.height), "10", "20"});
        int width = 0, height = 0, dots = 0, grid = 0, between = -1, marks = 0, lines = 0;
        ASSERT_EQ(std::sscanf(out.c_str(), "page %d %d\ndots %d of %d between %d\nmargins %d of %d", &width, &height,
                              &dots, &grid, &between, &marks, &lines),
                  7)
            << out;
        const double ratio = double(c.width) / c.height;
        EXPECT_NEAR(double(width) / height, ratio, ratio * 0.02) << c.name << " " << out;
        EXPECT_GT(width, 150) << c.name;
        EXPECT_EQ(dots, grid) << c.name << " " << out;
        EXPECT_EQ(between, 0) << c.name << " " << out;
        EXPECT_EQ(marks, lines) << c.name << " " << out;
    }
}

TEST_F(ReportScript, ClosingWithoutKeepingChangesLeavesTheReportAsItWas) {
    const fs::path report = dir / "kept" / "kept.zrd";
    fs::create_directories(report.parent_path());
    makeReport(report, 2);
    const auto before = contents(report.parent_path());
    ASSERT_TRUE(before.count("kept_zrd_files/globals.bin")) << names(before).size();
    // The module's temporary folder goes below TMPDIR: here, to be seen.
    const fs::path temporary = dir / "tmp";
    fs::create_directories(temporary);
    const char* previousTmp = std::getenv("TMPDIR");
    const std::string restoredTmp = previousTmp ? previousTmp : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    const auto r = run("open " + report.string() +
                       "\n"
                       "call Report repNewPage 1 null\n"
                       "call Report repNewPage 0 null\n"
                       "answer no\n"
                       "close\n"
                       "quit\n");
    if (previousTmp)
        setenv("TMPDIR", restoredTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("message box \"Save changes to kept?\" -> no"), std::string::npos) << r.out;
    for (const auto& entry : fs::directory_iterator(temporary))
        EXPECT_EQ(entry.path().filename().string().find("Report"), std::string::npos) << entry.path();
    const auto after = contents(report.parent_path());
    EXPECT_EQ(names(after), names(before));
    EXPECT_TRUE(after == before);
    for (const auto& name : names(contents(dir)))
        EXPECT_TRUE(name.find("Temp") == std::string::npos && name.find("~$") == std::string::npos &&
                    name.find("probe") == std::string::npos)
            << name;
}

TEST_F(ReportScript, SaveUnderAPathWritesACopyWithItsOwnFolder) {
    const fs::path report = dir / "old" / "first.zrd";
    const fs::path copy = dir / "new" / "second.zrd";
    fs::create_directories(report.parent_path());
    fs::create_directories(copy.parent_path());
    makeReport(report, 1);
    const auto before = contents(report.parent_path());
    const auto r = run("open " + report.string() + "\ncall Report repNewPage 1 null\nsave " + copy.string() +
                       "\nlist\nclose\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\"second\" (type 13, report) " + copy.string() + "\n"), std::string::npos) << r.out;
    EXPECT_TRUE(contents(report.parent_path()) == before);
    EXPECT_EQ(sqlite(copy, "select ExtFilesDir from Settings"), (dir / "new" / "second_zrd_files").string() + "\n");
    EXPECT_EQ(sqlite(copy, "select count(*) from Pages where Deleted = 0"), "2\n");
    EXPECT_EQ(sqlite(report, "select ExtFilesDir from Settings"), (dir / "old" / "first_zrd_files").string() + "\n");
    EXPECT_TRUE(fs::is_regular_file(dir / "new" / "second_zrd_files" / "globals.bin"));
}

// A person opens a report with File > Open, by its type in the dialog.
TEST_F(ReportScript, FileOpenOffersReportsAndOpensThem) {
    const fs::path report = dir / "picked" / "picked.zrd";
    fs::create_directories(report.parent_path());
    makeReport(report, 2);
    const auto r = run("command 57601\n"
                       "pick 1136 \"Reports (*.zrd)\"\n"
                       "type 1152 " + report.string() +
                       "\n"
                       "press 1\n"
                       "list\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\"picked\" (type 13, report) " + report.string() + "\n"), std::string::npos) << r.out;
}

TEST_F(ReportScript, AReportFileWithoutWritePermissionOpensReadOnlyAndWritesNothing) {
    const fs::path report = dir / "locked" / "locked.zrd";
    fs::create_directories(report.parent_path());
    makeReport(report, 2);
    fs::permissions(report, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = contents(report.parent_path());
    const auto r = run("open " + report.string() + "\ncall Report repNewPage 1 null\nanswer no\nclose\nquit\n");
    fs::permissions(report, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("opened \"locked\" (type 13, report)"), std::string::npos) << r.out;
    // The database engine, reading a file in write-ahead-log mode, leaves
    // its log files beside it; the report's own files are as they were.
    const auto after = contents(report.parent_path(), true);
    EXPECT_EQ(names(after), names(before));
    EXPECT_TRUE(after == before);
}

TEST_F(ReportScript, FilesThatAreNoReportsAreRefusedWithoutAWindow) {
    makeReport(dir / "whole.zrd", 1);
    const std::string whole = orvtest::readFile(dir / "whole.zrd");
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // the message after the refusal, if any
    } cases[] = {
        {"text.zrd", "This is a note, not a report.\n", nullptr},
        {"empty.zrd", "", nullptr},
        {"truncated.zrd", whole.substr(0, whole.size() / 3), nullptr},
        {"header.zrd", whole.substr(0, 100), nullptr},
        {"box.zrc", whole, "The report container could not be opened or unpacked."},
    };
    for (const auto& c : cases) {
        orvtest::writeFile(dir / c.name, c.bytes);
        const auto r = run("answer ok\nopen " + (dir / c.name).string() + "\nquit\n");
        EXPECT_EQ(r.exitCode, 1) << c.name << r.out << r.err;
        EXPECT_NE(r.err.find("cannot open " + (dir / c.name).string()), std::string::npos) << c.name << r.err;
        EXPECT_NE(r.out.find("message box \"The report " + (dir / c.name).string()), std::string::npos)
            << c.name << r.out;
        if (c.reason) EXPECT_NE(r.out.find(std::string("message box \"") + c.reason), std::string::npos) << r.out;
        EXPECT_EQ(orvtest::readFile(dir / c.name), c.bytes) << c.name;
        const fs::path name(c.name);
        EXPECT_FALSE(fs::exists(dir / (name.stem().string() + "_" + name.extension().string().substr(1) + "_files")))
            << c.name;
    }
}

// A report packed into a container by the export, opened from the
// container, changed and closed: the container holds the change, the
// report file it was packed from stays as it was saved, and no unpacked
// copy stays in the module's temporary folder.
TEST_F(ReportScript, AReportPackedIntoAContainerOpensFromItAndIsPackedBackAtClose) {
    const fs::path report = dir / "packed" / "lab.zrd";
    fs::create_directories(report.parent_path());
    makeReport(report, 2);
    const auto before = contents(report.parent_path());
    const fs::path container = dir / "packed" / "lab.zrc";
    const fs::path temporary = dir / "tmp";
    fs::create_directories(temporary);
    const char* previousTmp = std::getenv("TMPDIR");
    const std::string restoredTmp = previousTmp ? previousTmp : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    const auto r = run("open " + report.string() + "\ncall Report repNewPage 1 null\n" +
                       "call Report repSaveAsContainer \"" + report.string() + "\" \"" + container.string() + "\" 0\n" +
                       "close\nopen " + container.string() + "\ncall Report repNewPage 1 null\nanswer yes\nclose\nquit\n");
    if (previousTmp)
        setenv("TMPDIR", restoredTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("call repSaveAsContainer = 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("opened \"lab\" (type 13, report)"), std::string::npos) << r.out;
    EXPECT_EQ(python({"container", container.string()}),
              "entry \005DocumentSummaryInformation\nentry \005SummaryInformation\nentry lab.zrd\npages 4\n"
              "entry lab_zrd_files\n");
    auto after = contents(report.parent_path(), true);
    after.erase("lab.zrc");
    EXPECT_EQ(names(after), names(before));
    EXPECT_TRUE(after == before);
    for (const auto& entry : fs::directory_iterator(temporary))
        EXPECT_EQ(entry.path().filename().string().find("Report"), std::string::npos) << entry.path();
}

// The open report attached to an image database record through Attach
// Open Documents: the record's documents folder receives it as a
// container, which olefile reads with the report inside.
TEST_F(ReportScript, AnOpenReportAttachedToARecordIsStoredAsAContainer) {
    hosttest::makeTwoRecordArchive(dir);
    // The archive's own settings (its volumes among them) stay.
    writeProfile(orvtest::readFile(orvtest::homeDir() / "orvantix.ini"));
    const fs::path report = dir / "reports" / "day.zrd";
    makeReport(report, 2);
    const auto r = run("open " + report.string() + "\nopen " + (dir / "lab.oar").string() +
                       "\ncommand 3466\npress 1006\npress 1\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    fs::path attached;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "images"))
        if (entry.path().filename() == "day.zrc") attached = entry.path();
    ASSERT_FALSE(attached.empty()) << r.out;
    EXPECT_EQ(attached.parent_path().filename(), "Documents 1");
    EXPECT_EQ(python({"container", attached.string()}),
              "entry \005DocumentSummaryInformation\nentry \005SummaryInformation\nentry day.zrd\npages 2\n"
              "entry day_zrd_files\n");
}

TEST_F(ReportScript, AnExportThatRaisesIsPrintedAndTheScriptGoesOn) {
    // Saving a page under a number outside the report raises error 1011.
    const auto r = run("call Report repNewDocument 0 null\n"
                       "call Report repSavePage 9\n"
                       "call Report repNewPage 1 null\n"
                       "answer no\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("call repSavePage raised 0xE12C03F3 at 5200161\n"
                                                    "call repNewPage = 1\n")))
        << r.out;
}

// Rows that name files outside the companion folder: an unused image with
// its path elsewhere, deleted rows whose names climb out with "..". Saving,
// closing and the purge of deleted rows leave those files alone.
TEST_F(ReportScript, RowsNamingFilesOutsideTheCompanionFolderTouchNothingThere) {
    const fs::path report = dir / "crafted" / "crafted.zrd";
    const fs::path outside = dir / "outside";
    fs::create_directories(report.parent_path());
    fs::create_directories(outside);
    makeReport(report, 2);
    for (const char* name : {"victim.tif", "victim.bin", "thumb.bmp"}) orvtest::writeFile(outside / name, name);
    const auto crafted = orvtest::runTool(
        "sqlite3",
        {report.string(),
         "insert into Images (ImageID, ImageFile, ImagePath, ImageFrame, LinkType, DatabaseLinkID, ThumbnailFile,"
         " ThumbnailPath, Deleted) values"
         " (50, 'victim.tif', '" + outside.string() + "', 0, 0, 0, 'thumb.bmp', '" + outside.string() + "', 0),"
         " (51, 'victim.tif', '../../outside', 0, 0, 0, 'thumb.bmp', '../../outside', 1);"
         "insert into Pages (PageID, PageNumber, PageFile, PageTemplateID, Deleted, AutoNumberCount) values"
         " (90, 90, '../../outside/victim.bin', 0, 1, 0);"});
    ASSERT_EQ(crafted.exitCode, 0) << crafted.err;
    const auto outsideBefore = contents(outside);
    const auto r = run("open " + report.string() +
                       "\n"
                       "call Report repNewPage 1 null\n"
                       "save\n"
                       "call Report repNewPage 1 null\n"
                       "save " + (dir / "crafted" / "again.zrd").string() +
                       "\n"
                       "close\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(contents(outside) == outsideBefore) << names(contents(outside)).size();
    EXPECT_EQ(sqlite(report, "select count(*) from Pages where Deleted = 0"), "3\n");
    // The purge at close went over the copy's deleted rows all the same.
    const fs::path again = dir / "crafted" / "again.zrd";
    EXPECT_EQ(sqlite(again, "select count(*) from Pages where Deleted = 1") +
                  sqlite(again, "select count(*) from Images where Deleted = 1"),
              "0\n0\n");
}

// Ctrl+F4 closes the report window; with Shift held its changes are thrown
// away without the question, whatever a question would have been answered.
TEST_F(ReportScript, ClosingWithShiftHeldDiscardsTheChangesWithoutAsking) {
    const struct {
        const char* keys;
        bool asked;
        const char* pages;  // after the close
    } cases[] = {
        {"F4 ctrl shift", false, "2\n"},
        {"F4 ctrl", true, "3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const fs::path report = dir / "shift" / "shift.zrd";
        fs::remove_all(report.parent_path());
        fs::create_directories(report.parent_path());
        makeReport(report, 2);
        const auto before = contents(report.parent_path());
        const auto r = run("open " + report.string() +
                           "\n"
                           "call Report repNewPage 1 null\n"
                           "answer yes\n"
                           "key " + c.keys + "\nlist\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find("message box \"Save changes to shift?\" -> yes") != std::string::npos, c.asked) << r.out;
        EXPECT_EQ(r.out.find("(type 13, report)", r.out.find("list:")), std::string::npos) << r.out;
        // Read before the database shell leaves its log files beside the report.
        const auto after = contents(report.parent_path());
        if (!c.asked) {
            EXPECT_EQ(names(after), names(before));
            EXPECT_TRUE(after == before);
        }
        EXPECT_EQ(sqlite(report, "select count(*) from Pages where Deleted = 0"), c.pages);
    }
}

// Deleting a report through the export asks first: Cancel keeps the file
// and its folder, OK deletes both; nothing else in the folder is touched.
TEST_F(ReportScript, DeleteDocumentDeletesTheReportAndItsFolderOnlyWhenConfirmed) {
    const fs::path folder = dir / "gone";
    const fs::path report = folder / "gone.zrd";
    fs::create_directories(folder);
    makeReport(report, 2);
    makeReport(folder / "stays.zrd", 1);
    const auto before = contents(folder);
    const std::string call = "call Report repDeleteDocument \"" + report.string() + "\"\n";
    const std::string question = "message box \"Delete the report gone.zrd and the folder of its pages and pictures?\"";

    auto r = run("answer cancel\n" + call + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(question + " -> cancel\ncall repDeleteDocument = 0\n"), std::string::npos) << r.out;
    EXPECT_TRUE(contents(folder) == before) << names(contents(folder)).size();

    r = run("answer ok\n" + call + call + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const size_t confirmed = r.out.find(question + " -> ok\ncall repDeleteDocument = 1\n");
    EXPECT_NE(confirmed, std::string::npos) << r.out;
    // Gone already: the user is told, and the export answers it was not deleted.
    EXPECT_NE(r.out.find("call repDeleteDocument = 0\n", confirmed + 1), std::string::npos) << r.out;
    auto after = contents(folder);
    auto expected = before;
    std::erase_if(expected, [](const auto& file) { return file.first.starts_with("gone"); });
    EXPECT_EQ(names(after), names(expected));
    EXPECT_TRUE(after == expected);
}

}  // namespace

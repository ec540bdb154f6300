// A new report made from a template takes a copy of the template's
// companion folder: found beside the template or where the template says it
// lies, its component templates and pages renamed to the new report's id
// (and the page rows with them), everything else under its own name. The
// files are looked at on disk and the new file's rows with sqlite3.
#include "report_database.h"
#include "report_fixture.h"
#include "report_module.h"

#include <filesystem>
#include <fstream>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

constexpr const char* kTemplateId = "T1234567";
constexpr const char* kNewId = "N7654321";

// A template "Lab.zrt" in `folder` whose Settings name `stored` as its
// companion folder (and the id kTemplateId).
std::string labTemplate(const std::string& folder, const std::string& stored) {
    const std::string file = copyTemplate("Lab.zrt", folder);
    sqliteWrite(file, "update Settings set ReportID = '" + std::string(kTemplateId) + "', ExtFilesDir = '" + stored + "'");
    return file;
}

// A companion folder at `folder` holding a page, a component template, an
// image and the global data.
void fillCompanion(const fs::path& folder) {
    for (const char* sub : {"Pages", "CompTpts", "Images", "Thumbnails"}) fs::create_directories(folder / sub);
    const std::pair<const char*, const char*> files[] = {
        {"Pages/R-T1234567-pge0000000001.bin", "page"},
        {"CompTpts/R-T1234567-tpt0000000003.bin", "record template"},
        {"Images/R-T1234567-img0000000002.png", "image"},
        {"globals.bin", "globals"},
    };
    for (const auto& [name, text] : files) std::ofstream(folder / name) << text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(NewReportFolder, TheTemplatesFilesComeAlongWithComponentTemplatesRenamed) {
    struct Case {
        const char* name;
        bool besideTemplate;  // the folder lies beside the template, else only where it is stored
    };
    for (const Case& c : {Case{"beside", true}, Case{"stored", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path base = orvtest::tempDir() / (std::string("copy_") + c.name);
        const fs::path companion = c.besideTemplate ? base / "templates" / "Lab_zrt_files" : base / "moved" / "Lab_zrt_files";
        fillCompanion(companion);
        const std::string templateFile = labTemplate("copy_" + std::string(c.name) + "/templates", companion.string());
        sqliteWrite(templateFile, "insert into Pages (PageID, PageNumber, PageFile, PageTemplateID, Deleted, "
                                  "AutoNumberCount) values (1, 1, 'R-T1234567-pge0000000001.bin', 1, 0, 0)");
        const fs::path reports = base / "reports";
        fs::create_directories(reports);

        CZylReportDatabase creator(1);
        ASSERT_EQ(creator.CreateDocumentFile(kNewId, templateFile.c_str(), reports.string()), 0);
        const std::string made = creator.GetPath();
        std::string folder;
        CZylReportDatabase::MakeFilesFolderPath(folder, made);
        const fs::path copy(folder);
        EXPECT_EQ(readFile(copy / "Pages" / "R-N7654321-pge0000000001.bin"), "page");
        EXPECT_EQ(readFile(copy / "CompTpts" / "R-N7654321-tpt0000000003.bin"), "record template");
        EXPECT_FALSE(fs::exists(copy / "Pages" / "R-T1234567-pge0000000001.bin"));
        EXPECT_FALSE(fs::exists(copy / "CompTpts" / "R-T1234567-tpt0000000003.bin"));
        EXPECT_EQ(readFile(copy / "Images" / "R-T1234567-img0000000002.png"), "image");
        EXPECT_EQ(readFile(copy / "globals.bin"), "globals");
        EXPECT_TRUE(fs::is_directory(copy / "Thumbnails"));
        EXPECT_EQ(sqlite(made, "select ExtFilesDir from Settings"), folder + "\n");
        EXPECT_EQ(sqlite(made, "select PageID, PageFile from Pages"), "1|R-N7654321-pge0000000001.bin\n");
        // The template keeps its own files.
        EXPECT_TRUE(fs::exists(companion / "CompTpts" / "R-T1234567-tpt0000000003.bin"));
    }
}

TEST(NewReportFolder, ATemplateWithoutCompanionFilesGivesEmptySubFolders) {
    const std::string templateFile = labTemplate("plain/templates", "");
    const fs::path reports = orvtest::tempDir() / "plain" / "reports";
    fs::create_directories(reports);
    CZylReportDatabase creator(1);
    ASSERT_EQ(creator.CreateTemplateFile(kNewId, templateFile.c_str(), reports.string()), 0);
    std::string folder;
    CZylReportDatabase::MakeFilesFolderPath(folder, creator.GetPath());
    for (const char* sub : {"Pages", "CompTpts", "Images", "Thumbnails"}) {
        EXPECT_TRUE(fs::is_directory(fs::path(folder) / sub)) << sub;
        EXPECT_TRUE(fs::is_empty(fs::path(folder) / sub)) << sub;
    }
}

// A template whose folder cannot be found, or that names a folder which is
// no companion folder, makes no report: nothing of it stays behind.
TEST(NewReportFolder, ATemplateFolderNotFoundOrNotACompanionFolderMakesNoReport) {
    struct Case {
        const char* name;
        const char* stored;  // below the case's folder
        bool made;           // the stored folder exists
        int error;
        long location;
    };
    const Case cases[] = {
        {"nowhere", "gone/Lab_zrt_files", false, 1061, 5000782},
        {"not_companion", "private", true, 1001, 5000385},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path base = orvtest::tempDir() / (std::string("refused_") + c.name);
        const fs::path stored = base / c.stored;
        if (c.made) fillCompanion(stored);
        const std::string templateFile = labTemplate("refused_" + std::string(c.name) + "/templates", stored.string());
        const fs::path reports = base / "reports";
        fs::create_directories(reports);
        CZylReportDatabase creator(1);
        const Raised r = raisedBy([&] { creator.CreateDocumentFile(kNewId, templateFile.c_str(), reports.string()); });
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.location, c.location);
        EXPECT_TRUE(fs::is_empty(reports)) << "no working file and no folder stay";
        EXPECT_TRUE(creator.GetPath().empty());
    }
}

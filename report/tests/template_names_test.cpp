// Page and component templates deleted by name, and a template's companion
// folder copied into a new report with its component template files
// renamed to the new report id.
#include "page_record.h"
#include "report_fixture.h"

#include <fstream>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. A file that can't be opened gives an empty string, so a
// missing copy shows up as a failed comparison and not as an exception.
std::string templateNamesFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files below a folder, relative, one a line, sorted.
std::string templateNamesListing(const fs::path& folder) {
    std::vector<std::string> names;
    // The iterator doesn't walk into linked folders by default, but is_directory follows a link to
    // its target. The extra is_symlink test therefore lists a linked folder as an entry of its
    // own, so a link that was copied by mistake can't go unnoticed.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory() || entry.is_symlink()) names.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with one expected text.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& n : names) text += n + "\n";
    return text;
}

}  // namespace

TEST(TemplateNames, APageTemplateInUseStaysAndAnUnusedOneGoesWithItsPage) {
    CZylReportModel model;
    const std::string path = openNewDocument(model, "page-templates");
    CZylReportDatabase& database = model.GetDatabase();
    LONG templateId = 0;
    database.AddPageTemplate(&templateId, "O'Brien's");
    CZylPageRecord templatePage(kTemplatePageNumber), page(1);
    // The template's own page and page 1 carry the same template id. Only page 1 counts as a use
    // of the template: once it is marked deleted, the deletion below goes through although the
    // template page is still there.
    templatePage.m_templateId = page.m_templateId = templateId;
    database.AddPageRow(&templatePage, nullptr);
    database.AddPageRow(&page, nullptr);
    const Raised inUse = raisedBy([&] { database.DeletePageTemplate("O'Brien's"); });
    EXPECT_EQ(inUse.error, 1066);
    EXPECT_EQ(inUse.location, 5001764);
    database.DeletePageTemplate("Nobody's");  // no template of that name: nothing happens
    database.MarkPageDeleted(page.m_pageId);
    database.DeletePageTemplate("O'Brien's");
    EXPECT_EQ(raisedBy([&] { database.DeletePageTemplate(""); }).error, 1001);
    database.Close();
    // A deleted template stays as a row under a changed name: with id 7 the pattern is
    // O'Brien's_7Dltd%. In LIKE the underscore matches any one character, and the quotes are
    // doubled for SQL.
    EXPECT_EQ(sqlite(path, "SELECT Deleted > 0, TemplateName LIKE 'O''Brien''s_" + std::to_string(templateId) +
                               "Dltd%' FROM PageTemplates WHERE PageTemplateID = " + std::to_string(templateId) + ";"),
              "1|1\n");
    // The template's own page is marked deleted along with the template, without a call of its
    // own.
    EXPECT_EQ(
        sqlite(path, "SELECT Deleted > 0 FROM Pages WHERE PageID = " + std::to_string(templatePage.m_pageId) + ";"),
        "1\n");
}

TEST(TemplateNames, AComponentTemplateGoesOnlyWithItsNameAndType) {
    CZylReportModel model;
    const std::string path = openNewDocument(model, "component-templates");
    CZylReportDatabase& database = model.GetDatabase();
    // Two rows share one name and differ in type only. The next two calls each miss on one half of
    // the key, first the type and then the name, and must neither raise nor delete.
    database.AddComponentTemplateRow(nullptr, "Cells '1'", 1);
    database.AddComponentTemplateRow(nullptr, "Cells '1'", 2);
    database.DeleteComponentTemplate("Cells '1'", 3);
    database.DeleteComponentTemplate("Cells '2'", 1);
    // Names compare as the database compares text: without regard to case.
    database.DeleteComponentTemplate("CELLS '1'", 1);
    database.Close();
    EXPECT_EQ(sqlite(path,
                     "SELECT TemplateType, Deleted FROM CompTemplates WHERE TemplateName = 'Cells ''1''' "
                     "ORDER BY TemplateType;"),
              "1|1\n2|0\n");
}

TEST(TemplateNames, ComponentTemplateFilesAreKnownByTheirNames) {
    struct Case {
        const char* path;
        int expected;
    };
    // The cases mix both kinds of slash and both letter cases. The test is on the last part of the
    // path: "/r-a/b.bin" fails because its "r-" belongs to a folder, and "-tpt1.bin" fails because
    // nothing stands before the marker.
    const Case cases[] = {
        {"/r/CompTpts/R-2M38L8C0-tpt0000000001.bin", 1},
        {"C:\\r\\R-2M38L8C0-TPT0000000001.BIN", 1},
        {"r-x-tpt.bin", 1},
        {"R-2M38L8C0-pge0000000001.bin", 0},
        {"R-2M38L8C0-tpt0000000001.bak", 0},
        {"-tpt1.bin", 0},
        {"/r-a/b.bin", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(repIsComponentTemplateFile(c.path), c.expected) << c.path;
    EXPECT_EQ(repIsComponentTemplateFile(nullptr), 0);
    EXPECT_EQ(
        CZylReportDatabase::RenameTemplateFile("/n/CompTpts/R-OLDID001-tpt0000000002.bin", "OLDID001", "NEWID002"),
        "/n/CompTpts/R-NEWID002-tpt0000000002.bin");
    // A page file's name comes back unchanged here, although the folder copy in the next test does
    // rename pages. That renaming doesn't come from this function.
    EXPECT_EQ(CZylReportDatabase::RenameTemplateFile("/n/Pages/R-OLDID001-pge0000000002.bin", "OLDID001", "NEWID002"),
              "/n/Pages/R-OLDID001-pge0000000002.bin");
    // The id in the file name has 5 characters and the old id has 8, so the name can't be matched
    // and the call raises.
    EXPECT_EQ(raisedBy([] {
                  CZylReportDatabase::RenameTemplateFile("/n/R-SHORT-tpt0000000002.bin", "OLDID001", "NEWID002");
              }).location,
              5001682);
    // Old and new id must be equally long: 8 characters against 3 is refused, even though the file
    // itself carries the old id.
    EXPECT_EQ(
        raisedBy([] { CZylReportDatabase::RenameTemplateFile("/n/R-OLDID001-tpt1.bin", "OLDID001", "NEW"); }).error,
        1001);
}

// Pages are found by the report's id: they take the new id with the
// component templates; images keep their names.
TEST(TemplateNames, ATemplatesFolderIsCopiedWithItsComponentTemplatesAndPagesRenamedAndNoLinks) {
    CZylReportDatabase database(1);
    const fs::path source = orvtest::tempDir() / "T_zrt_files";
    const fs::path target = orvtest::tempDir() / "new" / "R_zrd_files";
    const fs::path outside = orvtest::tempDir() / "outside";
    for (const char* sub : {"Pages", "CompTpts", "Images", "Thumbnails"}) fs::create_directories(source / sub);
    fs::create_directories(outside / "deep");
    orvtest::writeFile(outside / "secret.txt", "secret");
    orvtest::writeFile(source / "Pages" / "R-OLDID001-pge0000000001.bin", "page");
    orvtest::writeFile(source / "CompTpts" / "R-OLDID001-tpt0000000002.bin", "record group");
    orvtest::writeFile(source / "Images" / "R-OLDID001-img0000000003.tif", "image");
    orvtest::writeFile(source / "globals.bin", "globals");
    // The source image is made read-only so that the check on the target's permissions means
    // something: the copy has to be writable again.
    fs::permissions(source / "Images" / "R-OLDID001-img0000000003.tif", fs::perms::owner_write,
                    fs::perm_options::remove);
    // Both links lead out of the source folder, one to a file and one to a folder. Neither the
    // links nor what they point at may arrive in the target.
    fs::create_symlink(outside / "secret.txt", source / "Images" / "linked.tif");
    fs::create_directory_symlink(outside / "deep", source / "Thumbnails" / "folder");
    // Neither the target nor its parent "new" is made by this test beforehand, so the copy has to
    // create the whole path.
    database.CopyFilesFolder(source.string(), target.string(), 1, "OLDID001", "NEWID002");
    EXPECT_EQ(templateNamesListing(target),
              "CompTpts/R-NEWID002-tpt0000000002.bin\nImages/R-OLDID001-img0000000003.tif\n"
              "Pages/R-NEWID002-pge0000000001.bin\nglobals.bin\n");
    EXPECT_EQ(templateNamesFile(target / "CompTpts" / "R-NEWID002-tpt0000000002.bin"), "record group");
    EXPECT_EQ(templateNamesFile(target / "Pages" / "R-NEWID002-pge0000000001.bin"), "page");
    EXPECT_NE(fs::status(target / "Images" / "R-OLDID001-img0000000003.tif").permissions() & fs::perms::owner_write,
              fs::perms::none);
    // A template file whose id has another length stops the copy.
    orvtest::writeFile(source / "CompTpts" / "R-OLD-tpt0000000004.bin", "odd");
    EXPECT_EQ(raisedBy([&] {
                  database.CopyFilesFolder(source.string(), (orvtest::tempDir() / "again").string(), 1, "OLDID001",
                                           "NEWID002");
              }).error,
              1001);
    // A source folder that doesn't exist raises, even with the third argument 0 and empty ids.
    EXPECT_EQ(raisedBy([&] {
                  database.CopyFilesFolder((orvtest::tempDir() / "none").string(), target.string(), 0, "", "");
              }).location,
              5001603);
    // An old id without a new one is refused.
    EXPECT_EQ(
        raisedBy([&] { database.CopyFolderTree(source.string(), target.string(), 1, "OLDID001", nullptr); }).location,
        5001602);
}

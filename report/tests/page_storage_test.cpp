// Pages of a report on disk: a document made from the shipped template,
// its pages stored, inserted, deleted and read back through the page
// model, the rows and files looked at with SQLite's own shell.
#include "detail_zoom.h"
#include "image_frame.h"
#include "picture_support.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_model.h"
#include "report_module.h"
#include "rep_util.h"
#include "record_like_group.h"
#include "report_property_ids.h"
#include "zoom_page.h"

#include <afx/archive.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace reptest;

namespace {

// The id appears in the Settings row and in stored file names. pageFile builds names from it, but
// the component template test spells its file name out, so a change here has to be made there too.
constexpr const char* kReportId = "2M38L8C0";

// A rectangle and an ellipse, one kept in place, one anchored to the
// margins, placed by the page's number so that each page can be told apart.
void addShapes(CZylReportModel& model, int tag) {
    // Tag 2 gives a rectangle at 20/20 and an ellipse at 300/60. The names come from the report's
    // counters, so "Rectangle 2" carries tag 2 only while the calls are made with tags 1, 2, 3 and
    // so on in that order.
    auto* rect = new CODRectComponent(CRect(10 * tag, 20, 10 * tag + 100, 120));
    repSetAnchorMode(rect, 1);
    model.InsertComponent(rect);
    model.MakeUniqueName(rect, FALSE);
    auto* ellipse = new CODEllipseComponent(CRect(300, 30 * tag, 400, 30 * tag + 50));
    repSetAnchorMode(ellipse, 2);
    model.InsertComponent(ellipse);
    model.MakeUniqueName(ellipse, FALSE);
}

// The result of GetValue is not looked at; a component that leaves mode untouched shows as 0,
// which differs from the modes 1 and 2 set by addShapes.
int anchorOf(const CODComponent* component) {
    int mode = 0;
    component->GetValue(REP_PROP_ANCHOR_MODE, mode);
    return mode;
}

// The page's shapes: their left edges and anchor modes.
std::string shapesOf(CZylReportModel& model) {
    std::string text;
    // Each shape is written as name@left/top, then "a" and the anchor mode, then a space. The
    // expected strings therefore end in a space, and a page without shapes gives an empty string.
    // The order is that of the model, so a changed order fails a comparison as well.
    for (int i = 0; i < model.GetComponentCount(); ++i) {
        const CODComponent* c = model.GetComponent(i);
        text += std::string(c->GetName()) + "@" + std::to_string(c->GetBounds().left) + "/" +
                std::to_string(c->GetBounds().top) + "a" + std::to_string(anchorOf(c)) + " ";
    }
    return text;
}

// Warnings are off while a test runs, as many tests provoke errors on purpose. GoogleTest calls
// TearDown even after a fatal assertion, so the switch is set back to TRUE for whatever runs next.
struct PageStorage : ::testing::Test {
    void SetUp() override { utlEnableWarnings(FALSE); }
    void TearDown() override { utlEnableWarnings(TRUE); }

    // A new document from the shipped template in its own folder, its
    // first page (from the empty template) not stored yet.
    std::string createDocument(CZylReportDoc& doc, const std::string& folderName) {
        const std::string folder = (orvtest::tempDir() / folderName).string();
        std::filesystem::create_directories(folder);
        CZylReportModel& model = doc.GetModel();
        CZylReportDatabase& database = model.GetDatabase();
        database.CreateDocumentFile(kReportId, shippedTemplate().string().c_str(), folder);
        // The database picks the file name itself, so the path has to be asked for after the file
        // is made; the callers need it to reopen the report and to query it.
        const std::string path = database.GetPath();
        database.Open(path.c_str(), 1);
        model.SetReportType("Document");
        model.SetReportID(kReportId);
        // A new document is opened with 1 and then OpenReport(TRUE); the tests that open a stored
        // report again pass 0 and FALSE. Type and id are set first and end up in the Settings row.
        model.OpenReport(TRUE);
        return path;
    }
};

std::string pagesFolder(const std::string& report) {
    std::string folder;
    // The folder lies beside the report and takes its name from it: "Week 12.zrd" goes with "Week
    // 12_zrd_files", and the pages lie in "Pages" below that.
    CZylReportDatabase::MakeFilesFolderPath(folder, report);
    return folder + "/Pages";
}

// The argument is the PageID of the row, not the page's number: after buildReport page 2 lies in
// the file of id 5. The id is padded to ten digits, so id 5 gives "R-2M38L8C0-pge0000000005.bin".
std::string pageFile(int pageId) {
    char name[64];
    std::snprintf(name, sizeof name, "R-%s-pge%010d.bin", kReportId, pageId);
    return name;
}

// Builds the report of the main test: page 1 from the empty template, a
// page template "Letter" with one static rectangle, pages 2 and 3 from it;
// a page inserted at 2, the last page deleted, saved.
std::string buildReport(PageStorage& fixture, CZylReportDoc& doc, const std::string& folderName) {
    CZylReportModel& model = doc.GetModel();
    const std::string path = fixture.createDocument(doc, folderName);
    // The checks in this function are EXPECT and not ASSERT because GoogleTest's fatal assertions
    // need a function returning void, and this one returns the path.
    EXPECT_EQ(model.GetCurrentPage().m_pageNumber, 1);
    // This rectangle goes without MakeUniqueName and uses up no number, which is why the first
    // rectangle of addShapes is still called "Rectangle 1".
    model.InsertComponent(new CODRectComponent(CRect(0, 0, 2000, 50)));
    EXPECT_EQ(model.SavePageAsTemplate("Letter"), 0);
    // Clears the template's rectangle off the page; otherwise page 1 would hold it as a shape of
    // its own beside those of addShapes.
    model.ResetPage(TRUE);
    addShapes(model, 1);
    // Takes effect for pages made from here on. Page 1 stays on the empty template, so the report
    // ends up with pages of two templates.
    model.SetPageTemplateName("Letter");
    // With -2 the new page starts without copied shapes; -1 copies the current page and a positive
    // number copies the page of that number.
    model.AppendPage(FALSE, -2);
    addShapes(model, 2);
    model.AppendPage(FALSE, -2);
    addShapes(model, 3);
    EXPECT_EQ(model.GetCurrentPage().m_highestPage, 3);
    doc.GotoPage(2, TRUE);
    // The new page takes number 2 and the old pages 2 and 3 become 3 and 4. Their ids and files
    // stay the same; only the numbers in the rows move.
    model.InsertPage(FALSE, -2);
    addShapes(model, 4);
    doc.GotoPage(4, TRUE);
    // Page 4 is the former page 3, with the shapes of tag 3. What remains is page 1 with tag 1,
    // page 2 with tag 4 and page 3 with tag 2, the layout many tests below compare with.
    model.DeleteCurrentPage();
    EXPECT_EQ(model.GetCurrentPage().m_pageNumber, 3);
    EXPECT_EQ(model.GetCurrentPage().m_highestPage, 3);
    model.SaveReport();
    // Closed here so that the callers can query the file, cut page files or change rows before the
    // report is opened again.
    model.CloseDatabase();
    return path;
}

// The report of buildReport opened again by the user.
std::string buildAndReopen(PageStorage& fixture, CZylReportDoc& doc, const std::string& folderName) {
    const std::string path = buildReport(fixture, doc, folderName);
    // The same document object is used again, so this also relies on a model being able to open a
    // report after CloseDatabase.
    doc.GetModel().GetDatabase().Open(path.c_str(), 0);
    doc.GetModel().OpenReport(FALSE);
    return path;
}

}  // namespace

TEST_F(PageStorage, ADocumentFromTheShippedTemplateKeepsItsPagesThroughInsertDeleteAndReopening) {
    std::string path;
    {
        CZylReportDoc doc;
        // Expected rows afterwards: id 3 was appended as page 2 and pushed to 3 by the insertion,
        // id 4 is the deleted page and carries the number -1, and id 5 was stored last although it
        // is page 2.
        path = buildReport(*this, doc, "main");
    }
    // Ids in the order of first storing: the template's page, page 1, the
    // two appended pages, the inserted one; the last page is deleted.
    EXPECT_EQ(sqlite(path, "select PageID, PageNumber, PageTemplateID, Deleted, PageFile from Pages order by PageID"),
              "1|-2147483550|1|0|" + pageFile(1) + "\n2|1|0|0|" + pageFile(2) + "\n3|3|1|0|" + pageFile(3) +
                  "\n4|-1|1|1|" + pageFile(4) + "\n5|2|1|0|" + pageFile(5) + "\n");
    EXPECT_EQ(sqlite(path, "select PageTemplateID, TemplateName, Deleted from PageTemplates order by 1"),
              "0|empty|0\n1|Letter|0\n");
    EXPECT_EQ(sqlite(path, "select DefaultPageTemplate, ReportID, ReportType from Settings"), "Letter|2M38L8C0|Document\n");
    // Id 4 is included on purpose: deleting a page marks its row but leaves its file in the
    // folder.
    for (int id = 1; id <= 5; ++id) EXPECT_TRUE(std::filesystem::is_regular_file(pagesFolder(path) + "/" + pageFile(id)));
    // Nothing half written stays beside the pages.
    for (const auto& entry : std::filesystem::directory_iterator(pagesFolder(path)))
        EXPECT_EQ(entry.path().extension(), ".bin") << entry.path();

    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    model.GetDatabase().Open(path.c_str(), 0);
    model.OpenReport(FALSE);
    EXPECT_EQ(model.GetCurrentPage().m_pageNumber, 1);
    // The page of the template "Letter" has a large negative number and the deleted one has -1;
    // neither may count towards the range, or the lowest would not be 1.
    EXPECT_EQ(model.GetCurrentPage().m_lowestPage, 1);
    EXPECT_EQ(model.GetCurrentPage().m_highestPage, 3);
    // The PageTemplates table also has a row "empty" with id 0, which the model leaves out of its
    // list.
    EXPECT_EQ(model.GetPageTemplateNames(), std::vector<CString>{"Letter"});
    EXPECT_EQ(shapesOf(model), "Rectangle 1@10/20a1 Ellipse 1@300/30a2 ");
    // Page 1 is on the empty template, so it has no background at all, rather than a background
    // without children.
    EXPECT_EQ(model.GetBackgroundComponent(), nullptr);
    doc.GotoPage(2, TRUE);
    EXPECT_EQ(shapesOf(model), "Rectangle 4@40/20a1 Ellipse 4@300/120a2 ");
    ASSERT_NE(model.GetBackgroundComponent(), nullptr);
    // The one child is the static rectangle saved with "Letter". It belongs to the background and
    // so does not show up in shapesOf.
    EXPECT_EQ(model.GetBackgroundComponent()->GetChildCount(), 1);
    doc.GotoPage(3, TRUE);
    EXPECT_EQ(shapesOf(model), "Rectangle 2@20/20a1 Ellipse 2@300/60a2 ");
    // The report has three live pages. Number 4 was in use before the deletion, so this also shows
    // that the deleted page can no longer be reached.
    const Raised outside = raisedBy([&] { doc.GotoPage(4, TRUE); });
    EXPECT_EQ(outside.error, 1011);

    // The counters of new names go on where the report left them.
    auto* rect = new CODRectComponent(CRect(0, 0, 10, 10));
    model.InsertComponent(rect);
    model.MakeUniqueName(rect, FALSE);
    // Number 3 is free, as its page was deleted, but names are not reused: the highest number
    // given was 4, so the next is 5.
    EXPECT_EQ(rect->GetName(), "Rectangle 5");
    model.CloseDatabase();
}

TEST_F(PageStorage, TheTemplateLayerIsReadOnceForPagesOfOneTemplate) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    buildAndReopen(*this, doc, "layer");
    // Only differences are compared, since opening the report may already have counted reads.
    const int start = model.GetTemplateLayerReads();
    doc.GotoPage(2, FALSE);  // from the empty template to "Letter": read
    EXPECT_EQ(model.GetTemplateLayerReads(), start + 1);
    doc.GotoPage(3, FALSE);  // the same template: kept
    doc.GotoPage(2, FALSE);
    EXPECT_EQ(model.GetTemplateLayerReads(), start + 1);
    doc.GotoPage(1, FALSE);
    doc.GotoPage(3, FALSE);
    // Going to page 1 and back to 3 adds one read, not two: the empty template costs none, but it
    // drops the kept "Letter" layer, which has to be read again.
    EXPECT_EQ(model.GetTemplateLayerReads(), start + 2);
    model.CloseDatabase();
}

TEST_F(PageStorage, TheOnlyPageOfAReportIsNotDeleted) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = createDocument(doc, "only");
    addShapes(model, 1);
    // Stored first, so that the refused deletion has a row and a file it could have damaged; the
    // query at the end looks at that row.
    model.SaveReport();
    const Raised r = raisedBy([&] { model.DeleteCurrentPage(); });
    EXPECT_EQ(r.error, 1005);
    EXPECT_EQ(model.GetCurrentPage().m_pageNumber, 1);
    // The refusal has to come before the page is cleared: the two shapes are still in the model,
    // not only on disk.
    EXPECT_EQ(model.GetComponentCount(), 2);
    model.CloseDatabase();
    EXPECT_EQ(sqlite(path, "select PageNumber, Deleted from Pages"), "1|0\n");
}

TEST_F(PageStorage, APageFileCutShortIsRefusedAndTheReportStaysUsable) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = buildReport(*this, doc, "cut");
    // Page 2 is the inserted page, id 5.
    const std::string victim = pagesFolder(path) + "/" + pageFile(5);
    // Half a file still opens and starts correctly, so the fault shows only while the components
    // are being read, when part of the page may already be in the model.
    std::filesystem::resize_file(victim, std::filesystem::file_size(victim) / 2);
    model.GetDatabase().Open(path.c_str(), 0);
    model.OpenReport(FALSE);
    const Raised r = raisedBy([&] { doc.GotoPage(2, TRUE); });
    EXPECT_EQ(r.error, 1001);
    // Shapes read before the end of the file are thrown away too; a partly loaded page would look
    // like a real one and could be stored over the file.
    EXPECT_EQ(model.GetComponentCount(), 0);
    const std::string templatePage = pagesFolder(path) + "/" + pageFile(1);
    // The sizes are taken after the failed load and before the page is left, because leaving a
    // page is the moment at which the model stores it. The template's page is watched as well, in
    // case the store goes to the wrong file.
    const auto cutSize = std::filesystem::file_size(victim);
    const auto templateSize = std::filesystem::file_size(templatePage);
    doc.GotoPage(3, TRUE);
    // Leaving the page that did not load stores nothing.
    EXPECT_EQ(std::filesystem::file_size(victim), cutSize);
    EXPECT_EQ(std::filesystem::file_size(templatePage), templateSize);
    // The failed load has to give back whatever lock it took, or the model would stay locked for
    // the pages that are fine.
    EXPECT_FALSE(model.IsLocked());
    EXPECT_EQ(shapesOf(model), "Rectangle 2@20/20a1 Ellipse 2@300/60a2 ");
    doc.GotoPage(1, TRUE);
    EXPECT_EQ(shapesOf(model), "Rectangle 1@10/20a1 Ellipse 1@300/30a2 ");
    model.CloseDatabase();
}

TEST_F(PageStorage, ReportsAreCopiedWithTheirFolderAndListed) {
    CZylReportDoc doc;
    const std::string path = buildReport(*this, doc, "copy");
    const std::string target = (orvtest::tempDir() / "copy" / "archive" / "deep").string();
    std::filesystem::create_directories(target);
    // This database object never opens a report; the copy works from the two paths alone, next to
    // the document's own object.
    CZylReportDatabase database(1);
    database.CopyReportTo(path.c_str(), target.c_str(), "Week 12", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(target + "/Week 12.zrd"));
    EXPECT_TRUE(std::filesystem::is_regular_file(target + "/Week 12_zrd_files/Pages/" + pageFile(5)));
    // The setting names the report's folder, so it has to be rewritten in the copy; left alone,
    // the copy would go on using the pages of the original.
    EXPECT_EQ(sqlite(target + "/Week 12.zrd", "select ExtFilesDir from Settings"), target + "/Week 12_zrd_files\n");
    // The target here is the folder the report already lies in. The location is compared, not only
    // the error, to pin down which check refused it.
    EXPECT_EQ(raisedBy([&] { database.CopyReportTo(path.c_str(), CRepUtil::GetFolderPart(path.c_str()).c_str(), "", 1); })
                  .location,
              5001111);
    // The file has the extension in capitals and is missing from the expected names, so the
    // extension is matched by case.
    std::ofstream(target + "/upper.ZRD") << "x";
    std::vector<std::string> names;
    CZylReportDatabase::CollectReportNames(names, (orvtest::tempDir() / "copy").string().c_str(), 0);
    // The order in which a directory is read is not fixed, so the names are sorted. "Week 12" lies
    // two folders down, which shows that subfolders are searched too; "~$Report1" is the original.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Week 12", "~$Report1"}));
}

TEST_F(PageStorage, AStoreThatFailsLeavesTheOldPageAsItWas) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = createDocument(doc, "abort");
    addShapes(model, 1);
    model.SaveReport();
    const std::string file = pagesFolder(path) + "/" + pageFile(1);
    const auto before = std::filesystem::file_size(file);
    // A copy of the current record, so the archive opened with it aims at the row and file of the
    // page that is already stored.
    CZylPageRecord record = model.GetCurrentPage();
    CArchive* ar = nullptr;
    CZylReportDatabase& database = model.GetDatabase();
    // The second argument gives the direction: 0 opens for storing, 1 for reading.
    database.OpenPageArchive(&ar, 0, &record, 1);
    ASSERT_NE(ar, nullptr);
    *ar << DWORD(7);
    // TRUE gives the store up and FALSE completes it. The new content goes into a file beside the
    // page with ".new" added, so giving up leaves the old page alone and has to remove that file.
    database.ClosePageArchive(TRUE);
    EXPECT_EQ(std::filesystem::file_size(file), before);
    EXPECT_FALSE(std::filesystem::exists(file + ".new"));
    // A second archive while one is open is refused.
    database.OpenPageArchive(&ar, 1, &record, 1);
    // The refused call must not disturb the archive opened just before, which is still there for
    // ClosePageArchive to close.
    EXPECT_EQ(raisedBy([&] { database.OpenPageArchive(&ar, 1, &record, 1); }).location, 5000203);
    database.ClosePageArchive(FALSE);
    model.CloseDatabase();
}

TEST_F(PageStorage, PageNumbersShiftInAnOrderThatKeepsThemUnique) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = createDocument(doc, "shift");
    // The document starts with page 1, so four appends give pages 1 to 5.
    for (int page = 1; page < 5; ++page) model.AppendPage(FALSE, -2);
    CZylReportDatabase& database = model.GetDatabase();
    // The cases run one after the other on the same report, each starting from the numbers the
    // last one left, so their order matters. The second undoes the first: 1,2,4,5,6 becomes
    // 1,2,3,4,5 again.
    struct Case {
        LONG first, last, delta;
        int error;
        long location;
        const char* numbers;
    } cases[] = {
        {3, 5, 1, 0, 0, "1,2,4,5,6"},
        {4, 6, -1, 0, 0, "1,2,3,4,5"},
        {6, 5, 1, 0, 0, "1,2,3,4,5"},
        {7, 5, 1, 1001, 5001201, "1,2,3,4,5"},
        {5, 7, 1, 1005, 5001203, "1,2,3,4,5"},
    };
    for (const Case& c : cases) {
        // Shifting 3 to 5 up by one has to start at the top, 5 to 6 first, since 3 to 4 would meet
        // the page still at 4; shifting down starts at the bottom. An empty range such as 6 to 5
        // is accepted, while 7 to 5 is an error. For 5 to 7 the pages 6 and 7 do not exist, and
        // page 5 must keep its number.
        const Raised r = raisedBy([&] { database.ShiftPageNumbers(c.first, c.last, c.delta); });
        EXPECT_EQ(r.error, c.error) << c.first;
        EXPECT_EQ(r.location, c.location) << c.first;
        LONG lowest = 0, highest = 0;
        database.GetPageNumberRange(&lowest, &highest);
        std::string numbers;
        // Counts up to the highest number and leaves out those for which reading raises an error.
        // After the first case the highest is 6 and number 3 raises, which gives "1,2,4,5,6".
        for (LONG n = 1; n <= highest; ++n) {
            CZylPageRecord row;
            if (!raisedBy([&] { database.ReadPageByNumber(&row, nullptr, n, nullptr); }).error)
                numbers += (numbers.empty() ? "" : ",") + std::to_string(n);
        }
        EXPECT_EQ(numbers, c.numbers) << c.first;
    }
    // Two live pages of one template never share a number.
    CZylPageRecord twin(LONG(2));
    // Page 2 exists, so the row is refused. The query at the end of the test confirms that no
    // second row with this number was left behind.
    EXPECT_EQ(raisedBy([&] { database.AddPageRow(&twin, nullptr); }).error, 1039);
    // A page stored as new whose number is taken takes over that row.
    CZylPageRecord again(LONG(1));
    CArchive* ar = nullptr;
    database.OpenPageArchive(&ar, 0, &again, 1);
    // The store is given up, yet the record has already been filled with the id of the row that
    // holds number 1. The row is settled on opening, not on closing.
    database.ClosePageArchive(TRUE);
    EXPECT_EQ(again.m_pageId, 1);
    EXPECT_EQ(again.m_stored, 1);
    model.CloseDatabase();
    EXPECT_EQ(sqlite(path, "select count(*) from Pages where PageNumber = 2"), "1\n");
}

TEST_F(PageStorage, PageTemplatesWithQuotesLongNamesAndDeletion) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = createDocument(doc, "templates");
    CZylReportDatabase& database = model.GetDatabase();
    LONG id = 0;
    // The table holds only the row "empty" with id 0, so the next id is 1.
    database.GetNextID(&id, "PageTemplates", "PageTemplateID");
    EXPECT_EQ(id, 1);
    addShapes(model, 1);
    // A quote ends a string in SQL, so this name would break a statement it was pasted into
    // unescaped. It is taken through storing, reading back and storing again.
    const CString quoted = "O'Brien's page";
    EXPECT_EQ(model.SavePageAsTemplate(quoted), 0);
    CZylPageRecord row;
    std::string file;
    database.ReadTemplatePage(&row, quoted, &file);
    EXPECT_EQ(row.m_templateName, quoted);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    // Storing it again reuses its row and file.
    EXPECT_EQ(model.SavePageAsTemplate(quoted), 0);
    EXPECT_EQ(sqlite(path, "select count(*) from Pages where PageNumber = -2147483550"), "1\n");

    // Fifty characters leave no room for the suffix that a deleted name gets, so the name has to
    // be shortened first.
    const std::string longName(50, 'L');
    LONG longId = 0;
    database.AddPageTemplate(&longId, longName.c_str());
    EXPECT_EQ(longId, 2);
    database.MarkPageTemplateDeleted(longId, 1);
    const std::string renamed = sqlite(path, "select TemplateName from PageTemplates where PageTemplateID = 2");
    // The shell ends its output with a newline, so 51 characters here mean a name of at most 50.
    EXPECT_LE(renamed.size(), 51u);
    EXPECT_NE(renamed.find("_2Dltd"), std::string::npos);
    std::vector<std::string> names;
    database.ReadPageTemplateNames(names);
    // The table has three rows by now, "empty", the quoted name and the deleted one; the deleted
    // one is not read.
    EXPECT_EQ(names.size(), 2u);
    model.CloseDatabase();
}

TEST_F(PageStorage, ComponentTemplatesAreStoredOnceByNameAndType) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = createDocument(doc, "components");
    CZylReportDatabase& database = model.GetDatabase();
    // With no template of the type stored yet, the database raises an error instead of returning
    // an empty list.
    EXPECT_EQ(raisedBy([&] {
                  std::vector<std::string> names;
                  database.ReadComponentTemplateNames(names, 1);
              }).error,
              1023);
    // The same name and type are stored twice. The second store has to reuse the row and the file:
    // the value read back is 2, and the file is still number 1.
    for (DWORD value : {DWORD(1), DWORD(2)}) {
        CArchive* ar = nullptr;
        database.OpenTemplateArchive(&ar, 0, "Sample's", 1);
        *ar << value;
        database.CloseTemplateArchive(FALSE);
    }
    std::string file;
    database.FindComponentTemplateFile(&file, "Sample's", 1);
    EXPECT_EQ(std::filesystem::path(file).filename(), "R-2M38L8C0-tpt0000000001.bin");
    CArchive* ar = nullptr;
    database.OpenTemplateArchive(&ar, 1, "Sample's", 1);
    DWORD value = 0;
    *ar >> value;
    database.CloseTemplateArchive(FALSE);
    EXPECT_EQ(value, 2u);
    // The type is part of the key: the name exists with type 1, but not with type 2.
    EXPECT_EQ(raisedBy([&] { database.FindComponentTemplateFile(&file, "Sample's", 2); }).error, 1016);
    std::vector<std::string> names;
    database.ReadComponentTemplateNames(names, 1);
    EXPECT_EQ(names, std::vector<std::string>{"Sample's"});
    std::filesystem::remove(file);
    // Here the row is found and only its file is gone, which gives 1027 and not the 1016 of a
    // template that was never stored.
    EXPECT_EQ(raisedBy([&] { database.OpenTemplateArchive(&ar, 1, "Sample's", 1); }).error, 1027);
    database.MarkComponentTemplateDeleted(1, 1);
    model.CloseDatabase();
    // One row proves that both stores shared it. Unlike a page template, a deleted component
    // template keeps its name.
    EXPECT_EQ(sqlite(path, "select TemplateID, TemplateName, TemplateType, Deleted from CompTemplates"),
              "1|Sample's|1|1\n");
}

TEST_F(PageStorage, AComponentIsFoundOnAnyPageWithoutWalkingThePages) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    buildAndReopen(*this, doc, "find");
    const std::string firstPage = shapesOf(model);
    // Loading a page of "Letter" would raise this counter, as page 1 is on the empty template, so
    // an unchanged count shows that the search stayed off the other pages.
    const int reads = model.GetTemplateLayerReads();
    EXPECT_EQ(model.FindComponentOnAnyPage("Nothing", FALSE), nullptr);
    // The other pages were looked at in their files, not loaded.
    EXPECT_EQ(model.GetCurrentPage().m_pageNumber, 1);
    EXPECT_EQ(shapesOf(model), firstPage);
    EXPECT_EQ(model.GetTemplateLayerReads(), reads);
    CODComponent* found = model.FindComponentOnAnyPage("Ellipse 2", FALSE);
    ASSERT_NE(found, nullptr);
    // A search that succeeds does change the page: the shapes of tag 2 are on page 3, which
    // becomes the current one so that the returned component is live in the model.
    EXPECT_EQ(model.GetCurrentPage().m_pageNumber, 3);
    EXPECT_EQ(found->GetBounds().top, 60);
    EXPECT_EQ(model.FindComponentOnAnyPage("Case", FALSE), nullptr);
    // "Ellipse 1" exists on page 1, so the miss is due to the small letter alone: names are
    // compared by case.
    EXPECT_EQ(model.FindComponentOnAnyPage("ellipse 1", FALSE), nullptr);
    model.CloseDatabase();
}

TEST_F(PageStorage, AReadOnlyReportWritesNeitherPagesNorTemplates) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = buildReport(*this, doc, "readonly");
    // Both tables are kept as plain text and compared at the end, so a change in any column of any
    // row is noticed.
    const std::string before = sqlite(path, "select * from Pages; select * from PageTemplates");
    // The request is made on the module and not through an argument of Open, so it is set before
    // the report is opened.
    repGetModule().m_readOnlyRequest = 1;
    model.GetDatabase().Open(path.c_str(), 0);
    model.OpenReport(FALSE);
    addShapes(model, 9);
    EXPECT_EQ(model.SavePage(nullptr), 1049);
    // An existing name and a new one are both tried, since one would update a row and the other
    // add one. These calls return the error instead of raising it.
    EXPECT_EQ(model.SavePageAsTemplate("Letter"), 1049);
    EXPECT_EQ(model.SavePageAsTemplate("Another"), 1049);
    // Saving the report as a whole is no error in a read-only report; it returns 0 although
    // nothing is written.
    EXPECT_EQ(model.SaveReport(), 0);
    doc.GotoPage(2, TRUE);
    doc.GotoPage(1, TRUE);
    // The shapes of tag 9 are gone: leaving the page did not store it, and coming back read the
    // old file.
    EXPECT_EQ(shapesOf(model), "Rectangle 1@10/20a1 Ellipse 1@300/30a2 ");
    model.CloseDatabase();
    EXPECT_EQ(sqlite(path, "select * from Pages; select * from PageTemplates"), before);
}

TEST_F(PageStorage, NewReportsGetWorkingNamesBesideEachOther) {
    const std::string folder = (orvtest::tempDir() / "working").string();
    std::filesystem::create_directories(folder);
    CZylReportDatabase first(1), second(1), templ(1);
    first.CreateDocumentFile(kReportId, shippedTemplate().string().c_str(), folder);
    second.CreateDocumentFile(kReportId, shippedTemplate().string().c_str(), folder);
    templ.CreateTemplateFile(kReportId, nullptr, folder);
    // Each file takes the next free number in the folder, and reports and templates are counted
    // apart, so the template is again number 1.
    EXPECT_EQ(std::filesystem::path(first.GetPath()).filename(), "~$Report1.zrd");
    EXPECT_EQ(std::filesystem::path(second.GetPath()).filename(), "~$Report2.zrd");
    EXPECT_EQ(std::filesystem::path(templ.GetPath()).filename(), "~$Template1.zrt");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/~$Report2_zrd_files/Pages"));
    // The setting has to name the second report's own folder; had it been taken over from the
    // first or from the template, two reports would share their pages.
    EXPECT_EQ(sqlite(second.GetPath(), "select ExtFilesDir from Settings"), folder + "/~$Report2_zrd_files\n");
    EXPECT_EQ(raisedBy([&] { first.CreateDocumentFile(kReportId, (folder + "/none.zrt").c_str(), folder); }).error, 1029);
}

TEST_F(PageStorage, ARepairedPageIsWrittenBackAtOnce) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = buildReport(*this, doc, "repair");
    model.GetDatabase().Open(path.c_str(), 0);
    model.OpenReport(FALSE);
    CODTransform broken;
    // An infinite shift is written to the file like any other float, so the damage is noticed only
    // when the page is read.
    broken.m_tx = std::numeric_limits<float>::infinity();
    model.GetComponent(0)->SetTransform(broken);
    // SetTransform alone may not mark the page as changed. Without the mark, leaving the page
    // would not store the broken shape and there would be nothing to repair.
    model.SetModified(TRUE);
    doc.GotoPage(2, TRUE);
    doc.GotoPage(1, TRUE);
    EXPECT_EQ(model.GetDamagedComponents(), std::vector<CString>{"Rectangle 1 (removed)"});
    EXPECT_EQ(shapesOf(model), "Ellipse 1@300/30a2 ");
    // SaveReport is deliberately not called: whatever the second document finds must have been
    // written when the damaged page was loaded.
    model.CloseDatabase();
    // The page file holds the repaired page: opened again, nothing is damaged.
    CZylReportDoc again;
    again.GetModel().GetDatabase().Open(path.c_str(), 0);
    again.GetModel().OpenReport(FALSE);
    EXPECT_TRUE(again.GetModel().GetDamagedComponents().empty());
    EXPECT_EQ(shapesOf(again.GetModel()), "Ellipse 1@300/30a2 ");
    again.GetModel().CloseDatabase();
}

TEST_F(PageStorage, APageRowNamingAnotherFileIsRefused) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = buildReport(*this, doc, "foreign");
    // Id 3 is page 3 of the finished report. The row is changed while the report is closed, so the
    // new name is first met when the page is opened.
    sqliteWrite(path, "update Pages set PageFile = '../../victim.bin' where PageID = 3");
    model.GetDatabase().Open(path.c_str(), 0);
    model.OpenReport(FALSE);
    const Raised r = raisedBy([&] { doc.GotoPage(3, TRUE); });
    EXPECT_EQ(r.error, 1001);
    // A page file cut short also gives 1001; the location shows that here the name was refused.
    EXPECT_EQ(r.location, 5000331);
    EXPECT_FALSE(std::filesystem::exists(orvtest::tempDir() / "victim.bin"));
    doc.GotoPage(2, TRUE);
    EXPECT_EQ(shapesOf(model), "Rectangle 4@40/20a1 Ellipse 4@300/120a2 ");
    model.CloseDatabase();
}

namespace {

// The shapes of the page and of the groups on it, group members in brackets.
std::string treeOf(const CODComponent* parent) {
    // The model can be passed as the parent, so the same walk serves the page and the groups on
    // it. Two shapes of tag 1 give "Rectangle 1@10/20 Ellipse 1@300/30 "; a component with
    // children adds their text in brackets. Anchor modes are left out, unlike in shapesOf.
    std::string text;
    for (int i = 0; i < parent->GetChildCount(); ++i) {
        const CODComponent* c = parent->GetChild(i);
        text += std::string(c->GetName()) + "@" + std::to_string(c->GetBounds().left) + "/" +
                std::to_string(c->GetBounds().top);
        if (c->GetChildCount()) text += "[" + treeOf(c) + "]";
        text += " ";
    }
    return text;
}

}  // namespace

TEST_F(PageStorage, CopiedPagesTakeTheLayoutOfTheirSourceOverTheTemplateForNewPages) {
    std::string path;
    std::string firstPage, secondPage;
    {
        CZylReportDoc doc;
        CZylReportModel& model = doc.GetModel();
        path = createDocument(doc, "copies");
        model.InsertComponent(new CODRectComponent(CRect(0, 0, 2000, 50)));
        model.SavePageAsTemplate("Letter");
        model.ResetPage(TRUE);
        addShapes(model, 1);
        auto* line = new CODLineComponent({CPoint(5, 500), CPoint(900, 520)});
        auto* text = new CODTextComponent(CRect(50, 600, 450, 700), "Sample 12");
        model.InsertComponent(line);
        model.InsertComponent(text);
        CODComponentSet both;
        both.Add(line);
        both.Add(text);
        // The line and the text go into a group, so the comparisons below cover nested components
        // and not only those directly on the page.
        model.MakeUniqueName(model.GroupComponents(both), FALSE);
        firstPage = treeOf(&model);
        model.SetPageTemplateName("Letter");

        model.AppendPage(FALSE, -1);  // page 2: a copy of the page the user is on
        EXPECT_EQ(model.GetCurrentPage().m_pageNumber, 2);
        EXPECT_EQ(treeOf(&model), firstPage);
        // Page 1 has no background, as it is on the empty template, but its copy does: the shapes
        // come from the source and the template from SetPageTemplateName.
        ASSERT_NE(model.GetBackgroundComponent(), nullptr);
        // Makes page 2 differ from page 1, so that the copy made below shows which of them was its
        // source.
        model.InsertComponent(new CODEllipseComponent(CRect(700, 700, 800, 800)));
        secondPage = treeOf(&model);

        // A page outside the report is refused before anything changes.
        EXPECT_EQ(raisedBy([&] { model.AppendPage(FALSE, 3); }).error, 1011);
        EXPECT_EQ(model.GetCurrentPage().m_pageNumber, 2);
        EXPECT_EQ(treeOf(&model), secondPage);

        doc.GotoPage(1, TRUE);
        // The number 2 means the page as numbered before the insertion. Were it looked up after
        // the shift, it would find the old page 1, and the new page would equal firstPage.
        model.InsertPage(FALSE, 2);  // the new page 1 copies page 2 before it moves up
        EXPECT_EQ(model.GetCurrentPage().m_pageNumber, 1);
        EXPECT_EQ(model.GetCurrentPage().m_highestPage, 3);
        EXPECT_EQ(treeOf(&model), secondPage);
        model.SaveReport();
        // Expected rows afterwards: id 1 is the template's page, id 2 the original page 1, now
        // number 2, id 3 its copy, now number 3, and id 4 the inserted page, now number 1.
        model.CloseDatabase();
    }
    // The copies name the template for new pages, not their source's.
    EXPECT_EQ(sqlite(path, "select PageID, PageNumber, PageTemplateID, Deleted from Pages order by PageID"),
              "1|-2147483550|1|0\n2|2|0|0\n3|3|1|0\n4|1|1|0\n");

    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    model.GetDatabase().Open(path.c_str(), 0);
    model.OpenReport(FALSE);
    EXPECT_EQ(treeOf(&model), secondPage);
    ASSERT_NE(model.GetBackgroundComponent(), nullptr);
    EXPECT_EQ(model.GetBackgroundComponent()->GetChildCount(), 1);
    doc.GotoPage(2, FALSE);
    EXPECT_EQ(treeOf(&model), firstPage);
    EXPECT_EQ(model.GetBackgroundComponent(), nullptr);
    doc.GotoPage(3, FALSE);
    EXPECT_EQ(treeOf(&model), secondPage);
    model.CloseDatabase();
}

TEST_F(PageStorage, APageThatCannotBeReadForCopyingIsNotStoredOver) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = createDocument(doc, "copy-cut");
    addShapes(model, 1);
    model.AppendPage(FALSE, -2);
    addShapes(model, 2);
    // Page 2 has to be on disk before the copy fails, as it is read back from there afterwards.
    model.SavePage(nullptr);
    // Page 1 (id 1) is cut short.
    const std::string victim = pagesFolder(path) + "/" + pageFile(1);
    std::filesystem::resize_file(victim, std::filesystem::file_size(victim) / 2);
    const auto cutSize = std::filesystem::file_size(victim);
    EXPECT_EQ(raisedBy([&] { model.AppendPage(FALSE, 1); }).error, 1001);
    doc.GotoPage(2, TRUE);
    // The failed copy must not leave page 1 as the page to be stored; otherwise going to page 2
    // would write an empty or partial page over its file.
    EXPECT_EQ(std::filesystem::file_size(victim), cutSize);
    EXPECT_EQ(shapesOf(model), "Rectangle 2@20/20a1 Ellipse 2@300/60a2 ");
    EXPECT_FALSE(model.IsLocked());
    model.CloseDatabase();
    // The append failed before a row for page 3 was made, so two live rows remain.
    EXPECT_EQ(sqlite(path, "select PageID, PageNumber, Deleted from Pages order by PageID"), "1|1|0\n2|2|0\n");
}

TEST_F(PageStorage, AGroupIsStoredAsAComponentTemplateAndLoadedOntoThePageWithFreshIdentifiers) {
    CZylReportDoc doc;
    // SaveAsTemplate and LoadTemplate take no document, so they depend on the current one held by
    // the module. It is cleared at the end because the document is a local of this test.
    repGetModule().SetCurrentDoc(&doc);
    CZylReportModel& model = doc.GetModel();
    const std::string path = createDocument(doc, "group_templates");
    // A plain group has no template type.
    CZylReportGroupComponent plain;
    LONG type = 0;
    // Two failures of one method are told apart by location: 5100082 for a group without a type,
    // 5100081 for a null pointer.
    EXPECT_EQ(raisedBy([&] { plain.GetTemplateType(&type); }).location, 5100082);
    EXPECT_EQ(raisedBy([&] { plain.GetTemplateType(nullptr); }).location, 5100081);
    EXPECT_EQ(raisedBy([&] { plain.SaveAsTemplate("Plain"); }).error, 1017);

    auto* slide = new RecordLikeGroup;
    slide->AppendChild(new CODRectComponent(CRect(0, 0, 100, 50)));
    slide->AppendChild(new CODEllipseComponent(CRect(10, 10, 60, 40)));
    // The qualified call goes straight to the base class and passes by the report model's own
    // InsertComponent.
    model.CODModel::InsertComponent(slide);
    EXPECT_EQ(slide->SaveAsTemplate("Slide"), 0);
    EXPECT_EQ(raisedBy([&] { slide->SaveAsTemplate(""); }).location, 5100041);

    // Loaded twice, the second time into a group already on the page: two
    // groups on the page, every identifier its own.
    std::vector<DWORD> ids;
    for (int copy = 0; copy < 2; ++copy) {
        auto* loaded = new RecordLikeGroup;
        // The first group is not on the page when it is loaded, so LoadTemplate has to put it
        // there; the second already is and must not be inserted twice. With the original slide
        // that makes three groups.
        if (copy == 1) model.CODModel::InsertComponent(loaded);
        EXPECT_EQ(loaded->LoadTemplate("Slide"), 0);
        // Fatal, because the next line takes the second child without asking whether there is one.
        ASSERT_EQ(loaded->GetChildCount(), 2);
        EXPECT_EQ(loaded->GetChild(1)->GetBounds(), CRect(10, 10, 60, 40));
        ids.push_back(loaded->GetId());
        for (int i = 0; i < loaded->GetChildCount(); ++i) ids.push_back(loaded->GetChild(i)->GetId());
    }
    for (int i = 0; i < slide->GetChildCount(); ++i) ids.push_back(slide->GetChild(i)->GetId());
    EXPECT_EQ(model.GetComponentCount(), 3);
    std::sort(ids.begin(), ids.end());
    // Sorting brings equal identifiers together, so one pass finds a duplicate. The list has eight
    // entries: three for each copy and two for the children of the original.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), DWORD(0)), 0);

    // A template that is not there: the error reaches the caller and the
    // group stays off the page.
    RecordLikeGroup missing;
    // This group lives on the stack, so it matters that a failed load keeps it off the page: the
    // model would be left with a pointer to a dead object.
    EXPECT_NE(raisedBy([&] { missing.LoadTemplate("Missing"); }).error, 0);
    EXPECT_EQ(raisedBy([&] { missing.LoadTemplate(nullptr); }).location, 5100061);
    EXPECT_EQ(model.GetComponentCount(), 3);
    model.CloseDatabase();
    repGetModule().SetCurrentDoc(nullptr);
    EXPECT_EQ(sqlite(path, "select TemplateName, TemplateType, Deleted from CompTemplates"), "Slide|1|0\n");
}

// A record template holding a frame with a detail zoom, loaded twice: every
// component of both copies has an identifier of its own, and each zoom is
// bound to the frames and connectors of its own copy.
TEST_F(PageStorage, AZoomInATemplateLoadedTwiceIsLinkedToItsOwnCopysFrames) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    createDocument(doc, "zoom_templates");
    ZoomPageSetting setting(model);
    auto* slide = new RecordLikeGroup;
    auto* source = new CZylReportImage;
    source->CreateParts(100, 100, 1100, 900);
    source->GetPicture()->SetDIB(pictest::makePicture(1000, 800, 24));
    // The layout is settled before the picture's bounds are read below, as the zoomed rectangle is
    // placed relative to them.
    source->RecalcLayout(0);
    slide->AppendChild(source);
    model.CODModel::InsertComponent(slide);
    auto* zoom = new CZylReportZoomComponent;
    CODComponentSet created;
    const CRect picture = source->GetPicture()->GetBounds();
    ASSERT_EQ(zoom->CreateFromImage(source, CRect(picture.left + 100, picture.top + 100, picture.left + 200,
                                                  picture.top + 180), created), 1);
    zoom->Create();
    // The order of the children matters to the checks below: the source is child 0, the zoom child
    // 1, and the created parts follow.
    slide->AppendChild(zoom);
    model.AssignIds(zoom);
    for (int i = 0; i < created.GetSize(); ++i) {
        slide->AppendChild(created.GetAt(i));
        model.AssignIds(created.GetAt(i));
    }
    // Linking comes after every part has been appended and given its identifier, since the zoom
    // refers to its target by identifier.
    zoom->LinkFrames();
    ASSERT_EQ(slide->SaveAsTemplate("Zoomed"), 0);

    std::vector<DWORD> ids;
    std::vector<RecordLikeGroup*> copies;
    for (int copy = 0; copy < 2; ++copy) {
        copies.push_back(new RecordLikeGroup);
        ASSERT_EQ(copies.back()->LoadTemplate("Zoomed"), 0);
        // Only children are collected, five for each copy. Had the stored identifiers been kept,
        // both copies would give the same five.
        for (int i = 0; i < copies.back()->GetChildCount(); ++i) ids.push_back(copies.back()->GetChild(i)->GetId());
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    for (RecordLikeGroup* copy : copies) {
        ASSERT_EQ(copy->GetChildCount(), 5);
        auto* loadedZoom = dynamic_cast<CZylReportZoomComponent*>(copy->GetChild(1));
        ASSERT_NE(loadedZoom, nullptr);
        // Being linked is not enough: a zoom bound to the frames of the other copy would also have
        // a target, so the parent is compared.
        const auto owned = [copy](const CODComponent* c) { return c && c->GetParent() == copy; };
        EXPECT_EQ(loadedZoom->GetSource(), copy->GetChild(0));
        EXPECT_TRUE(owned(loadedZoom->GetTarget()));
        EXPECT_TRUE(owned(loadedZoom->GetConnector(0)) && owned(loadedZoom->GetConnector(1)));
        // The identifier stored in the template belongs to the original's target. It has to be
        // replaced when the target gets a new one, or the zoom would point to the wrong component.
        EXPECT_EQ(loadedZoom->GetTargetId(), loadedZoom->GetTarget()->GetId());
        EXPECT_EQ(loadedZoom->GetTarget()->GetZoomLink(), loadedZoom);
        // A count of 2 would mean that the zoom of the other copy had attached itself to this
        // source.
        EXPECT_EQ(static_cast<CZylReportImage*>(copy->GetChild(0))->GetDetailZoomCount(), 1);
    }
    model.CloseDatabase();
    repGetModule().SetCurrentDoc(nullptr);
}

// Templates deleted by name: a page template that a live page uses stays
// (error 1066, name kept); an unused one loses its row and page (marked
// deleted, the name freed); component templates go by name and kind, from
// the report and from the names of their kind.
TEST_F(PageStorage, TemplatesAreDeletedByNameUnlessPagesUseThem) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = createDocument(doc, "deleting");
    model.InsertComponent(new CODRectComponent(CRect(0, 0, 2000, 50)));
    EXPECT_EQ(model.SavePageAsTemplate("Used"), 0);
    EXPECT_EQ(model.SavePageAsTemplate("O'Spare"), 0);
    model.ResetPage(TRUE);
    model.SetPageTemplateName("Used");
    model.AppendPage(FALSE, -2);
    // Page 2 is stored, so its use of "Used" stands in the database when the deletion is tried
    // below.
    model.SavePage(nullptr);
    CZylReportDatabase& database = model.GetDatabase();
    // "Group" exists in two kinds, so deleting it in one of them shows whether the kind is
    // respected.
    for (const auto& [name, type] : {std::pair{"Group", 1}, std::pair{"Group", 2}, std::pair{"Other", 1}}) {
        CArchive* ar = nullptr;
        database.OpenTemplateArchive(&ar, 0, name, type);
        *ar << DWORD(type);
        database.CloseTemplateArchive(FALSE);
    }
    const auto joined = [](const std::vector<CString>& list) {
        std::string text;
        for (const CString& name : list) text += std::string(name) + ";";
        return text;
    };
    const auto names = [&] { return joined(model.GetPageTemplateNames()); };
    EXPECT_EQ(names(), "Used;O'Spare;");
    // The names of component templates are read when the report opens.
    model.OpenReport(FALSE);
    EXPECT_EQ(joined(model.GetComponentTemplateNames(1)), "Group;Other;");
    EXPECT_EQ(joined(model.GetComponentTemplateNames(2)), "Group;");

    EXPECT_EQ(raisedBy([&] { model.DeletePageTemplate("Used"); }).error, 1066);
    model.DeletePageTemplate("O'Spare");
    // An unknown name is passed over quietly; these calls stand outside raisedBy, so an error
    // would fail the test.
    model.DeletePageTemplate("Nothing of that name");
    EXPECT_EQ(names(), "Used;");
    model.DeleteComponentTemplate("Group", 2);
    model.DeleteComponentTemplate("Missing", 1);
    EXPECT_EQ(joined(model.GetComponentTemplateNames(1)), "Group;Other;");
    EXPECT_EQ(joined(model.GetComponentTemplateNames(2)), "");
    // A kind without templates gives an empty list here, whereas ReadComponentTemplateNames of the
    // database raises an error.
    EXPECT_EQ(joined(model.GetComponentTemplateNames(3)), "");
    model.SaveReport();
    model.CloseDatabase();

    // Template rows: the deleted one marked and renamed "<name>_<id>Dltd<n>".
    const std::string templates = sqlite(path, "select PageTemplateID, TemplateName, Deleted from PageTemplates "
                                               "where TemplateName <> 'empty' order by PageTemplateID");
    // The digits after "Dltd" are not fixed by this test, so the text is compared up to that mark
    // and then again from the last column on.
    EXPECT_EQ(templates.substr(0, templates.find("Dltd") + 4), "1|Used|0\n2|O'Spare_2Dltd") << templates;
    EXPECT_EQ(templates.substr(templates.rfind('|')), "|1\n") << templates;
    // The page of the deleted template is marked deleted; the others live.
    EXPECT_EQ(sqlite(path, "select PageTemplateID, PageNumber, Deleted > 0 from Pages where PageTemplateID > 0 "
                           "order by PageTemplateID, PageNumber"),
              "1|-2147483550|0\n1|2|0\n2|-1|1\n");
    EXPECT_EQ(sqlite(path, "select TemplateName, TemplateType, Deleted from CompTemplates order by TemplateID"),
              "Group|1|0\nGroup|2|1\nOther|1|0\n");
}

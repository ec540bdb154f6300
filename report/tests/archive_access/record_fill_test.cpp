// Records filled from the active image database: the default record from
// record 5000 and from image buffers whose database link names the active
// archive. Double fields show the profile's decimals; a field the
// record does not have keeps its placeholder.
#include "diagram_component.h"
#include "exports_images.h"
#include "field_component.h"
#include "graph_component.h"
#include "image_database.h"
#include "image_frame.h"
#include "record_component.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "text_component.h"

#include <kpx/buffers.h>
#include <kpx/types.h>
#include <zylutil/messages.h>

#include <filesystem>

using namespace reptest;

namespace {

class RecordFill : public ::testing::Test {
protected:
    void SetUp() override {
        utlEnableWarnings(FALSE);
        loadImageDatabaseModule();
        db.Make(2);
        db.Activate();
        setImagePath(db.imagePath.c_str(), 0);
        openReport(model, "record_fill");
        record = new CZylReportRecord;
        model.CODModel::InsertComponent(record);
        const Raised made = raisedBy([&] {
            record->CreateDefault();
            record->SetDefaultFields();
        });
        ASSERT_EQ(made.error, 0) << made.location << " " << made.text;
    }
    void TearDown() override {
        setImagePath("", 0);
        model.CloseDatabase();
        utlEnableWarnings(TRUE);
    }
    // A new report from the page template the program ships (this test
    // program lives in a folder of its own).
    static void openReport(CZylReportModel& page, const char* folderName) {
        const std::string folder = (orvtest::tempDir() / folderName).string();
        std::filesystem::create_directories(folder);
        const std::string shipped = std::string(REPORT_TEST_PROGRAM_DIR) + "/Report/General/Normal.zrt";
        CZylReportDatabase& database = page.GetDatabase();
        database.CreateDocumentFile("2M38L8C1", shipped.c_str(), folder);
        const std::string path = database.GetPath();
        database.Open(path.c_str(), 1);
        page.SetReportType("Document");
        page.SetReportID("2M38L8C1");
        page.OpenReport(TRUE);
    }
    static void setImagePath(const char* file, int result) {
        using SetImagePath = void (*)(const char*, int);
        if (const auto set = standIn<SetImagePath>("standInSetImagePath")) set(file, result);
    }
    std::string shown(int field) const { return record->GetFieldPart(field)->GetValuePart()->GetText().GetString(); }

    ImageDatabase db;
    CZylReportModel model;
    CZylReportRecord* record = nullptr;
};

TEST_F(RecordFill, FromARecordOfTheArchive) {
    ASSERT_EQ(record->SetDatabaseRecord({5000}, TRUE), 0);
    EXPECT_EQ(shown(0), "<Record Name>") << "the archive has no field 10";
    EXPECT_EQ(shown(1), "64.00");
    EXPECT_EQ(shown(2), "48.00");
    EXPECT_EQ(record->IsEmpty(), 0);
    // The members went back into the record after the frame's fill.
    EXPECT_EQ(record->GetChildCount(), 5);
    EXPECT_EQ(record->GetMembers(), nullptr);
    EXPECT_NE(record->GetFramePart()->GetPicture()->GetImage(FALSE), CZylReportImageComponent::kNoImage);
}

// Diagrams and graphs of the record take the first document of their type
// in the record's documents folder; a folder without one, or no folder,
// leaves them empty. (This program has no diagram library and no spectrum
// module: files of their types load nowhere and also leave them empty.)
TEST_F(RecordFill, DiagramsAndGraphsLookInTheRecordsDocumentsFolder) {
    using SetDocumentPath = void (*)(const char*, int);
    using DocumentRecord = int (*)();
    const auto setDocumentPath = standIn<SetDocumentPath>("standInSetDocumentPath");
    const auto documentRecord = standIn<DocumentRecord>("standInDocumentRecord");
    ASSERT_TRUE(setDocumentPath && documentRecord);
    const std::filesystem::path folder = orvtest::tempDir() / "documents of 5000";
    std::filesystem::create_directories(folder / "a.dgm");  // a folder that the patterns name
    std::filesystem::create_directories(folder / "a.msa");
    orvtest::writeFile(folder / "notes.txt", "notes");
    auto* diagram = new CZylReportDiagramComponent;
    auto* graph = new CZylReportSpectraComponent;
    for (CZylReportChartPicture* picture : {static_cast<CZylReportChartPicture*>(diagram),
                                            static_cast<CZylReportChartPicture*>(graph)}) {
        picture->Create(CRect(0, 0, 400, 300));
        record->AppendChild(picture);
    }
    const auto givePictures = [&] {
        for (CZylReportChartPicture* picture : {static_cast<CZylReportChartPicture*>(diagram),
                                                static_cast<CZylReportChartPicture*>(graph)}) {
            HDC recorder = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
            Rectangle(recorder, 0, 0, 100, 100);
            HENHMETAFILE made = CloseEnhMetaFile(recorder);
            ASSERT_TRUE(picture->SetMetafile(made));
            DeleteEnhMetaFile(made);
        }
    };
    const struct {
        const char* what;
        std::string folder;
        int result;
    } cases[] = {
        {"no document of their types", folder.string(), 0},
        {"the module gives no folder", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        givePictures();
        setDocumentPath(c.folder.c_str(), c.result);
        ASSERT_EQ(record->SetDatabaseRecord({5000, 5001}, TRUE), 0);
        EXPECT_EQ(documentRecord(), 5000) << "the folder of the first record";
        EXPECT_EQ(diagram->HasPicture(), 0);
        EXPECT_EQ(graph->HasPicture(), 0);
    }
    setDocumentPath("", 0);
    EXPECT_EQ(shown(1), "64.00") << "the fields are filled as before";
}

// A frame that fails: the error reaches the caller, the fields filled
// before it keep their values and the members are the record's again.
TEST_F(RecordFill, AFailingFrameStopsTheFill) {
    repGetModule().m_options.CopyImageOnInsert = 1;
    setImagePath("", -5);
    EXPECT_EQ(raisedBy([&] { record->SetDatabaseRecord({5000}, TRUE); }).location, 5060282);
    repGetModule().m_options.CopyImageOnInsert = 0;
    EXPECT_EQ(record->GetMembers(), nullptr);
    EXPECT_EQ(record->GetChildCount(), 5);
    EXPECT_EQ(shown(1), "<Width>") << "the fields come after the frame";
}

// Buffer 11 links to record 5000 of the active archive: the fields read the
// record the image came from.
TEST_F(RecordFill, FromAnImageBufferLinkedToARecord) {
    ASSERT_TRUE(bmpCreate(11, 40, 30, 8, KPX_TYPE_MONO));
    EXPECT_EQ(record->AcceptsFrameBuffer(11), 1);
    record->SetFrameBuffer(11);
    imgFree(11);
    EXPECT_EQ(shown(0), "<Record Name>");
    EXPECT_EQ(shown(1), "64.00");
    EXPECT_EQ(record->GetChildCount(), 5);

}

// The module's database export fills a record on the page by its name, as
// other modules and scripts do.
TEST_F(RecordFill, TheDatabaseExportFillsARecordByName) {
    CZylReportDoc doc;
    CZylReportModel& page = doc.GetModel();
    openReport(page, "record_export");
    auto* named = new CZylReportRecord;
    page.CODModel::InsertComponent(named);
    named->CreateDefault();
    named->SetDefaultFields();
    named->SetName("Record 1");
    repGetModule().SetCurrentDoc(&doc);
    EXPECT_TRUE(repInsImgFromDatabase("Record 1", 5000));
    EXPECT_FALSE(repInsImgFromDatabase("Record 2", 5000));
    EXPECT_FALSE(repInsImgFromDatabase("Record 1", -1));
    repGetModule().SetCurrentDoc(nullptr);
    EXPECT_EQ(named->GetFieldPart(2)->GetValuePart()->GetText(), "48.00");
    page.CloseDatabase();
}

}  // namespace

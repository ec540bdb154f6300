// Image frames filled from records of the active image database: record
// 5000, whose image is a TIFF file of three pages, copied into the report
// ("CopyImageOnInsert") as its first page or linked as a record; a failing
// image path query; and an image buffer whose database link names no
// image database, which is then taken from the buffer alone. The report's
// rows are read with sqlite3.
#include "image_database.h"
#include "image_frame.h"
#include "report_fixture.h"

#include <kpx/buffers.h>
#include <kpx/types.h>
#include <orvtest/message_boxes.h>
#include <zylutil/messages.h>

#include <filesystem>
#include <memory>

using namespace reptest;

namespace {

class FrameRecords : public ::testing::Test, public orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        utlEnableWarnings(TRUE);
        loadImageDatabaseModule();
        db.Make(2);
        db.Activate();
        setImagePath(db.imagePath.c_str(), 0);
        openReport();
        auto owned = std::make_unique<CZylReportImage>();
        owned->CreateParts(0, 0, 4000, 3000);
        frame = owned.get();
        ASSERT_TRUE(model.InsertComponent(static_cast<CODComponent*>(owned.release())));
    }
    void TearDown() override {
        repGetModule().m_options.CopyImageOnInsert = 0;
        setImagePath("", 0);
    }
    static void setImagePath(const char* file, int result) {
        using SetImagePath = void (*)(const char*, int);
        if (const auto set = standIn<SetImagePath>("standInSetImagePath")) set(file, result);
    }
    std::string query(const std::string& sql) { return sqlite(path, sql); }
    // A new report from the page template the program ships (this test
    // program lives in a folder of its own).
    void openReport() {
        const std::string folder = (orvtest::tempDir() / "records").string();
        std::filesystem::create_directories(folder);
        const std::string shipped = std::string(REPORT_TEST_PROGRAM_DIR) + "/Report/General/Normal.zrt";
        CZylReportDatabase& database = model.GetDatabase();
        database.CreateDocumentFile("2M38L8C1", shipped.c_str(), folder);
        path = database.GetPath();
        database.Open(path.c_str(), 1);
        model.SetReportType("Document");
        model.SetReportID("2M38L8C1");
        model.OpenReport(TRUE);
    }

    ImageDatabase db;
    CZylReportModel model;
    std::string path;
    CZylReportImage* frame = nullptr;
};

TEST_F(FrameRecords, ARecordCopiedOnInsertIsTheFirstPageOfItsFile) {
    repGetModule().m_options.CopyImageOnInsert = 1;
    ASSERT_EQ(frame->SetDatabaseImage({5000}), 0);
    const LONG key = frame->GetPicture()->GetImage(FALSE);
    ASSERT_NE(key, CZylReportImageComponent::kNoImage);
    EXPECT_EQ(query("SELECT LinkType FROM Images WHERE ImageID = " + std::to_string(key) + ";"), "0\n");
    std::string copy;
    model.GetDatabase().GetImageFile(&copy, key, 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(copy)) << copy;
    // One page, as tifffile counts them.
    EXPECT_EQ(runPython("import tifffile\nprint(len(tifffile.TiffFile(r'" + copy + "').pages))\n"), "1\n");
    EXPECT_TRUE(frame->GetCalibration().valid);
}

TEST_F(FrameRecords, ARecordLinkedByReferenceIsShown) {
    ASSERT_EQ(frame->SetDatabaseImage({5000}), 0);
    CZylReportImageComponent* picture = frame->GetPicture();
    const LONG key = picture->GetImage(FALSE);
    ASSERT_NE(key, CZylReportImageComponent::kNoImage);
    EXPECT_EQ(picture->GetShownImage(), key);
    EXPECT_EQ(query("SELECT LinkType FROM Images WHERE ImageID = " + std::to_string(key) + ";"), "2\n");
    EXPECT_EQ(query("SELECT RecordID FROM DatabaseLinks;"), "5000\n");
    EXPECT_EQ(query("SELECT DBID FROM Databases;"), "Z00LAB51\n");
}

TEST_F(FrameRecords, AFailingImagePathStopsTheFillWithText2504) {
    repGetModule().m_options.CopyImageOnInsert = 1;
    setImagePath("", -5);
    const std::string before = query("SELECT count(*) FROM Images;");
    const Raised raised = raisedBy([&] { frame->SetDatabaseImage({5000}); });
    EXPECT_EQ(raised.error, 1025);
    EXPECT_EQ(raised.location, 5060282);
    EXPECT_FALSE(frame->GetRecordReader().IsOpen());
    EXPECT_EQ(query("SELECT count(*) FROM Images;"), before);
}

// The stand-in gives buffer 7 a link to record 5000 of no named database:
// the link cannot be followed and the buffer alone is the source.
TEST_F(FrameRecords, ALinkThatCannotBeFollowedLeavesTheBuffer) {
    ASSERT_TRUE(bmpCreate(7, 40, 30, 8, KPX_TYPE_MONO));
    answers = {IDYES};  // the buffer has no file
    EXPECT_EQ(frame->LoadFrameBuffer(7), 0);
    imgFree(7);
    EXPECT_EQ(frame->GetLinkKind(), 0);
    EXPECT_TRUE(frame->GetRecordReader().GetRecordIds().empty());
    const LONG key = frame->GetPicture()->GetImage(FALSE);
    ASSERT_NE(key, CZylReportImageComponent::kNoImage);
    EXPECT_EQ(query("SELECT LinkType FROM Images WHERE ImageID = " + std::to_string(key) + ";"), "0\n");
    EXPECT_EQ(query("SELECT count(*) FROM DatabaseLinks;"), "0\n");
}

}  // namespace

// Filling image frames from image buffers, as a table of cases: a buffer
// whose image carries a database link while the image database module is
// missing (this program never loads it), a frame that shows a detail zoom,
// fixed magnifications that make the image 7, exactly 6 and a tenth times
// the image area, a stack copied into the report with "CopyImageOnInsert", an unsaved
// buffer whose question is answered No and Yes, and an image kind that
// frames refuse. The report's Images rows are read with sqlite3.
#include "image_frame.h"
#include "linked_image_file.h"
#include "report_fixture.h"
#include "report_property_ids.h"

#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <kpx/types.h>
#include <orvtest/message_boxes.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylutil/messages.h>
#include <zylutil/units.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>

using namespace reptest;

// Named: the tests are compiled together with others.
namespace frame_fill_test {

constexpr LONG kNone = CZylReportImageComponent::kNoImage;

// A frame that shows the area of a detail zoom.
class ZoomTargetFrame : public CZylReportImage {
public:
    CODComponent* GetZoomLink() override { return &zoom; }
    CODRectComponent zoom;
};

// What a case prepares and what it expects.
struct Case {
    const char* name;
    bool zoomTarget = false;
    bool stack = false;
    bool saved = true;        // the buffer shows a saved, unchanged file
    bool linked = false;      // the image carries a database link
    bool copyOnInsert = false;
    double fixedTimesArea = 0;  // a fixed magnification making the image this many times the area's width
    std::deque<int> answers{};  // to the message boxes
    int result = 0;           // of LoadFrameBuffer
    int raised = 0;           // the report error it raises instead
    const char* box = nullptr;  // a text the (only) message box shows
    bool registered = true;   // the picture shows an image of the report
    const char* linkType = "";  // of its Images row
    bool copied = false;      // the report holds a copy "R-<report>-img<id>.tif"
    bool snapped = false;     // the frame gave up the fixed magnification
};

class FrameFill : public ::testing::Test, public orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        utlEnableWarnings(TRUE);
        path = openNewDocument(model, "fill");
    }
    void TearDown() override {
        for (WORD b : buffers) imgFree(b);
        repGetModule().m_options.CopyImageOnInsert = 0;
    }

    CZylReportImage& placeFrame(std::unique_ptr<CZylReportImage> owned) {
        owned->CreateParts(0, 0, 4000, 3000);
        CZylReportImage& frame = *owned;
        EXPECT_TRUE(model.InsertComponent(static_cast<CODComponent*>(owned.release())));
        return frame;
    }

    // 200 x 100 grey pixels of 1 um (0.2 mm by 0.1 mm), or a stack of 3 of
    // them; saved into a TIFF file unless asked otherwise.
    WORD makeBuffer(const Case& c) {
        const WORD buffer = imgAlloc(1, 1, 1);
        buffers.push_back(buffer);
        if (c.stack)
            EXPECT_TRUE(bmpCreateStack(buffer, 200, 100, 3, 8, KPX_TYPE_MONO));
        else
            EXPECT_TRUE(bmpCreate(buffer, 200, 100, 8, KPX_TYPE_MONO));
        imgSetScale(buffer, 1.0, 1.0, 1.0);
        KPXUNIT micrometre{};
        untSet(&micrometre, KPX_UNIT_METRE, -6, 1);
        imgSetUnit(buffer, 22, &micrometre);
        imgSetUnit(buffer, 23, &micrometre);
        if (c.saved) {
            const std::string file = scratchPath(std::string(c.name) + ".tif");
            EXPECT_TRUE(imgSave(buffer, file.c_str(), TIF_COMPRESSION_NONE));
            imgSetFileName(buffer, file.c_str());
            imgSetPropWord(buffer, IMGPROP_MODIFIED, 0);
        }
        if (c.linked) {
            const char block[] = "a link to record 5000 of an archive on another machine";
            EXPECT_TRUE(imgSetInfo(buffer, "DATABASE_LINK", block, sizeof block));
        }
        return buffer;
    }

    std::string imageRows() { return sqlite(path, "SELECT ImageID, LinkType FROM Images ORDER BY ImageID;"); }

    CZylReportModel model;
    std::string path;
    std::vector<WORD> buffers;
};

// The units of the page per millimetre.
double unitsPerMillimetre() { return CZylReportImage::Millimetres(1000.0) / 1000.0; }

TEST_F(FrameFill, BuffersIntoFramesAsTheCaseTableSays) {
    const Case cases[] = {
        {.name = "linked buffer without the image database module", .linked = true, .linkType = "1"},
        {.name = "zoom target", .zoomTarget = true, .result = 1001, .registered = false},
        {.name = "fixed magnification 7 x the area", .fixedTimesArea = 7, .answers = {IDOK},
         .box = "far larger", .linkType = "1", .snapped = true},
        {.name = "fixed magnification exactly 6 x the area", .fixedTimesArea = 6, .linkType = "1"},
        {.name = "fixed magnification a tenth of the area", .fixedTimesArea = 0.1, .answers = {IDOK},
         .box = "far smaller", .linkType = "1", .snapped = true},
        {.name = "stack copied on insert", .stack = true, .saved = false, .copyOnInsert = true, .linkType = "0",
         .copied = true},
        {.name = "unsaved buffer declined", .saved = false, .answers = {IDNO}, .raised = 0x8400,
         .box = "holds pixels that no saved file shows", .registered = false},
        {.name = "unsaved buffer taken", .saved = false, .answers = {IDYES},
         .box = "holds pixels that no saved file shows", .linkType = "0", .copied = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers = c.answers;
        boxes.clear();
        repGetModule().m_options.CopyImageOnInsert = c.copyOnInsert;
        CZylReportImage& frame =
            placeFrame(c.zoomTarget ? std::make_unique<ZoomTargetFrame>() : std::make_unique<CZylReportImage>());
        const WORD buffer = makeBuffer(c);
        if (c.fixedTimesArea > 0) {
            CRect area;
            frame.GetImageArea(&area);
            // 0.2 mm of image at magnification m are 0.2 m mm of paper.
            RepFrameCalibration fixed;
            fixed.fixedMagnification = c.fixedTimesArea * area.Width() / unitsPerMillimetre() / 0.2;
            frame.SetCalibration(fixed);
            frame.SetValue(REP_PROP_FIXED_MAGNIFICATION, 1);
        }
        const std::string rowsBefore = imageRows();

        int result = -1;
        const Raised raised = raisedBy([&] { result = frame.LoadFrameBuffer(buffer); });
        EXPECT_EQ(raised.error, c.raised);
        if (c.raised) {
            EXPECT_EQ(raised.location, 5060301);
        } else {
            EXPECT_EQ(result, c.result);
        }

        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
            if (c.answers.front() != IDOK) {
                EXPECT_NE(boxes[0].find(std::to_string(buffer)), std::string::npos);
            }
        }
        const LONG key = frame.GetPicture()->GetImage(FALSE);
        if (!c.registered) {
            EXPECT_EQ(key, kNone);
            HGLOBAL shown = nullptr;
            frame.GetPicture()->GetDIB(&shown);
            EXPECT_EQ(shown, nullptr) << "the picture keeps what it had";
            EXPECT_EQ(imageRows(), rowsBefore);
            continue;
        }
        ASSERT_NE(key, kNone);
        EXPECT_EQ(frame.GetLinkKind(), 0);
        EXPECT_TRUE(frame.GetCalibration().valid);
        EXPECT_EQ(frame.GetCalibration().width, 200);
        EXPECT_EQ(sqlite(path, "SELECT LinkType FROM Images WHERE ImageID = " + std::to_string(key) + ";"),
                  std::string(c.linkType) + "\n");
        std::string file;
        model.GetDatabase().GetImageFile(&file, key, 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        if (c.copied) {
            char name[32];
            std::snprintf(name, sizeof name, "-img%010ld.tif", long(key));
            EXPECT_EQ(std::filesystem::path(file).filename().string(), "R-2M38L8C1" + std::string(name));
        }
        std::string thumbnail;
        model.GetDatabase().GetThumbnailFile(&thumbnail, key);
        EXPECT_TRUE(std::filesystem::is_regular_file(thumbnail)) << thumbnail;

        int standard = -1, fixed = -1;
        frame.GetValue(REP_PROP_STANDARD_MAGNIFICATION, standard);
        frame.GetValue(REP_PROP_FIXED_MAGNIFICATION, fixed);
        EXPECT_EQ(standard, c.snapped ? 1 : 0);
        EXPECT_EQ(fixed, c.fixedTimesArea > 0 && !c.snapped ? 1 : 0);
    }
}

// With "CopyImageOnInsert" a stack is copied into a buffer handed back to
// the caller; a single image is registered from its own buffer.
TEST_F(FrameFill, OnlyAStackIsHandedBackAsACopy) {
    repGetModule().m_options.CopyImageOnInsert = 1;
    for (const bool stack : {true, false}) {
        CZylReportImage& frame = placeFrame(std::make_unique<CZylReportImage>());
        Case c{.name = stack ? "stack" : "single", .stack = stack, .saved = false};
        const WORD buffer = makeBuffer(c);
        frame.GetRecordReader().OpenFrameBuffer(buffer);
        WORD copy = 0;
        EXPECT_EQ(frame.TakeBufferImage(&copy), 0);
        if (!stack) {
            EXPECT_EQ(copy, 0xFFFF);
            continue;
        }
        ASSERT_NE(copy, 0xFFFF);
        buffers.push_back(copy);
        EXPECT_TRUE(bmpIsStack(copy));
        char name[260] = "x";
        imgGetFileName(copy, name, sizeof name);
        EXPECT_STREQ(name, "");
    }
}

// A frame takes a buffer only while the image manager shows its buffers,
// and no buffer when it is empty or of a kind frames cannot show.
TEST_F(FrameFill, RefusalsAndEmptyBuffers) {
    CZylReportImage& frame = placeFrame(std::make_unique<CZylReportImage>());
    const WORD buffer = makeBuffer(Case{.name = "refused"});
    EXPECT_EQ(frame.AcceptsFrameBuffer(buffer), 0) << "this program has no image manager";
    EXPECT_EQ(frame.SetFrameBuffer(buffer), 1001);
    EXPECT_EQ(frame.AcceptsDatabaseImage(), 1);

    const WORD empty = imgAlloc(1, 1, 1);
    buffers.push_back(empty);
    bmpFree(empty);
    EXPECT_EQ(frame.LoadFrameBuffer(empty), 1046);

    const WORD spectrum = imgAlloc(1, 1, 1);
    buffers.push_back(spectrum);
    ASSERT_TRUE(bmpCreate(spectrum, 16, 16, 32, KPX_TYPE_FFT));
    answers = {IDOK};
    EXPECT_EQ(frame.LoadFrameBuffer(spectrum), 1001);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("cannot be placed"), std::string::npos);
    EXPECT_EQ(frame.GetPicture()->GetImage(FALSE), kNone);
}

// An image path from a database link is taken only inside the record's
// documents folder.
TEST(LinkedImageFile, OnlyPathsInsideTheDocumentsFolder) {
    const std::filesystem::path folder = orvtest::tempDir() / "documents";
    std::filesystem::create_directories(folder / "plates");
    std::filesystem::create_directories(orvtest::tempDir() / "elsewhere");
    std::filesystem::create_directory_symlink(orvtest::tempDir() / "elsewhere", folder / "away");
    const std::string base = folder.string();
    const struct {
        const char* path;
        const char* file;  // below the folder; null: refused
    } cases[] = {
        {"plates\\A1.tif", "plates/A1.tif"},
        {"plates/A1.tif", "plates/A1.tif"},
        {"A1.tif", "A1.tif"},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share\\A1.tif", nullptr},
        {"C:\\images\\A1.tif", nullptr},
        {"..\\secret.tif", nullptr},
        {"plates/../../secret.tif", nullptr},
        {"away/A1.tif", nullptr},
    };
    for (const auto& c : cases) {
        std::string file;
        const Raised raised = raisedBy([&] { file = repLinkedImageFile(base, c.path); });
        if (c.file) {
            EXPECT_EQ(raised.error, 0) << c.path;
            EXPECT_EQ(file, base + "/" + c.file) << c.path;
        } else {
            EXPECT_EQ(raised.error, 1025) << c.path;
            EXPECT_EQ(raised.location, 5060284) << c.path;
        }
    }
}

}  // namespace frame_fill_test

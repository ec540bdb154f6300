// The Z scale as a frame holds it: labels, title, unit and legend of a frame
// filled from a 16-bit buffer, colour images without a Z scale, emptying a
// frame, refreshing its texts for other decimals, and frames stored before
// the Y and Z scales existed upgraded when their page is loaded.
#include "image_frame.h"
#include "picture_support.h"
#include "report_fixture.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylutil/messages.h>

#include <cstdlib>

using namespace reptest;

namespace {

constexpr UINT kPropZTitle = 13;

struct Buffer {
    WORD number;
    Buffer(int width, int height, int bytes) : number(imgAlloc(width, height, bytes)) {}
    ~Buffer() { imgFree(number); }
};

// The report option ZScaleDecimals as a test sets it, put back afterwards.
struct ZDecimals {
    int kept = repGetModule().m_options.ZScaleDecimals;
    explicit ZDecimals(int decimals) { repGetModule().m_options.ZScaleDecimals = decimals; }
    ~ZDecimals() { repGetModule().m_options.ZScaleDecimals = kept; }
};

// Not a straight line, so each label shows which entry it came from.
std::vector<double> curvedTable(int count) {
    std::vector<double> table(size_t(count), 0.0);
    for (int i = 0; i < count; ++i) table[size_t(i)] = 0.25 * i + 1e-4 * double(i) * i - 7;
    return table;
}

std::vector<BYTE> rampLut() {
    std::vector<BYTE> lut(768);
    for (int i = 0; i < 256; ++i) {
        lut[size_t(3 * i)] = BYTE(i);
        lut[size_t(3 * i + 1)] = BYTE(255 - i);
        lut[size_t(3 * i + 2)] = BYTE(i / 2);
    }
    return lut;
}

// A 16-bit buffer displayed 1000 to 2000 with a 4096-entry table in nm.
struct SixteenBitImage {
    Buffer buffer{4, 3, 2};
    std::vector<double> table = curvedTable(4096);
    std::vector<BYTE> lut = rampLut();
    SixteenBitImage() {
        EXPECT_TRUE(imgSetGrayScaleTable(buffer.number, table.data(), 4096));
        EXPECT_TRUE(bmpSetDisplayMap(buffer.number, 1000, 2000, 0));
        EXPECT_TRUE(imgSetPropStr(buffer.number, kPropZTitle, "Height"));
        EXPECT_TRUE(imgSetUnitZString(buffer.number, "nm"));
        EXPECT_EQ(bmpWriteLUT(buffer.number, 0, 256, lut.data()), 256);
    }
};

int roleOf(const CODComponent* part) {
    int role = 0;
    return part && part->GetValue(REP_PROP_PART_ROLE, role) ? role : -1;
}

int propertyOf(const CODComponent& c, DWORD id) {
    int value = -1;
    return c.GetValue(id, value) ? value : -1;
}

CString labelText(const CZylReportImage& frame, int index) {
    CString text;
    frame.GetZLabelText(index, text);
    return text;
}

// The page written to the scratch file `name` and read back into `loaded`.
void storeAndLoad(CZylReportModel& model, const std::string& name, CZylReportModel& loaded) {
    const std::string path = scratchPath(name);
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        model.WritePageArchive(ar);
        ar.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    loaded.ReadPageArchive(ar, CZylPageRecord(1), REP_READ_PAGE);
}

// A frame as older versions stored it: without the Y and Z scale parts.
void removeYAndZParts(CZylReportImage* frame) {
    for (CODComponent* part : {static_cast<CODComponent*>(frame->GetYText()), static_cast<CODComponent*>(frame->GetYBar()),
                               static_cast<CODComponent*>(frame->GetZBar()), static_cast<CODComponent*>(frame->GetZText())})
        delete part;
}

}  // namespace

TEST(ImageFrameZScale, SixteenBitBufferLabelsTitleUnitAndLegend) {
    ZDecimals decimals(3);
    SixteenBitImage image;
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1600, 1000);
    frame.TakeZScaleFromBuffer(image.buffer.number);

    EXPECT_EQ(frame.IsZScaleCleared(), 1);
    EXPECT_EQ(frame.GetDisplayLow(), 0);
    EXPECT_EQ(frame.GetDisplayHigh(), 1000);
    CString unit, title;
    frame.GetZUnit(unit);
    frame.GetZTitle(title);
    EXPECT_EQ(unit, "nm");
    EXPECT_EQ(title, "Height");
    ASSERT_EQ(frame.GetZLabelCount(), 9);
    // The labels are the table's values over the displayed range, each with
    // three decimals and the unit.
    for (int k = 0; k < 9; ++k) {
        const std::string text = labelText(frame, k).GetString();
        const double value = image.table[size_t(1000 + 125 * k)];
        EXPECT_NEAR(std::strtod(text.c_str(), nullptr), value, 5e-4) << text;
        EXPECT_EQ(text, ZLabelText(value, 3, "nm")) << k;
        EXPECT_EQ(text.substr(text.size() - 2), "nm") << k;
        EXPECT_EQ(text.size() - text.find('.') - 1 - 2, 3u) << text;
        EXPECT_EQ(roleOf(frame.GetZLabel(k)), REP_ROLE_Z_LABEL);
        EXPECT_EQ(frame.GetZLabel(k)->GetParent(), &frame);
    }
    EXPECT_EQ(labelText(frame, 9), "");
    EXPECT_EQ(labelText(frame, -1), "");
    ASSERT_NE(frame.GetZColorTable(), nullptr);
    EXPECT_EQ(std::vector<BYTE>(frame.GetZColorTable(), frame.GetZColorTable() + 768), image.lut);
    ASSERT_NE(frame.GetZBar()->GetMetafile(), nullptr);

    // Shown, the labels run along the legend.
    frame.SetValue(REP_PROP_SHOW_Z_SCALE, 1);
    frame.GetPicture()->SetDIB(pictest::makePicture(64, 40, 24));
    frame.RecalcLayout(0);
    frame.UpdatePartVisibility();
    EXPECT_TRUE(frame.GetZBar()->IsVisible());
    EXPECT_TRUE(frame.GetZText()->IsVisible());
    EXPECT_TRUE(frame.GetZLabel(0)->IsVisible());
    EXPECT_TRUE(frame.GetZLabel(8)->IsVisible());
    EXPECT_GT(frame.GetZLabel(0)->GetBounds().top, frame.GetZLabel(8)->GetBounds().top);
    // A label of 6 units or less is hidden; the others keep their flag.
    frame.GetZLabel(4)->SetText("");
    CZylReportImage::FitText(frame.GetZLabel(4));
    ASSERT_LE(frame.GetZLabel(4)->GetBounds().Width(), 6);
    frame.UpdatePartVisibility();
    for (int k = 0; k < 9; ++k) EXPECT_EQ(bool(frame.GetZLabel(k)->IsVisible()), k != 4) << k;
}

// Turned by a quarter, the legend is laid across: its frame is 2560 mm wide
// and 8 mm high.
TEST(ImageFrameZScale, LegendFollowsTheTurn) {
    SixteenBitImage image;
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1600, 1000);
    frame.TakeZScaleFromBuffer(image.buffer.number);
    ENHMETAHEADER upright{};
    ASSERT_NE(GetEnhMetaFileHeader(frame.GetZBar()->GetMetafile(), sizeof upright, &upright), 0u);
    EXPECT_EQ(CRect(upright.rclFrame.left, upright.rclFrame.top, upright.rclFrame.right, upright.rclFrame.bottom),
              CRect(0, 0, 800, 256000));
    frame.RotateFrame(900);
    frame.CreateZScaleMetafile();
    ENHMETAHEADER across{};
    ASSERT_NE(GetEnhMetaFileHeader(frame.GetZBar()->GetMetafile(), sizeof across, &across), 0u);
    EXPECT_EQ(CRect(across.rclFrame.left, across.rclFrame.top, across.rclFrame.right, across.rclFrame.bottom),
              CRect(0, 0, 256000, 800));
}

TEST(ImageFrameZScale, ColourImagesHaveNone) {
    Buffer colour(4, 3, 3);
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1600, 1000);
    frame.SetValue(REP_PROP_SHOW_Z_SCALE, 1);
    frame.TakeZScaleFromBuffer(colour.number);
    EXPECT_EQ(propertyOf(frame, REP_PROP_NO_Z_SCALE), 1);
    EXPECT_EQ(propertyOf(frame, REP_PROP_SHOW_Z_SCALE), 0);
    EXPECT_EQ(frame.IsZScaleCleared(), 0);
    EXPECT_EQ(frame.GetZLabelCount(), 0);
    EXPECT_EQ(frame.GetZColorTable(), nullptr);
    EXPECT_EQ(frame.GetZBar()->GetMetafile(), nullptr);
    // Nothing to rebuild without a Z scale.
    frame.RebuildZScale();
    EXPECT_EQ(frame.GetZLabelCount(), 0);
}

TEST(ImageFrameZScale, ALegendWithoutColoursIsRefused) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1600, 1000);
    frame.SetValue(REP_PROP_SHOW_Z_SCALE, 1);
    const Raised raised = raisedBy([&] { frame.CreateZScaleMetafile(); });
    EXPECT_EQ(raised.error, 1001);
    EXPECT_EQ(raised.location, 5060501);
    EXPECT_EQ(propertyOf(frame, REP_PROP_SHOW_Z_SCALE), 0);
}

TEST(ImageFrameZScale, ClearingEmptiesTheFrame) {
    SixteenBitImage image;
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1600, 1000);
    frame.GetPicture()->SetDIB(pictest::makePicture(64, 40, 24));
    frame.TakeZScaleFromBuffer(image.buffer.number);
    const int children = frame.GetChildCount();
    frame.ClearImage(TRUE);
    EXPECT_EQ(frame.IsEmpty(), 1);
    EXPECT_EQ(propertyOf(frame, REP_PROP_NO_Z_SCALE), 0);
    EXPECT_EQ(frame.GetZLabelCount(), 0);
    EXPECT_EQ(frame.GetChildCount(), children - 9);
    EXPECT_EQ(frame.GetZColorTable(), nullptr);
    EXPECT_TRUE(frame.GetGreyTable().empty());
    EXPECT_EQ(frame.GetCalibration().valid, 0);
}

// Labels made with 3 decimals are remade when the option asks for 1; an
// uncalibrated frame is left alone.
TEST(ImageFrameZScale, TextsRefreshedForOtherDecimals) {
    SixteenBitImage image;
    for (const bool calibrated : {false, true}) {
        CZylReportImage frame;
        frame.CreateParts(0, 0, 1600, 1000);
        frame.GetPicture()->SetDIB(pictest::makePicture(64, 40, 24));
        {
            ZDecimals three(3);
            frame.TakeZScaleFromBuffer(image.buffer.number);
        }
        if (calibrated) {
            RepFrameCalibration c;
            c.width = 64;
            c.height = 40;
            c.pixelSizeX = c.pixelSizeY = 0.1;
            frame.SetCalibration(c);
        }
        ZDecimals one(1);
        frame.UpdateScaleDecimals();
        const double first = image.table[1000];
        EXPECT_EQ(labelText(frame, 0).GetString(), ZLabelText(first, calibrated ? 1 : 3, "nm")) << calibrated;
    }
}

// A frame stored before the Y and Z scales existed lacks the Y text, the Y
// and Z bars and the Z title; loading its page adds them, turned with the
// frame, and hides them.
TEST(ImageFrameZScale, OlderFramesUpgradedWhenTheirPageIsLoaded) {
    utlEnableWarnings(FALSE);
    for (const int rotation : {0, 900, 1800, 2700}) {
        CZylReportImage fresh;
        fresh.CreateParts(100, 100, 1100, 900);
        fresh.RotateFrame(rotation);

        CZylReportModel model;
        auto* frame = new CZylReportImage;
        frame->CreateParts(100, 100, 1100, 900);
        frame->RotateFrame(rotation);
        removeYAndZParts(frame);
        frame->SetValue(REP_PROP_SHOW_Z_SCALE, 1);
        model.CODModel::InsertComponent(static_cast<CODComponent*>(frame));
        model.MakeUniqueName(frame, FALSE);
        CZylReportModel loaded;
        storeAndLoad(model, "older-frame-" + std::to_string(rotation) + ".bin", loaded);
        ASSERT_EQ(loaded.GetComponentCount(), 1);
        auto* again = dynamic_cast<CZylReportImage*>(loaded.GetComponent(0));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetChildCount(), 9) << rotation;
        EXPECT_EQ(roleOf(again->GetYText()), REP_ROLE_Y_TEXT);
        EXPECT_EQ(roleOf(again->GetYBar()), REP_ROLE_Y_BAR);
        EXPECT_EQ(roleOf(again->GetZBar()), REP_ROLE_Z_BAR);
        EXPECT_EQ(roleOf(again->GetZText()), REP_ROLE_Z_TEXT);
        // Turned as in a frame made turned.
        EXPECT_EQ(again->GetYText()->GetRotation(), fresh.GetYText()->GetRotation()) << rotation;
        EXPECT_EQ(again->GetZText()->GetRotation(), fresh.GetZText()->GetRotation()) << rotation;
        EXPECT_EQ(propertyOf(*again, REP_PROP_SHOW_Z_SCALE), 0);
        EXPECT_EQ(propertyOf(*again, REP_PROP_SHOW_Y_SCALE), 0);
        // Empty: a Z scale applies once an image is taken.
        EXPECT_EQ(propertyOf(*again, REP_PROP_NO_Z_SCALE), 0);
        // A second upgrade finds every part and adds nothing.
        again->AddMissingScaleParts();
        EXPECT_EQ(again->GetChildCount(), 9);
    }
}

// Z data read from image files: a grey file gives labels and a legend; a
// file that cannot be read shows no Z scale (0x1002c = 1), as a frame
// without an image, instead of claiming one without colours.
TEST(ImageFrameZScale, ReadFromImageFiles) {
    ZDecimals decimals(0);
    Buffer grey(6, 4, 1);
    ASSERT_TRUE(imgSetUnitZString(grey.number, "K"));
    const std::string greyFile = scratchPath("frame-grey.tif");
    ASSERT_TRUE(imgSave(grey.number, greyFile.c_str(), 0));
    const std::string garbage = scratchPath("frame-garbage.tif");
    orvtest::writeFile(garbage, "not an image at all");
    const struct {
        const char* name;
        std::string path;
        int noZScale, labels;
    } cases[] = {
        {"grey file", greyFile, 0, 9},
        {"not an image", garbage, 1, 0},
        {"missing file", scratchPath("frame-missing.tif"), 1, 0},
        {"empty path", "", 1, 0},
    };
    for (const auto& c : cases) {
        CZylReportImage frame;
        frame.CreateParts(0, 0, 1600, 1000);
        frame.SetValue(REP_PROP_SHOW_Z_SCALE, 1);
        frame.ReadZScaleFromFile(c.path.c_str());
        EXPECT_EQ(propertyOf(frame, REP_PROP_NO_Z_SCALE), c.noZScale) << c.name;
        EXPECT_EQ(frame.GetZLabelCount(), c.labels) << c.name;
        EXPECT_EQ(frame.GetZBar()->GetMetafile() != nullptr, c.labels > 0) << c.name;
        if (c.noZScale) EXPECT_EQ(propertyOf(frame, REP_PROP_SHOW_Z_SCALE), 0) << c.name;
    }
}

// A page read back holds its pictures unloaded until they are drawn: a
// frame of a colour image keeps "no Z scale" (0x1002c = 1) through the
// load, and one without any image counts as empty.
TEST(ImageFrameZScale, LoadingAPageKeepsWhatItsFramesStoredAboutTheZScale) {
    utlEnableWarnings(FALSE);
    CZylReportModel model;
    openNewDocument(model, "zscale-pages");
    Buffer colour(30, 20, 3);
    auto* shown = new CZylReportImage;
    shown->CreateParts(100, 100, 1100, 900);
    model.CODModel::InsertComponent(static_cast<CODComponent*>(shown));
    model.MakeUniqueName(shown, FALSE);
    ASSERT_EQ(shown->GetPicture()->SetFrameBuffer(colour.number), 1);
    shown->TakeZScaleFromBuffer(colour.number);
    ASSERT_EQ(propertyOf(*shown, REP_PROP_NO_Z_SCALE), 1);
    auto* empty = new CZylReportImage;
    empty->CreateParts(1200, 100, 2200, 900);
    empty->SetValue(REP_PROP_NO_Z_SCALE, 1);
    model.CODModel::InsertComponent(static_cast<CODComponent*>(empty));
    model.MakeUniqueName(empty, FALSE);

    CZylReportModel loaded;
    storeAndLoad(model, "zscale-page.bin", loaded);
    ASSERT_EQ(loaded.GetComponentCount(), 2);
    auto* shownAgain = dynamic_cast<CZylReportImage*>(loaded.GetComponent(0));
    auto* emptyAgain = dynamic_cast<CZylReportImage*>(loaded.GetComponent(1));
    ASSERT_TRUE(shownAgain && emptyAgain);
    ASSERT_EQ(shownAgain->IsEmpty(), 1);  // not loaded yet
    EXPECT_NE(shownAgain->GetPicture()->GetImage(FALSE), CZylReportImageComponent::kNoImage);
    EXPECT_EQ(propertyOf(*shownAgain, REP_PROP_NO_Z_SCALE), 1);
    EXPECT_EQ(propertyOf(*emptyAgain, REP_PROP_NO_Z_SCALE), 0);
}

// An older frame inside a group: its holder enters the page while the parts
// are added and takes the frame back afterwards.
TEST(ImageFrameZScale, AnOlderFrameInAGroupIsUpgradedInItsGroup) {
    utlEnableWarnings(FALSE);
    CZylReportModel model;
    auto* group = new CZylReportGroupComponent;
    auto* frame = new CZylReportImage;
    frame->CreateParts(100, 100, 1100, 900);
    removeYAndZParts(frame);
    auto* label = new CODTextComponent;
    label->SetRect(CRect(100, 1000, 600, 1100));
    ASSERT_TRUE(group->AppendChild(frame));
    ASSERT_TRUE(group->AppendChild(label));
    model.CODModel::InsertComponent(static_cast<CODComponent*>(group));
    CZylReportModel loaded;
    storeAndLoad(model, "older-grouped-frame.bin", loaded);
    ASSERT_EQ(loaded.GetComponentCount(), 1);
    CODComponent* groupAgain = loaded.GetComponent(0);
    ASSERT_EQ(groupAgain->GetChildCount(), 2);
    auto* again = dynamic_cast<CZylReportImage*>(groupAgain->GetChild(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetParent(), groupAgain);
    EXPECT_EQ(again->GetChildCount(), 9);
    EXPECT_EQ(roleOf(again->GetYText()), REP_ROLE_Y_TEXT);
    EXPECT_EQ(roleOf(again->GetZBar()), REP_ROLE_Z_BAR);
    auto* groupType = dynamic_cast<CZylReportGroupComponent*>(groupAgain);
    ASSERT_NE(groupType, nullptr);
    EXPECT_EQ(groupType->GetMembers(), nullptr);  // taken out of the page again
}

TEST(ImageFrameZScale, NoActiveReportWindowNoRefresh) {
    EXPECT_EQ(repUpdateAllScaleBars(), 0);
}

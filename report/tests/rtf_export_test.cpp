// The RTF export: its units, each component kind's shape record as the
// document holds it, picture options and variables, the conversion flags
// of image files, and the export of a report of two pages, stopped by
// Escape (no file left) or written whole.
#include "diagram_component.h"
#include "image_frame.h"
#include "line_component.h"
#include "picture_support.h"
#include "report_model.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "rtf_export_units.h"
#include "exports_rtf.h"
#include "rtf_exporter.h"
#include "served_document.h"
#include "text_attributes.h"
#include "text_component.h"
#include "zoom_page.h"

#include <win/user.h>
#include <zylutil/messages.h>
#include <zylutil/units.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

using namespace reptest;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and picture data byte for byte, which the checks on offsets and CR
// LF pairs rely on.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The document that the conversion writes on one page of an A4 portrait
// report with print margins of 10 mm.
std::string converted(const std::function<void(CRtfExporter&)>& convert, const CRtfExportSettings& settings = {}) {
    const std::string path = scratchPath("fragment.rtf");
    CRtfExporter exporter(settings);
    exporter.Open(path.c_str());
    // The geometry comes from the report module's current options, so a test that changes the
    // paper or orientation must put it back, or later documents get other pages.
    const CRtfPageGeometry geometry = exporter.BuildPageGeometry();
    exporter.BeginPage(&geometry);
    convert(exporter);
    exporter.EndPage();
    exporter.Finish();
    return fileBytes(path);
}

// One shape property, without a line end. Callers that check neighbouring properties join the
// results with CR LF, which also pins their order.
std::string property(const char* name, int value) {
    return std::string("{\\sp{\\sn ") + name + "}{\\sv " + std::to_string(value) + "}}";
}

bool holds(const std::string& document, const std::string& part) { return document.find(part) != std::string::npos; }

struct RtfExport : ::testing::Test {
    // Declared ahead of the setting, because members are built in this order and the setting is
    // given the page.
    CODModel page;
    ZoomPageSetting setting{page};
};

}  // namespace

TEST(RtfExportUnits, MillimetresAndLogicalUnitsInTwipsAndEmu) {
    struct Case {
        int logical;
        int twips, emu;
    };
    // One logical unit is 0.1 mm; an inch is 1440 twips and 914400 EMU.
    for (const Case& c : {Case{254, 1440, 914400}, Case{10, 57, 36000}, Case{0, 0, 0}, Case{-254, -1440, -914400}}) {
        // Ten units are 1 mm: 56.69 twips, rounded to 57, and exactly 36000 EMU. The negative case
        // mirrors the positive one.
        EXPECT_EQ(rtfLogicalToTwips(c.logical), c.twips) << c.logical;
        EXPECT_EQ(rtfLogicalToEmu(c.logical), c.emu) << c.logical;
    }
    EXPECT_NEAR(rtfMillimetresToTwips(25.4), 1440.0, 0.01);
    EXPECT_NEAR(rtfMillimetresToTwips(1), 56.6929, 0.001) << "not rounded";
    EXPECT_NEAR(rtfLogicalToInches(254), 1.0, 1e-6);
}

TEST_F(RtfExport, PageGeometryFollowsPaperOrientationAndMargins) {
    CZylReportOptions& o = repGetModule().m_options;
    o.PageSize = 9;
    for (UINT orientation : {1u, 2u}) {
        o.PageOrientation = orientation;
        const CRtfPageGeometry g = CRtfExporter().BuildPageGeometry();
        EXPECT_EQ(g.landscape, orientation == 2 ? 1 : 0);
        // The 11906 and 16838 twips are A4's 210 and 297 mm, exchanged for landscape; the 10 mm
        // margins give 567 twips either way.
        EXPECT_EQ(g.width, orientation == 2 ? 16838 : 11906);
        EXPECT_EQ(g.height, orientation == 2 ? 11906 : 16838);
        EXPECT_EQ(g.leftMargin, 567);
        EXPECT_EQ(g.bottomMargin, 567);
    }
    o.PageOrientation = 1;
}

TEST_F(RtfExport, TextsBecomeTextBoxesWithTheirFontStyleAndLines) {
    struct Case {
        int weight;
        const char* style;
    };
    // Weight 700 is written as bold and puts \b before the alignment. \fs counts half points, so
    // 12 points give 24.
    for (const Case& c : {Case{600, "\\ql \\cf1 \\f0 \\fs24 {"}, Case{700, "\\b \\ql \\cf1 \\f0 \\fs24 {"}}) {
        CZylReportTextComponent text;
        text.SetRect(CRect(200, 300, 1200, 800));
        // The bytes C3 A4 are one UTF-8 letter, ä, and come out as the single character 228. The
        // line break becomes \par, and one more \par ends the text.
        text.SetText("a{b}\\c\r\nline two \xC3\xA4");
        repSetTextFace(text, "DejaVu Sans");
        repSetTextAttribute(text, REP_TEXT_POINT_SIZE, 12);
        repSetTextAttribute(text, REP_TEXT_FONT_WEIGHT, c.weight);
        repSetTextAttribute(text, REP_TEXT_FONT_COLOR, int(RGB(10, 20, 30)));
        const std::string rtf = converted([&](CRtfExporter& e) { e.ConvertComponent(&text, nullptr, FALSE); });
        EXPECT_TRUE(holds(rtf, property("shapeType", 202))) << rtf;
        EXPECT_TRUE(holds(rtf, c.style)) << c.weight << rtf;
        EXPECT_TRUE(holds(rtf, "a\\{b\\}\\\\c\\par line two \\u228\\'e4\\par }}")) << rtf;
        EXPECT_TRUE(holds(rtf, "{\\fonttbl{\\f0\\fnil DejaVu Sans;}}")) << rtf;
        EXPECT_TRUE(holds(rtf, "\\red10\\green20\\blue30;")) << rtf;
        // 20 mm, 30 mm on the page (anchored to the page); 100 x 50 mm.
        EXPECT_TRUE(holds(rtf, "\\shpleft1134\\shptop1701\\shpright6803\\shpbottom4536")) << rtf;
        // The bottom edge checked above is the top plus the rounded height, 1701 + 2835 = 4536;
        // the 800 units taken alone would round to 4535.
        EXPECT_TRUE(holds(rtf, "\\shpbxpage\\shpbypage")) << rtf;
    }
}

TEST_F(RtfExport, HatchedRectanglesGetPatternFillsAndTransparentBackgrounds) {
    struct Case {
        int hatch;
        int backMode;
        int patternWidth;  // of the pattern picture: 6 for the diagonal cross, else 10
        int opacity;
    };
    for (const Case& c : {Case{4, TRANSPARENT, 10, 0}, Case{0, OPAQUE, 10, 1}, Case{5, TRANSPARENT, 6, 0}}) {
        CODRectComponent rect(CRect(100, 100, 600, 400));
        auto* fill = new CODFillProperties;
        fill->m_color = RGB(0, 0, 200);
        rect.AddProperty(fill);
        rect.SetValue(REP_TEXT_FILL_STYLE, 2);
        rect.SetValue(REP_TEXT_FILL_HATCH, c.hatch);
        rect.SetValue(REP_TEXT_FILL_BK_MODE, c.backMode);
        rect.SetValue(REP_TEXT_FILL_BK_COLOR, int(RGB(250, 250, 0)));
        const std::string rtf = converted([&](CRtfExporter& e) { e.ConvertComponent(&rect, nullptr, FALSE); });
        EXPECT_TRUE(holds(rtf, property("shapeType", 1))) << rtf;
        // Matched as one run, so the three properties must follow each other in this order. The
        // opacity is 0 for a transparent background and 1 for an opaque one.
        EXPECT_TRUE(holds(rtf, property("fillColor", int(RGB(0, 0, 200))) + "\r\n" + property("fillOpacity", c.opacity) +
                                   "\r\n" + property("fillType", 2)))
            << rtf;
        EXPECT_FALSE(holds(rtf, property("fFilled", 0))) << rtf;
        const size_t png = rtf.find("{\\pict\\pngblip\\bin");
        ASSERT_NE(png, std::string::npos) << rtf;
        // The space ends the \bin control word, and the raw PNG starts right after it. Its width
        // is the big-endian number in bytes 16 to 19, so byte 19 alone holds a width below 256.
        const size_t bytes = rtf.find(' ', png) + 1;
        // The width in the picture's header; its palette: the fill colour,
        // then the background (white where the background is transparent).
        EXPECT_EQ(int(BYTE(rtf[bytes + 19])), c.patternWidth) << c.hatch;
        const size_t palette = rtf.find("PLTE", bytes) + 4;
        // The length is given because the last byte of the opaque colour is zero and would
        // otherwise end the string early.
        const std::string back = c.backMode == TRANSPARENT ? std::string("\xff\xff\xff", 3) : std::string("\xfa\xfa\x00", 3);
        EXPECT_EQ(rtf.substr(palette, 6), std::string("\x00\x00\xc8", 3) + back) << c.hatch;
        EXPECT_TRUE(holds(rtf, property("fLine", 1))) << "the kit draws the rectangle's outline";
    }
}

// The box of a shape has no direction, so the ends have to be ordered from left to right. Drawn
// from x 2000 to 500, the first point is the right end and its head 1 becomes the end head, giving
// 2 and 1.
TEST_F(RtfExport, LinesKeepTheirArrowsWhicheverWayTheyAreDrawn) {
    struct Case {
        CPoint from, to;
        int start, end;  // RTF arrowheads at the shape's left and right ends
        // Set when the left end is the lower one, as from (500,1500) to (2000,500), since y grows
        // downwards. From (2000,1500) to (500,500) the left end is the upper one and nothing is
        // flipped.
        bool flipV;
    };
    // Report style 1 at the first point, 4 at the last: RTF heads 1 and 2.
    for (const Case& c : {Case{{500, 500}, {2000, 500}, 1, 2, false}, Case{{2000, 500}, {500, 500}, 2, 1, false},
                          Case{{500, 1500}, {2000, 500}, 1, 2, true}, Case{{2000, 1500}, {500, 500}, 2, 1, false}}) {
        CZylReportLineComponent line;
        line.Create({c.from, c.to});
        line.SetStartArrow(1);
        line.SetEndArrow(4);
        const std::string rtf = converted([&](CRtfExporter& e) { e.ConvertComponent(&line, nullptr, FALSE); });
        EXPECT_TRUE(holds(rtf, property("shapeType", 20))) << rtf;
        EXPECT_FALSE(holds(rtf, "pVerticies")) << rtf;
        EXPECT_TRUE(holds(rtf, property("lineStartArrowhead", c.start) + "\r\n" + property("lineEndArrowhead", c.end)))
            << c.from.x << " " << rtf;
        EXPECT_EQ(holds(rtf, property("FFlipV", 1)), c.flipV) << rtf;
        // The shape runs through the points, its heads not counted.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(rtf, m, std::regex(R"(\\shpleft(-?\d+)\\shptop(-?\d+)\\shpright(-?\d+)\\shpbottom(-?\d+))")));
        EXPECT_EQ(std::stoi(m[1]), rtfLogicalToTwips(std::min(c.from.x, c.to.x)));
        EXPECT_EQ(std::stoi(m[3]), rtfLogicalToTwips(std::max(c.from.x, c.to.x)));
        EXPECT_EQ(std::stoi(m[2]), rtfLogicalToTwips(std::min(c.from.y, c.to.y)));
        EXPECT_EQ(std::stoi(m[4]), rtfLogicalToTwips(std::max(c.from.y, c.to.y)));
    }
}

TEST_F(RtfExport, PolygonsAndEllipsesBecomeFreeforms) {
    CODPolygonComponent polygon({CPoint(100, 100), CPoint(300, 100), CPoint(200, 300)});
    CODEllipseComponent ellipse(CRect(0, 0, 500, 300));
    const std::string rtf = converted([&](CRtfExporter& e) {
        e.ConvertComponent(&polygon, nullptr, FALSE);
        e.ConvertComponent(&ellipse, nullptr, FALSE);
    });
    // The points are twips from the top left corner of the polygon's bounds: (300,100) is 200
    // units to the right, 1134 twips. The count is 4 for three corners because the first point is
    // repeated to close the outline.
    EXPECT_TRUE(holds(rtf, "{\\sp{\\sn pVerticies}{\\sv 8;4;(0,0);(1134,0);(567,1134);(0,0)}}")) << rtf;
    EXPECT_TRUE(holds(rtf, property("shapeType", 3))) << rtf;
}

TEST_F(RtfExport, FrameCaptionsGrowAndTurnedOnesFlowUpwards) {
    CZylReportImage frame;
    frame.CreateParts(1000, 1000, 5000, 4000);
    frame.SetValue(REP_PROP_SHOW_MAGNIFICATION, 1);
    CODTextComponent* caption = frame.GetMagnificationText();
    ASSERT_NE(caption, nullptr);
    caption->SetVisible(TRUE);
    const CRect flat = caption->GetBounds();
    std::string rtf = converted([&](CRtfExporter& e) { e.ConvertComponent(caption, nullptr, FALSE); });
    std::smatch m;
    ASSERT_TRUE(std::regex_search(rtf, m, std::regex(R"(\\shpleft(-?\d+)\\shptop(-?\d+)\\shpright(-?\d+)\\shpbottom(-?\d+))")));
    // A frame's caption gets 85 twips more along its text than its bounds give, here in width. A
    // plain text component gets none: in the text box test 1000 units stay 5669 twips.
    EXPECT_EQ(std::stoi(m[3]) - std::stoi(m[1]), rtfLogicalToTwips(flat.Width()) + 85);
    EXPECT_EQ(std::stoi(m[4]) - std::stoi(m[2]), rtfLogicalToTwips(flat.Height()));

    // A quarter turn, in tenths of a degree. The text now runs along the height, so the extra 85
    // twips move there and the width stays exact.
    caption->Rotate(900);
    const CRect turned = caption->GetBounds();
    rtf = converted([&](CRtfExporter& e) { e.ConvertComponent(caption, nullptr, FALSE); });
    ASSERT_TRUE(std::regex_search(rtf, m, std::regex(R"(\\shpleft(-?\d+)\\shptop(-?\d+)\\shpright(-?\d+)\\shpbottom(-?\d+))")));
    EXPECT_EQ(std::stoi(m[3]) - std::stoi(m[1]), rtfLogicalToTwips(turned.Width()));
    EXPECT_EQ(std::stoi(m[4]) - std::stoi(m[2]), rtfLogicalToTwips(turned.Height()) + 85);
    EXPECT_TRUE(holds(rtf, property("txflTextFlow", 2))) << rtf;
}

TEST_F(RtfExport, FramesAreGroupsWithTheirPictureAndTheBorderOverIt) {
    CZylReportImage frame;
    frame.CreateParts(1000, 1000, 5000, 4000);
    frame.GetPicture()->SetDIB(pictest::makePicture(64, 48, 24));
    frame.SetValue(REP_PROP_SHOW_OUTLINE, 1);
    const std::string rtf = converted([&](CRtfExporter& e) { e.ConvertComponent(&frame, nullptr, FALSE); });
    EXPECT_TRUE(holds(rtf, "{\\shpgrp{\\*\\shpinst")) << rtf;
    // The border, the picture, and the border once more without its fill.
    const std::regex rectangle(R"(\{\\sp\{\\sn shapeType\}\{\\sv 1\}\})");
    EXPECT_EQ(std::distance(std::sregex_iterator(rtf.begin(), rtf.end(), rectangle), std::sregex_iterator()), 2) << rtf;
    // Shapes written later lie over earlier ones. The last rectangle must come after the picture,
    // and unfilled, or it would hide the picture it frames.
    const size_t picture = rtf.find(property("shapeType", 75)), lastBorder = rtf.rfind(property("shapeType", 1));
    ASSERT_NE(picture, std::string::npos) << rtf;
    EXPECT_LT(picture, lastBorder);
    EXPECT_TRUE(holds(rtf.substr(lastBorder), property("fFilled", 0))) << rtf;
    EXPECT_TRUE(holds(rtf, "{\\*\\docvar {ImagePath1}{}}")) << rtf;
    EXPECT_TRUE(holds(rtf, "{\\*\\docvar {Converting1}{0}}")) << rtf;
    EXPECT_TRUE(holds(rtf, "{\\sp{\\sn WzName}{\\sv ZylImage1}}")) << rtf;
}

TEST_F(RtfExport, PicturesAreWrittenAsDibJpegOrResampled) {
    struct Case {
        CRtfExportSettings settings;
        const char* kind;
        const char* replace;
    };
    CRtfExportSettings jpeg, resampled, plain;
    plain.reducedPictures = FALSE;
    jpeg.useJpeg = TRUE;
    resampled.resample = TRUE;
    resampled.resolution = 25;
    for (const Case& c : {Case{plain, "dibitmap0", "0"}, Case{jpeg, "jpegblip", "1"}, Case{resampled, "dibitmap0", "1"}}) {
        CZylReportImage frame;
        frame.CreateParts(1000, 1000, 5000, 4000);
        frame.GetPicture()->SetDIB(pictest::makePicture(400, 300, 24));
        RepFrameCalibration calibration;
        calibration.width = 400;
        calibration.height = 300;
        calibration.pixelSizeX = calibration.pixelSizeY = 0.1;
        untSet(&calibration.unitX, KPX_UNIT_METRE, -6, 1);
        calibration.unitY = calibration.unitX;
        frame.SetCalibration(calibration);
        frame.RecalcLayout(0);
        const std::string rtf =
            converted([&](CRtfExporter& e) { e.ConvertComponent(frame.GetPicture(), nullptr, FALSE); }, c.settings);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(rtf, m, std::regex(std::string("\\\\") + c.kind + R"(\\bin(\d+) )"))) << c.kind;
        const size_t bytes = std::stoul(m[1]);
        if (c.settings.resample) {
            // A picture of about 16 x 12 cm at 25 pixels an inch: about
            // 160 x 120 pixels, 3 bytes each.
            const CRect b = frame.GetPicture()->GetBounds();
            // An inch is 254 logical units. A width of 1600 units gives 1600 / 254 * 25 = 157.48,
            // so 157 pixels.
            const size_t w = size_t(std::lround(b.Width() / 254.0 * 25)), h = size_t(std::lround(b.Height() / 254.0 * 25));
            // 40 bytes of bitmap header come first; 24-bit pixels need no palette. DIB rows are
            // padded to four bytes, so 157 pixels take 472 bytes rather than 471.
            EXPECT_EQ(bytes, 40 + pictest::rowBytesOf(int(w), 24) * h) << rtf.substr(0, 400);
        } else if (!c.settings.useJpeg) {
            // Of the 400 x 300 source more than 300 x 200 pixels must be left, which is over
            // 180040 bytes. The JPEG case has no bound here, as its size depends on the
            // compression.
            EXPECT_GT(bytes, 40 + pictest::rowBytesOf(300, 24) * 200) << "the shown part, not resampled";
        }
        EXPECT_TRUE(holds(rtf, std::string("{\\*\\docvar {ReplaceImage1}{") + c.replace + "}}")) << rtf;
    }
}

TEST_F(RtfExport, DiagramsAndScaleBarsAreMetafiles) {
    CZylReportDiagramComponent diagram;
    diagram.Create(CRect(100, 100, 1100, 800));
    // CreateEnhMetaFile takes its frame in hundredths of a millimetre, so this drawing is 10 x 7
    // mm while the component is 100 x 70 mm.
    const RECT frame{0, 0, 1000, 700};
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    Rectangle(dc, 10, 10, 200, 150);
    ASSERT_TRUE(diagram.SetMetafile(CloseEnhMetaFile(dc)));
    CODMetafileComponent bar;
    bar.SetRect(CRect(0, 0, 400, 50));
    const std::string rtf = converted([&](CRtfExporter& e) {
        e.ConvertComponent(&diagram, nullptr, FALSE);
        e.ConvertComponent(&bar, nullptr, FALSE);
    });
    // The goal size follows the component and not the metafile's own frame: 1000 units are 5669
    // twips and 700 are 3969.
    EXPECT_TRUE(holds(rtf, "\\picwgoal5669\\pichgoal3969\\emfblip\\bin")) << rtf;
    EXPECT_TRUE(holds(rtf, property("fLine", 0))) << rtf;
    size_t shapes = 0;
    // The brace after \shp keeps groups out of the count, as those start with \shpgrp.
    for (size_t at = rtf.find("{\\shp{"); at != std::string::npos; at = rtf.find("{\\shp{", at + 1)) ++shapes;
    EXPECT_EQ(shapes, 1u) << "a picture without metafile writes nothing";
}

TEST(RtfExportGroups, GroupsHoldTheirChildrenAndThePageModelNone) {
    CZylReportModel page;
    ZoomPageSetting setting{page};
    auto* first = new CODRectComponent(CRect(100, 100, 300, 300));
    auto* second = new CODEllipseComponent(CRect(400, 100, 600, 300));
    page.InsertComponent(first);
    page.InsertComponent(second);
    CODComponentSet members;
    members.Add(first);
    members.Add(second);
    ASSERT_NE(page.GroupComponents(members), nullptr);
    const std::string rtf = converted([&](CRtfExporter& e) { e.ConvertComponent(&page, nullptr, FALSE); });
    // Line ends are CR LF pairs throughout. The counts can be compared because this document holds
    // no picture, whose raw bytes might be either character.
    EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '\n'), std::count(rtf.begin(), rtf.end(), '\r'));
    const size_t group = rtf.find("{\\shpgrp{\\*\\shpinst\\shpleft567\\shptop567");
    ASSERT_NE(group, std::string::npos) << rtf;
    // Children are placed relative to the group's left edge: the first starts on it, and the
    // second is 400 - 100 = 300 units further on, 1701 twips.
    EXPECT_TRUE(holds(rtf.substr(group), property("relLeft", 0))) << rtf;
    EXPECT_TRUE(holds(rtf.substr(group), property("relLeft", 1701))) << rtf;
    // A child inside the group has no \shpleft of its own, so finding one here would mean that a
    // member was also written by itself.
    EXPECT_EQ(rtf.find("{\\shp{\\*\\shpinst\\shpleft"), std::string::npos) << "no shape outside the group";
}

TEST(RtfExportImages, ConversionFlagsOfImageFiles) {
    struct Case {
        const char* file;
        int rotation;
        long flags;
    };
    // The quarter turns set 0x10000, 0x20000 and 0x40000, each together with bit 1. The name need
    // not lead to a file: the missing TIFF still gets the flags of its rotation, and the empty
    // name gets 0.
    for (const Case& c : {Case{"picture.jpg", 0, 0}, Case{"picture.jpg", 1800, 0x20001}, Case{"picture.png", 900, 0x10001},
                          Case{"missing.TIF", 2700, 0x40001}, Case{"", 0, 0}})
        EXPECT_EQ(CRtfExporter::GetConversionFlags(c.file, c.rotation), c.flags) << c.file << " " << c.rotation;
    // A 16-bit TIFF with the private item 9.
    const std::string tiff = scratchPath("sixteen.tif");
    // The script needs numpy and tifffile. The item is packed little-endian as two 16-bit numbers
    // and one 32-bit number, 8 bytes, and stored as a byte array in tag 33560.
    const orvtest::ToolResult r = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import sys, struct\nimport numpy as np\nimport tifffile\n"
                           "items = struct.pack('<HHI', 9, 0, 1)\n"
                           "tifffile.imwrite(sys.argv[1], np.zeros((4, 4), np.uint16), "
                           "extratags=[(33560, 'B', len(items), items, True)])\n",
                           tiff});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // No rotation is given, so all three bits come from what the file itself holds.
    EXPECT_EQ(CRtfExporter::GetConversionFlags(tiff.c_str(), 0), 0x7);
}

// A report of two pages served with a view, as the export finds it.
struct RtfExportReport : ::testing::Test {
    SavedOptions options;
    ServedDocument served;
    std::string folder = (orvtest::tempDir() / "export").string();

    void SetUp() override {
        utlEnableWarnings(FALSE);
        CZylReportModel& model = served.doc.GetModel();
        openNewDocument(model, "report");
        auto* text = new CZylReportTextComponent;
        text->SetRect(CRect(200, 200, 1500, 500));
        text->SetText("First page");
        model.InsertComponent(text);
        // Appending makes the new page the current one, so the same model now takes the second
        // text on page 2; going back to page 1 afterwards sets the page the tests start from.
        ASSERT_EQ(served.doc.AppendPage(FALSE, -2), 0);
        auto* second = new CZylReportTextComponent;
        second->SetRect(CRect(200, 200, 1500, 500));
        second->SetText("Second page");
        model.InsertComponent(second);
        ASSERT_EQ(served.doc.GotoPage(1), 0);
        fs::create_directories(folder);
    }
    void TearDown() override { utlEnableWarnings(TRUE); }
};

TEST_F(RtfExportReport, EscapeStopsTheExportAndLeavesNoFile) {
    const std::string path = folder + "/stopped.rtf";
    // The key counts as held from here until it is released below; left down, it would stop later
    // exports as well.
    winSetKeyDown(VK_ESCAPE, true);
    CRtfExporter exporter;
    const CRtfExporter::Outcome outcome = exporter.Export(path.c_str());
    winSetKeyDown(VK_ESCAPE, false);
    EXPECT_EQ(outcome, CRtfExporter::kCancelled);
    EXPECT_TRUE(fs::is_empty(folder)) << "neither the document nor a part of it";
    EXPECT_EQ(served.doc.GetModel().GetCurrentPage().m_pageNumber, 1);
    winSetKeyDown(VK_ESCAPE, true);
    // The plain function reports a cancelled export as 0, the same value it gives for a failure.
    EXPECT_EQ(repExportRtf(path.c_str(), 1, 0, 0, 75, 75), 0);
    winSetKeyDown(VK_ESCAPE, false);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(RtfExportReport, EveryPageIsOneSectionAndTheDocumentShowsItsPageAgain) {
    // Page 2 is shown at the start, so the export must go back for the first section and show page
    // 2 again at the end.
    ASSERT_EQ(served.doc.GotoPage(2), 0);
    const std::string path = folder + "/whole.rtf";
    CRtfExporter exporter;
    ASSERT_EQ(exporter.Export(path.c_str()), CRtfExporter::kWritten);
    EXPECT_EQ(served.doc.GetModel().GetCurrentPage().m_pageNumber, 2);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "nothing beside it";
    const std::string rtf = fileBytes(path);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u) << rtf.substr(0, 60);
    EXPECT_TRUE(holds(rtf, "{\\*\\docvar {ReportVersion}{1.01.113}}\r\n{\\*\\docvar {RTFExportVersion}{1.00.001}}")) << rtf;
    const size_t first = rtf.find("\\pgwsxn11906\\pghsxn16838"), second = rtf.find("{\\page }\\pgwsxn11906");
    ASSERT_NE(first, std::string::npos) << rtf;
    ASSERT_NE(second, std::string::npos) << rtf;
    const size_t firstText = rtf.find("First page"), secondText = rtf.find("Second page");
    // Each text must lie in its own page's section: the offsets rise from the first geometry
    // through its text to the page break and the second text.
    EXPECT_TRUE(first < firstText && firstText < second && second < secondText) << rtf;
    // One page-step of 3 for each of the two pages and 2 for the end; the
    // report holds no images.
    EXPECT_EQ(exporter.GetProgressTotal(), 8);
    EXPECT_FALSE(exporter.CountsComponents());
    // The position ends one above the total: 1, then 3 for each of the two pages, then 2, against
    // 3 + 3 + 2 = 8.
    EXPECT_EQ(exporter.GetProgressPosition(), 9);
}

TEST_F(RtfExportReport, FailuresReachTheCallerAndLeaveNoFile) {
    const std::string path = folder + "/missing/failed.rtf";
    // The export does not create the missing folder. The later call differs only in a path whose
    // folder exists, and it succeeds.
    EXPECT_EQ(repExportRtf(path.c_str(), 1, 0, 0, 75, 75), 0);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(repExportRtf((folder + "/written.rtf").c_str(), 1, 0, 0, 75, 75), 1);
    EXPECT_TRUE(fs::is_regular_file(folder + "/written.rtf"));
}

TEST_F(RtfExportReport, TheSendPathWritesRtfUnlessTheNameIsAContainers) {
    struct Case {
        const char* name;
        int written;
    };
    // Without a document window there is no report file to pack.
    for (const Case& c : {Case{"send.rtf", 1}, Case{"send.RTF", 1}, Case{"send.zRc", 0}, Case{"send.ztc", 0}}) {
        const std::string path = folder + "/" + c.name;
        // The ending is compared without regard to case: send.RTF is written like send.rtf, and
        // send.zRc is taken for a container's name, for which nothing is written here.
        EXPECT_EQ(rtfExportToFile(nullptr, path.c_str()), c.written) << c.name;
        EXPECT_EQ(fs::is_regular_file(path), c.written == 1) << c.name;
        if (c.written) EXPECT_EQ(fileBytes(path).rfind("{\\rtf1\\ansi", 0), 0u) << c.name;
    }
}

TEST(RtfExportProgress, AReportOfOnePageWithoutImagesCountsItsComponents) {
    SavedOptions options;
    ServedDocument served;
    utlEnableWarnings(FALSE);
    CZylReportModel& model = served.doc.GetModel();
    openNewDocument(model, "single");
    auto* first = new CODRectComponent(CRect(100, 100, 300, 300));
    auto* second = new CODEllipseComponent(CRect(400, 100, 600, 300));
    model.InsertComponent(first);
    model.InsertComponent(second);
    CODComponentSet members;
    members.Add(first);
    members.Add(second);
    ASSERT_NE(model.GroupComponents(members), nullptr);
    const std::string path = scratchPath("single.rtf");
    CRtfExporter exporter;
    ASSERT_EQ(exporter.Export(path.c_str()), CRtfExporter::kWritten);
    utlEnableWarnings(TRUE);
    // With one page and no images the components count as steps. The group is in the total but is
    // no leaf, so it adds nothing to the position: 1 + 2 leaves + 3 + 2 = 8, which equals the
    // total of 5 + 3.
    EXPECT_TRUE(exporter.CountsComponents());
    // 3 for the page and 2 for the end, and the group with its two members.
    EXPECT_EQ(exporter.GetProgressTotal(), 5 + 3);
    // Each leaf counts unless it is marked fixed (the kit's shapes are not).
    EXPECT_EQ(exporter.GetProgressPosition(), 1 + 2 + 3 + 2);
}

// Image frames: their parts and defaults, the layout by rotation and sizing
// mode, and their stored block as Python's struct reads it from the file,
// with damaged and hostile blocks refused by a report error.
#include "canvas_png.h"
#include "image_frame.h"
#include "picture_support.h"
#include "report_fixture.h"
#include "report_property_ids.h"

#include <orvtest/dib_canvas.h>
#include <zylutil/messages.h>
#include <zylutil/units.h>

#include <cstring>

using namespace reptest;

namespace {

// The frame's block follows the group's block (magic, 2, 12) at the end of
// the kit's data; its fields as the block table gives them.
const char* const kFrameReader = R"(
import struct
MAGIC = 0x47110815
def frame_block(b):
    group = struct.pack('<3I', MAGIC, 2, 12)
    at = b.rfind(group)
    pos = at + 12
    magic, schema, size = struct.unpack_from('<3I', b, pos)
    assert magic == MAGIC
    f = {'schema': schema, 'size': size, 'offset': pos}
    (f['width'], f['height'], f['px'], f['py']) = struct.unpack_from('<2H2d', b, pos + 12)
    f['unit_x'] = struct.unpack_from('<3i', b, pos + 32)
    f['unit_y'] = struct.unpack_from('<3i', b, pos + 44)
    (f['recorded'], f['valid'], f['fixed']) = struct.unpack_from('<dId', b, pos + 56)
    (f['z_offset'], f['z_factor'], f['labels'], f['low'], f['high'], n) = struct.unpack_from('<2dI2HI', b, pos + 76)
    f['grey'] = list(struct.unpack_from('<%dd' % n, b, pos + 104))
    rest = size - 104 - 8 * n
    f['colours'] = b[pos + 104 + 8 * n:pos + 104 + 8 * n + rest] if rest else None
    f['end'] = pos + size
    return f
)";

// Runs a script with b as the file's bytes and f as the decoded frame block, and returns what it
// prints. The reader looks for the last group block, so the file may hold other data before the
// frame, as a page does. The fixed fields end at 76 + 16 + 4 + 4 + 4 = 104, where the grey table
// starts; what remains after it is the colour table. The path goes into a raw Python string to
// keep its backslashes.
std::string framePython(const std::string& path, const std::string& script) {
    return runPython(std::string(kFrameReader) + "b = open(r'" + path + "', 'rb').read()\nf = frame_block(b)\n" + script);
}

KPXUNIT micrometre() {
    KPXUNIT unit{};
    // Metre with the exponent -6. The block tests read the same unit back as (1, -6, 1).
    untSet(&unit, KPX_UNIT_METRE, -6, 1);
    return unit;
}

// 1000 x 800 pixels of 0.1 um: 0.1 mm x 0.08 mm.
RepFrameCalibration calibration(double recorded, double fixed) {
    // Both magnifications are left to the caller because the sizing modes choose between them;
    // tests that do not use the fixed one pass 0.
    RepFrameCalibration c;
    c.width = 1000;
    c.height = 800;
    c.pixelSizeX = c.pixelSizeY = 0.1;
    c.unitX = c.unitY = micrometre();
    c.recordedMagnification = recorded;
    c.fixedMagnification = fixed;
    return c;
}

// Loads a stored frame; the report error it raises, if any.
Raised loadFrame(const std::string& path, CZylReportImage& frame) {
    // Report errors come back as a value, so a test can compare error and location. Other
    // exceptions are not turned into a value here, which is why the test with changed blocks
    // catches CException itself.
    return raisedBy([&] { loadObject(frame, path); });
}

int roleOf(const CODComponent* part) {
    int role = 0;
    // A missing part and a part without the role property both give -1, which is none of the roles
    // used here, so a comparison fails without a crash on null.
    return part && part->GetValue(REP_PROP_PART_ROLE, role) ? role : -1;
}

std::string bytesOfMetafile(HENHMETAFILE metafile) {
    // The first call, without a buffer, only asks for the size; the second one fills the string.
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    std::string bytes(size, '\0');
    GetEnhMetaFileBits(metafile, size, reinterpret_cast<LPBYTE>(bytes.data()));
    return bytes;
}

std::string resourceBytes(UINT id) {
    const HINSTANCE module = repGetModule().GetResourceHandle();
    HRSRC resource = FindResource(module, MAKEINTRESOURCE(id), "METAFILE");
    // An unknown id gives an empty string, which the caller has to tell apart from a real picture
    // before comparing. The locked bytes belong to the module, so they are copied and nothing is
    // freed.
    if (!resource) return {};
    const void* bytes = LockResource(LoadResource(module, resource));
    return std::string(static_cast<const char*>(bytes), SizeofResource(module, resource));
}

}  // namespace

TEST(ImageFrame, ANewFrameHasItsNinePartsByRoleAndShowsNoMarks) {
    CZylReportImage frame;
    ASSERT_EQ(frame.CreateParts(0, 0, 1000, 800), 1);
    // Each getter is paired with the role its part has to carry. The role is what a loaded frame
    // finds its parts by, so these numbers are part of the stored form.
    const std::pair<CODComponent*, int> parts[] = {
        {frame.GetFrameRect(), 3}, {frame.GetPicture(), 4}, {frame.GetMagnificationText(), 5},
        {frame.GetXText(), 6},     {frame.GetXBar(), 7},    {frame.GetYBar(), 8},
        {frame.GetYText(), 9},     {frame.GetZBar(), 10},   {frame.GetZText(), 11}};
    for (const auto& [part, role] : parts) {
        ASSERT_NE(part, nullptr) << role;
        EXPECT_EQ(roleOf(part), role);
        EXPECT_EQ(part->GetParent(), &frame) << role;
        int flag = -1;
        EXPECT_TRUE(part->GetValue(REP_PROP_PART_FLAG, flag) && flag == 0) << role;
    }
    // The nine parts are all the children there are; Z labels are added later by SetZLabels.
    EXPECT_EQ(frame.GetChildCount(), 9);
    // Each of these properties must exist and hold its value right after CreateParts. The mirror
    // factors start at 1, not 0, since they are factors and 1 means unmirrored.
    struct Expected {
        DWORD id;
        int value;
    } defaults[] = {{REP_PROP_FIXED_MAGNIFICATION_RECORDED, 0}, {REP_PROP_FIT_TO_FRAME, 1},
                    {REP_PROP_STANDARD_MAGNIFICATION, 0},       {REP_PROP_FIXED_MAGNIFICATION, 0},
                    {REP_PROP_SHOW_MAGNIFICATION, 0},           {REP_PROP_SHOW_X_SCALE, 0},
                    {REP_PROP_SHOW_OUTLINE, 0},                 {REP_PROP_FIXED, 0},
                    {REP_PROP_FRAME_ROTATION, 0},               {REP_PROP_FRAME_MIRROR_X, 1},
                    {REP_PROP_FRAME_MIRROR_Y, 1},               {REP_PROP_NO_Z_SCALE, 0},
                    {REP_PROP_SCALE_BAR_STYLE, repGetDefaultScaleBarStyle()}};
    for (const Expected& e : defaults) {
        int value = -4711;
        // The start value matches none of the defaults, so a property that is not written cannot
        // pass as 0.
        EXPECT_TRUE(frame.GetValue(e.id, value)) << std::hex << e.id;
        EXPECT_EQ(value, e.value) << std::hex << e.id;
    }
    int absent = 0;
    // The Y and Z scale switches are not stored at all in a new frame, which a reader must
    // distinguish from a stored 0 such as that of the X scale.
    EXPECT_FALSE(frame.GetValue(REP_PROP_SHOW_Y_SCALE, absent));
    EXPECT_FALSE(frame.GetValue(REP_PROP_SHOW_Z_SCALE, absent));
    // Without marks shown the picture takes the whole frame, and no mark is
    // visible.
    EXPECT_EQ(frame.GetPicture()->GetBounds(), CRect(0, 0, 1000, 800));
    for (CODComponent* mark : {static_cast<CODComponent*>(frame.GetXBar()), static_cast<CODComponent*>(frame.GetYBar()),
                               static_cast<CODComponent*>(frame.GetXText()), static_cast<CODComponent*>(frame.GetYText()),
                               static_cast<CODComponent*>(frame.GetMagnificationText())})
        EXPECT_FALSE(mark->IsVisible()) << roleOf(mark);
    // The texts start as patterns with # in place of the numbers; real values come with
    // UpdatePartTexts.
    EXPECT_EQ(frame.GetMagnificationText()->GetText(), CString("#:#"));
    EXPECT_EQ(frame.GetXText()->GetText(), CString("# mm"));
    EXPECT_EQ(frame.IsEmpty(), 1);
}

// With styles 0 and 1 a quarter turn exchanges the pictures of the two bars. Style 2 has four
// pictures and uses another pair for each turn, for instance 157 and 158 upright but 159 and 157
// at 900. Style 7 gives the same pictures as style 0.
TEST(ImageFrame, BarPicturesFollowTheStyleAndTheRotation) {
    struct Case {
        int style, rotation;
        UINT x, y;
    } cases[] = {{0, 0, 134, 133},    {0, 900, 133, 134},  {1, 0, 154, 155},    {1, 900, 155, 154},
                 {2, 0, 157, 158},    {2, 1800, 156, 159}, {2, 2700, 158, 156}, {2, 900, 159, 157},
                 {7, 1800, 134, 133}, {7, 2700, 133, 134}};
    for (const Case& c : cases) {
        CZylReportImage frame;
        frame.CreateParts(0, 0, 1000, 800);
        frame.SetValue(REP_PROP_SCALE_BAR_STYLE, c.style);
        frame.AddRotation(c.rotation, TRUE);
        // Style and rotation are set first because the layout is what puts the matching pictures
        // into the bars.
        ASSERT_NE(frame.RecalcLayout(1), 0);
        const std::string x = resourceBytes(c.x), y = resourceBytes(c.y);
        // resourceBytes returns an empty string for an unknown id, and this check keeps a missing
        // resource from being compared with an empty bar.
        ASSERT_FALSE(x.empty());
        EXPECT_EQ(bytesOfMetafile(frame.GetXBar()->GetMetafile()), x) << c.style << " " << c.rotation;
        EXPECT_EQ(bytesOfMetafile(frame.GetYBar()->GetMetafile()), y) << c.style << " " << c.rotation;
    }
}

TEST(ImageFrame, RotationKeepsTheSignOfTheSumAndNormalises) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 500, 500);
    // TRUE also writes the rotation to the property, while FALSE further down changes the frame's
    // own value alone.
    frame.AddRotation(-900, TRUE);
    int stored = 0;
    EXPECT_TRUE(frame.GetValue(REP_PROP_FRAME_ROTATION, stored));
    EXPECT_EQ(stored, -900);
    // The stored sum keeps its sign, -900, and GetRotation brings it into one full turn: -900 +
    // 3600 = 2700.
    EXPECT_EQ(frame.GetRotation(), 2700);
    frame.AddRotation(4500, FALSE);
    // -900 + 4500 = 3600 is a full turn and becomes 0. The property still reads -900 afterwards,
    // since FALSE was passed, so the two can differ.
    EXPECT_EQ(frame.GetStoredRotation(), 0);
    EXPECT_TRUE(frame.GetValue(REP_PROP_FRAME_ROTATION, stored));
    EXPECT_EQ(stored, -900);
}

TEST(ImageFrame, MirroringTwiceRestoresTheFactorAndThePicture) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 600, 400);
    // An empty frame ignores mirroring.
    frame.ApplyMirror(-1, 1);
    EXPECT_EQ(frame.GetMirrorX(), 1);
    HGLOBAL picture = pictest::makePicture(7, 5, 24);
    // The bytes are copied before the block goes to the component, whose mirroring may change or
    // replace it.
    const std::string first = pictest::bytesOf(picture);
    frame.GetPicture()->SetDIB(picture);
    frame.ApplyMirror(-1, 1);
    EXPECT_EQ(frame.GetMirrorX(), -1);
    int stored = 0;
    EXPECT_TRUE(frame.GetValue(REP_PROP_FRAME_MIRROR_X, stored) && stored == -1);
    HGLOBAL now = nullptr;
    // Fetched anew after each mirroring, as the picture may be held in another block by then.
    frame.GetPicture()->GetDIB(&now);
    EXPECT_NE(pictest::bytesOf(now), first);
    frame.ApplyMirror(-1, 1);
    EXPECT_EQ(frame.GetMirrorX(), 1);
    frame.GetPicture()->GetDIB(&now);
    // The comparison covers header and pixels, so mirroring twice must not leave a trace in
    // either.
    EXPECT_EQ(pictest::bytesOf(now), first);
}

// Bars and texts by rotation: the X parts on the caption side, the Y parts
// on the Y side, each bar a third of the picture long, inset 2 mm from the
// picture's end and 1 mm away from it.
TEST(ImageFrame, LayoutByRotation) {
    const int m = CZylReportImage::Millimetres(1);
    // One millimetre is 10 logical units. The distances below are multiples of m, and the checks
    // on the bars rest on this value.
    ASSERT_EQ(m, 10);
    for (int rotation : {0, 900, 1800, 2700}) {
        CZylReportImage frame;
        frame.CreateParts(0, 0, 1200, 1000);
        frame.AddRotation(rotation, TRUE);
        frame.SetValue(REP_PROP_SHOW_X_SCALE, 1);
        frame.SetValue(REP_PROP_SHOW_Y_SCALE, 1);
        frame.SetValue(REP_PROP_SHOW_MAGNIFICATION, 1);
        // Marks hidden by the first layout are shown again by the frame's
        // visibility update before the next one.
        for (int i = 0; i < frame.GetChildCount(); ++i) frame.GetChild(i)->SetVisible(TRUE);
        frame.RecalcLayout(0);
        const CRect p = frame.GetPicture()->GetBounds();
        const CRect x = frame.GetXBar()->GetBounds(), y = frame.GetYBar()->GetBounds();
        const CRect xText = frame.GetXText()->GetBounds(), yText = frame.GetYText()->GetBounds();
        const CRect area(0, 0, 1200, 1000);
        const int w3 = int(std::lround(p.Width() / 3.0)), h3 = int(std::lround(p.Height() / 3.0));
        CRect wantX, wantY;
        // With each quarter turn the caption side moves clockwise from the bottom to the left, the
        // top and the right. The Y side starts on the right and goes on to the bottom, the left
        // and the top, so it is always the neighbour of the caption side.
        switch (rotation) {
            case 0:
                wantX = CRect(p.right - 2 * m - w3, p.bottom + m, p.right - 2 * m, p.bottom + 2 * m);
                wantY = CRect(p.right + m, p.bottom - 2 * m - h3, p.right + 2 * m, p.bottom - 2 * m);
                EXPECT_EQ(xText.top, x.bottom + m);
                EXPECT_EQ(yText.left, y.right + m);
                EXPECT_LT(p.bottom, area.bottom);
                EXPECT_LT(p.right, area.right);
                break;
            case 900:
                // At a quarter turn the X bar stands upright beside the picture, so its length is
                // a third of the picture's height. The Y bar now lies beneath it and takes a third
                // of the width.
                wantX = CRect(p.left - 2 * m, p.bottom - 2 * m - h3, p.left - m, p.bottom - 2 * m);
                wantY = CRect(p.left + 2 * m, p.bottom + m, p.left + 2 * m + w3, p.bottom + 2 * m);
                EXPECT_EQ(xText.right, x.left - m);
                EXPECT_EQ(yText.top, y.bottom + m);
                EXPECT_GT(p.left, area.left);
                break;
            case 1800:
                wantX = CRect(p.left + 2 * m, p.top - 2 * m, p.left + 2 * m + w3, p.top - m);
                wantY = CRect(p.left - 2 * m, p.top + 2 * m, p.left - m, p.top + 2 * m + h3);
                EXPECT_EQ(xText.bottom, x.top - m);
                EXPECT_EQ(yText.right, y.left - m);
                EXPECT_GT(p.top, area.top);
                break;
            default:
                wantX = CRect(p.right + m, p.top + 2 * m, p.right + 2 * m, p.top + 2 * m + h3);
                wantY = CRect(p.right - 2 * m - w3, p.top - 2 * m, p.right - 2 * m, p.top - m);
                EXPECT_EQ(xText.left, x.right + m);
                EXPECT_EQ(yText.bottom, y.top - m);
                EXPECT_LT(p.right, area.right);
                break;
        }
        // The caption side gives up the larger of the magnification and X
        // text reservations, the Y side the Y text's.
        const int r1 = std::max(frame.GetMagnificationText()->GetRect().Height() + 2 * m,
                                frame.GetXText()->GetRect().Height() + 4 * m);
        const int r2 = frame.GetYText()->GetRect().Height() + 4 * m;
        // One area per quarter turn, found by the rotation divided by 900, so 2700 takes the last
        // one. In each of them the caption side loses r1 and the Y side r2, in the order described
        // at the switch.
        const CRect wantArea[] = {CRect(0, 0, 1200 - r2, 1000 - r1), CRect(r1, 0, 1200, 1000 - r2),
                                  CRect(r2, r1, 1200, 1000), CRect(0, r2, 1200 - r1, 1000)};
        EXPECT_EQ(p, wantArea[rotation / 900]) << rotation;
        EXPECT_EQ(x, wantX) << rotation;
        EXPECT_EQ(y, wantY) << rotation;
        for (CODComponent* shown : {static_cast<CODComponent*>(frame.GetXBar()), static_cast<CODComponent*>(frame.GetYBar()),
                                    static_cast<CODComponent*>(frame.GetXText()),
                                    static_cast<CODComponent*>(frame.GetYText()),
                                    static_cast<CODComponent*>(frame.GetMagnificationText())})
            EXPECT_TRUE(shown->IsVisible()) << rotation << " role " << roleOf(shown);
        // The bars stay inside the frame (the texts turn with the frame only
        // when the kit turns it).
        for (const CRect& mark : {x, y}) {
            CRect inside;
            inside.IntersectRect(&mark, &area);
            EXPECT_EQ(inside, mark) << rotation;
        }
    }
}

TEST(ImageFrame, FittingModes) {
    // A frame of 1000 x 1000 without marks: the image area is the frame.
    // 1000 x 800 pixels of 0.1 um at 500 : 1 are 50 x 40 mm.
    struct Case {
        const char* name;
        DWORD mode;
        double recorded, fixed;
        bool calibrated;
        CRect bounds;
        int pictureWidth, pictureHeight;
    } cases[] = {
        {"fit", REP_PROP_FIT_TO_FRAME, 500, 0, true, CRect(0, 0, 1000, 1000), 1000, 1000},
        {"uncalibrated recorded", REP_PROP_FIXED_MAGNIFICATION_RECORDED, 500, 0, false, CRect(0, 0, 1000, 1000), 1000,
         1000},
        {"recorded", REP_PROP_FIXED_MAGNIFICATION_RECORDED, 500, 0, true, CRect(250, 300, 750, 700), 500, 400},
        {"fixed", REP_PROP_FIXED_MAGNIFICATION, 500, 1000, true, CRect(0, 100, 1000, 900), 1000, 800},
        // Twice the area: cropped to it, nothing shrunk.
        {"fixed cropped", REP_PROP_FIXED_MAGNIFICATION, 500, 2000, true, CRect(0, 0, 1000, 1000), 2000, 1600},
    };
    for (const Case& c : cases) {
        CZylReportImage frame;
        frame.CreateParts(0, 0, 1000, 1000);
        // Without a calibration there is no physical size to enlarge, and the recorded mode then
        // fills the frame as the fit mode does.
        if (c.calibrated) frame.SetCalibration(calibration(c.recorded, c.fixed));
        // Fitting is on by default and has to be switched off before another mode can be tested;
        // in the fit case the next line switches it on again.
        frame.SetValue(REP_PROP_FIT_TO_FRAME, 0);
        frame.SetValue(c.mode, 1);
        double magnification = -1;
        frame.FitImage(&magnification);
        CZylReportImageComponent& picture = *frame.GetPicture();
        // One unit is 0.1 mm, so 50 x 40 mm are 500 x 400 units, centred by (1000 - 500) / 2 = 250
        // and (1000 - 400) / 2 = 300. At 1000 : 1 the picture is 1000 x 800 with 100 free above
        // and below. At 2000 : 1 the bounds stop at the area and the excess goes into the virtual
        // size.
        EXPECT_EQ(picture.GetBounds(), c.bounds) << c.name;
        EXPECT_EQ(picture.GetPictureWidth(), c.pictureWidth) << c.name;
        EXPECT_EQ(picture.GetPictureHeight(), c.pictureHeight) << c.name;
        EXPECT_EQ(picture.GetPanX(), 0) << c.name;
        EXPECT_EQ(picture.GetPanY(), 0) << c.name;
        // An uncalibrated frame has no magnification to report and the caller's -1 comes back. The
        // fit case takes the returned value as its own expectation, so the fitted number is left
        // open there.
        const double shown = !c.calibrated                                   ? -1
                             : c.mode == REP_PROP_FIXED_MAGNIFICATION          ? c.fixed
                             : c.mode == REP_PROP_FIXED_MAGNIFICATION_RECORDED ? c.recorded
                                                                               : magnification;
        EXPECT_EQ(magnification, shown) << c.name;
    }
}

TEST(ImageFrame, CroppedPanStaysWithinTheExcess) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1000, 1000);
    frame.SetCalibration(calibration(500, 2000));
    frame.SetValue(REP_PROP_FIT_TO_FRAME, 0);
    frame.SetValue(REP_PROP_FIXED_MAGNIFICATION, 1);
    // This first fit gives the picture its virtual size of 2000 x 1600. The pan set below needs
    // that room, as without it the component would limit the offset to 0. A caller that does not
    // want the magnification passes null.
    frame.FitImage(nullptr);
    CZylReportImageComponent& picture = *frame.GetPicture();
    picture.SetPanOffset(900, -500);
    frame.FitImage(nullptr);
    EXPECT_EQ(picture.GetBounds(), CRect(0, 0, 1000, 1000));
    EXPECT_LE(picture.GetPanX(), 1000);
    EXPECT_GE(picture.GetPanY(), -600);
    // The excess is 2000 - 1000 = 1000 across and 1600 - 1000 = 600 down, so 900 and -500 are
    // within the limits and a second fit must leave them alone rather than centre the picture
    // again.
    EXPECT_EQ(picture.GetPanX(), 900);
    EXPECT_EQ(picture.GetPanY(), -500);
}

TEST(ImageFrame, OverlappingZLabelsAreHiddenByHalvingButNeverTheEnds) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1000, 1000);
    frame.SetZLabels(7);
    for (int i = 0; i < 7; ++i) {
        frame.GetZLabel(i)->SetText("1000");
        // The labels are 40 high but only 10 apart. Label 3, halfway between the ends, covers 130
        // to 170 and cuts into label 0 at 100 to 140, and the others between the ends have even
        // less room.
        CZylReportImage::SetPartBounds(frame.GetZLabel(i), CRect(1100, 100 + 10 * i, 1160, 140 + 10 * i));
    }
    frame.HideOverlappingLabels(0, 6);
    // The two ends cover 100 to 140 and 160 to 200 and stay visible as the limits of the scale.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(frame.GetZLabel(i)->IsVisible(), i == 0 || i == 6) << i;

    CZylReportImage apart;
    apart.CreateParts(0, 0, 1000, 1000);
    apart.SetZLabels(7);
    for (int i = 0; i < 7; ++i) {
        apart.GetZLabel(i)->SetText("1");
        // Here the labels are 100 apart and 40 high, so 60 units lie between neighbours and
        // nothing needs hiding.
        CZylReportImage::SetPartBounds(apart.GetZLabel(i), CRect(1100, 100 * i, 1160, 100 * i + 40));
    }
    apart.HideOverlappingLabels(0, 6);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(apart.GetZLabel(i)->IsVisible()) << i;
}

// Every kind of stored value gets one that differs from a new frame's default, so a field that is
// lost or read from the wrong place shows up after loading.
TEST(ImageFrame, StoredAndReloadedPartsAreFoundByRole) {
    CZylReportImage frame;
    frame.CreateParts(100, 200, 1100, 1000);
    frame.SetCalibration(calibration(12.9, 40));
    frame.SetZLabels(3);
    frame.SetGreyTable({1000, 1500, 2000});
    frame.AddRotation(900, TRUE);
    // The colour table is stored when this property is present with the value 0 and the grey table
    // has entries. Without that the colours set below would not come back.
    frame.SetValue(REP_PROP_NO_Z_SCALE, 0);
    // 256 entries of three bytes. Dividing by 3 gives the bytes of an entry the same value, rising
    // from 0 to 255, so a shifted table would not compare equal.
    std::vector<BYTE> colours(768);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = BYTE(i / 3);
    frame.SetZColours(colours);
    const std::string path = scratchPath("frame-roles.bin");
    storeObject(frame, path);

    CZylReportImage again;
    const Raised r = loadFrame(path, again);
    // After a failed load the part getters have nothing to offer, so the test ends here instead of
    // using them.
    ASSERT_EQ(r.error, 0) << r.text;
    EXPECT_EQ(roleOf(again.GetFrameRect()), 3);
    EXPECT_EQ(roleOf(again.GetPicture()), 4);
    EXPECT_EQ(roleOf(again.GetMagnificationText()), 5);
    EXPECT_EQ(roleOf(again.GetXText()), 6);
    EXPECT_EQ(roleOf(again.GetXBar()), 7);
    EXPECT_EQ(roleOf(again.GetYBar()), 8);
    EXPECT_EQ(roleOf(again.GetYText()), 9);
    EXPECT_EQ(roleOf(again.GetZBar()), 10);
    EXPECT_EQ(roleOf(again.GetZText()), 11);
    ASSERT_EQ(again.GetZLabelCount(), 3);
    // The labels share the role 12; it is their count and order that tell them apart, not the
    // role.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(roleOf(again.GetZLabel(i)), 12);
    EXPECT_EQ(again.GetFrameRect()->GetBounds(), frame.GetFrameRect()->GetBounds());
    EXPECT_EQ(again.GetStoredRotation(), 900);
    // The frame's rotation has to arrive in the picture component too, which keeps a rotation of
    // its own for pictures that are set later.
    EXPECT_EQ(again.GetPicture()->GetPictureRotation(), 900);
    EXPECT_EQ(again.GetCalibration().recordedMagnification, 12.9);
    EXPECT_EQ(again.GetCalibration().fixedMagnification, 40);
    EXPECT_EQ(again.GetCalibration().valid, 1);
    EXPECT_EQ(again.GetCalibration().unitX.exponent, -6);
    EXPECT_EQ(again.GetGreyTable(), (std::vector<double>{1000, 1500, 2000}));
    EXPECT_EQ(again.GetZColours(), colours);
}

// The size is 104 for the fixed fields, 8 for each grey value and 768 for the colours. Three grey
// values with colours make 104 + 24 + 768 = 896. The colour table is there when the grey table has
// entries and the Z scale property is present with 0; if no colours were set, it is filled with
// zeros.
TEST(ImageFrame, BlockSizesAsPythonReadsThem) {
    struct Case {
        const char* name;
        int noZScale;  // -1: property absent
        std::vector<double> grey;
        bool colours;
        int size;
    } cases[] = {
        {"no table, no Z scale", 1, {}, true, 104},
        {"three entries with a colour table of zeros", 0, {1, 2, 3}, false, 104 + 24 + 768},
        {"three entries with colours", 0, {1, 2, 3}, true, 104 + 24 + 768},
        {"absent property", -1, {5, 6}, true, 104 + 16},
    };
    for (const Case& c : cases) {
        CZylReportImage frame;
        frame.CreateParts(0, 0, 800, 600);
        frame.SetCalibration(calibration(500, 0));
        frame.SetGreyTable(c.grey);
        // CreateParts has already stored the property as 0, so the absent case has to remove it.
        // The two differ in the file: with 0 the colours are written, without the property they
        // are not.
        if (c.noZScale >= 0) frame.SetValue(REP_PROP_NO_Z_SCALE, c.noZScale);
        else frame.GetProperties().RemoveProperty(REP_PROP_NO_Z_SCALE);
        if (c.colours) frame.SetZColours(std::vector<BYTE>(768, 0x7F));
        const std::string path = scratchPath(std::string("frame-size-") + std::to_string(c.size) + c.name[0] + ".bin");
        storeObject(frame, path);
        // Room beyond the fixed fields and the grey values means a colour table. Its largest byte
        // is then 127, the 0x7F set above, or 0 if no colours were given.
        std::string expectColours = c.size > 104 + 8 * int(c.grey.size()) ? (c.colours ? "127" : "0") : "None";
        // Comparing the block's end with the file's length shows that the stated size is exactly
        // what was written, with nothing after it.
        EXPECT_EQ(framePython(path, "print(f['schema'], f['size'], f['end'] == len(b), f['width'], f['height'], "
                                    "f['px'], f['unit_x'], f['recorded'], f['valid'], f['grey'], "
                                    "None if f['colours'] is None else (len(f['colours']), max(f['colours'])))"),
                  "3 " + std::to_string(c.size) + " True 1000 800 0.1 (1, -6, 1) 500.0 1 " +
                      [&] {
                          std::string list = "[";
                          // Python prints a float with its decimal, so the whole numbers of the
                          // table get ".0" to match its output.
                          for (size_t i = 0; i < c.grey.size(); ++i)
                              list += (i ? ", " : "") + std::to_string(int(c.grey[i])) + ".0";
                          return list + "]";
                      }() +
                      " " + (expectColours == "None" ? "None" : "(768, " + expectColours + ")") + "\n")
            << c.name;
    }
}

// Frames whose block was changed by Python: older and newer blocks load,
// damaged and hostile ones raise report error 1001 without reading or
// allocating beyond the block.
TEST(ImageFrame, OlderNewerAndHostileBlocks) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 800, 600);
    frame.SetCalibration(calibration(500, 0));
    frame.SetGreyTable({1, 2});
    // With the Z scale switched off no colours are stored, so the block is 104 + 2 * 8 = 120
    // bytes. The changed sizes and counts below are chosen around this number.
    frame.SetValue(REP_PROP_NO_Z_SCALE, 1);
    const std::string base = scratchPath("frame-base.bin");
    storeObject(frame, base);
    // Offsets count from the block's start: the size is at 8, the label count at 92 and the grey
    // count at 100. A grey count of 3 needs 104 + 24 = 128 of the 120 bytes and is refused. Schema
    // 2 ends at byte 76, before labels and grey values. A label count of 2 fits the block but
    // finds no such children, which is why its location is that of missing parts.
    struct Case {
        const char* name;
        const char* change;  // Python: the new bytes from b and f
        int error;
        long location;
    } cases[] = {
        {"as stored", "b", 0, 0},
        {"newer, longer", "b[:o+8] + struct.pack('<I', f['size'] + 16) + b[o+12:f['end']] + bytes(16) + b[f['end']:]", 0,
         0},
        {"schema 2 of 76 bytes", "b[:o+4] + struct.pack('<2I', 2, 76) + b[o+12:o+76] + b[f['end']:]", 0, 0},
        {"without a block", "b[:o] + b[o+12:o+76] + b[f['end']:]", 0, 0},
        {"shorter than its fields", "b[:o+8] + struct.pack('<I', 100) + b[o+12:]", 1001, 5060102},
        {"larger than the stream", "b[:o+8] + struct.pack('<I', 1 << 30) + b[o+12:]", 1001, 5060102},
        {"grey count beyond the block", "b[:o+100] + struct.pack('<I', 0xFFFFFFFF) + b[o+104:]", 1001, 5060102},
        {"grey count one too many", "b[:o+100] + struct.pack('<I', 3) + b[o+104:]", 1001, 5060102},
        {"label count huge", "b[:o+92] + struct.pack('<I', 0x7FFFFFFF) + b[o+96:]", 1001, 5060102},
        {"label count without labels", "b[:o+92] + struct.pack('<I', 2) + b[o+96:]", 1001, 5060101},
    };
    for (const Case& c : cases) {
        const std::string path = scratchPath(std::string("frame-hostile-") + c.name + ".bin");
        // Python reads the stored frame, applies the change and writes the result under the case's
        // own name, so the base file stays as it was for the next case.
        framePython(base, std::string("o = f['offset']\nopen(r'") + path + "', 'wb').write(" + c.change + ")");
        CZylReportImage loaded;
        Raised r;
        try {
            r = loadFrame(path, loaded);
        } catch (CException* e) {
            // An exception that is not a report error becomes -1. No case expects that, so it
            // appears as a failed comparison under the case's name and the remaining cases still
            // run. MFC exceptions caught by pointer are released with Delete.
            e->Delete();
            r.error = -1;
        }
        EXPECT_EQ(r.error, c.error) << c.name;
        // The recorded magnification lies at byte 56, within the first 76, so the shortest
        // accepted form must deliver it as well.
        if (c.error) EXPECT_EQ(r.location, c.location) << c.name;
        else EXPECT_EQ(loaded.GetCalibration().recordedMagnification, 500) << c.name;
    }
}

TEST(ImageFrame, MissingPartsAndExtraChildren) {
    struct Case {
        const char* name;
        int removeRole;  // 0: none
        int extraRole;   // a further text child with this role; 0: none
        int error;
    } cases[] = {
        {"complete", 0, 0, 0},
        {"without the picture", 4, 0, 1001},
        {"without the X text", 6, 0, 1001},
        {"without the magnification text", 5, 0, 1001},
        {"without the Y text (older frame)", 9, 0, 0},
        {"a third label for two", 0, 12, 0},
    };
    for (const Case& c : cases) {
        CZylReportImage frame;
        frame.CreateParts(0, 0, 800, 600);
        // The number of labels goes into the block, and the last case checks that loading keeps to
        // this number and does not count the children.
        frame.SetZLabels(2);
        // A part whose role is not one of a frame's is not found as a part.
        for (int i = 0; i < frame.GetChildCount(); ++i)
            if (c.removeRole && roleOf(frame.GetChild(i)) == c.removeRole)
                frame.GetChild(i)->SetValue(REP_PROP_PART_ROLE, 99);
        if (c.extraRole) {
            // The child is created with new and passed to the frame, which owns it from
            // AppendChild on.
            auto* extra = new CODTextComponent;
            extra->SetValue(REP_PROP_PART_ROLE, c.extraRole);
            frame.AppendChild(extra);
        }
        const std::string path = scratchPath(std::string("frame-parts-") + c.name + ".bin");
        storeObject(frame, path);
        CZylReportImage loaded;
        const Raised r = loadFrame(path, loaded);
        EXPECT_EQ(r.error, c.error) << c.name;
        // A required part that is missing gives one common error and location, whichever part it
        // is. A frame without the Y text still loads, and a surplus label is not counted.
        if (c.error) EXPECT_EQ(r.location, 5060101) << c.name;
        else EXPECT_EQ(loaded.GetZLabelCount(), 2) << c.name;
    }
}

TEST(ImageFrame, TheLaterOfTwoPicturesIsTheImagePart) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 800, 600);
    auto* second = new CZylReportImageComponent;
    second->Create(0, 0, 50, 50);
    // The second picture claims the role that the frame's own picture already has, so the file
    // holds two candidates for it.
    second->SetValue(REP_PROP_PART_ROLE, 4);
    frame.AppendChild(second);
    const std::string path = scratchPath("frame-two-pictures.bin");
    storeObject(frame, path);
    CZylReportImage loaded;
    ASSERT_EQ(loadFrame(path, loaded).error, 0);
    // The appended child comes last in the frame, and the getter has to return that one and not
    // the picture made by CreateParts.
    EXPECT_EQ(loaded.GetPicture(), loaded.GetChild(loaded.GetChildCount() - 1));
}

TEST(ImageFrame, AFrameWhoseMembersAreEnteredRefusesToBeStored) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 800, 600);
    // Entering the picture as a member puts the frame into the state in which storing must be
    // refused.
    frame.AddMember(frame.GetPicture());
    const Raised r = raisedBy([&] { storeObject(frame, scratchPath("frame-entered.bin")); });
    EXPECT_EQ(r.error, 1001);
    EXPECT_EQ(r.location, 5060103);
    // Takes the picture out of the member list again before the frame and its parts are destroyed.
    frame.ClearMembers();
}

// A page holding a frame, as the page model stores and reads it; the file
// is also a seed of the page fuzz target (with its leading 0 byte).
TEST(ImageFrame, APageHoldingAFrameStoresAndLoadsAgainByteIdentical) {
    // Warnings are switched off for the page's storing and loading and switched on again at the
    // end, as the setting outlives this test.
    utlEnableWarnings(FALSE);
    CZylReportModel model;
    // Allocated with new because the model takes the frame over on insertion. The pointer is still
    // used for the comparisons below and is valid as long as the model is.
    auto* frame = new CZylReportImage;
    frame->CreateParts(100, 100, 1100, 900);
    frame->SetCalibration(calibration(500, 0));
    frame->SetValue(REP_PROP_SHOW_X_SCALE, 1);
    frame->SetZLabels(2);
    frame->SetGreyTable({0, 255});
    // The qualified call runs the base class version even if the report model has its own.
    model.CODModel::InsertComponent(static_cast<CODComponent*>(frame));
    model.MakeUniqueName(frame, FALSE);
    const auto store = [](CZylReportModel& page, const std::string& path) {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        page.WritePageArchive(ar);
        // Closing the archive writes out what it still buffers, which has to happen while the file
        // is open.
        ar.Close();
    };
    const std::string path = scratchPath("page-frame.bin");
    store(model, path);

    CZylReportModel loaded;
    {
        // The inner block closes archive and file before the tests read and compare the same file
        // again.
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        // FALSE is the result of a page that was read without trouble.
        EXPECT_FALSE(loaded.ReadPageArchive(ar, CZylPageRecord(1), REP_READ_PAGE));
    }
    ASSERT_EQ(loaded.GetComponentCount(), 1);
    auto* again = dynamic_cast<CZylReportImage*>(loaded.GetComponent(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetName(), frame->GetName());
    EXPECT_EQ(again->GetZLabelCount(), 2);
    EXPECT_EQ(again->GetPicture()->GetBounds(), frame->GetPicture()->GetBounds());
    // The size is 104 + 2 * 8 + 768 = 888: the Z scale property still has its 0 from CreateParts
    // and there are grey values, so a colour table is stored although none was set.
    EXPECT_EQ(framePython(path, "print(f['size'], f['grey'], f['labels'])"), "888 [0.0, 255.0] 2\n");
    store(loaded, scratchPath("page-frame-again.bin"));
    // Loading and storing again must give the same file, which also covers values that the checks
    // above do not ask for.
    EXPECT_EQ(runPython("print(open(r'" + path + "', 'rb').read() == open(r'" + scratchPath("page-frame-again.bin") +
                        "', 'rb').read())"),
              "True\n");
    utlEnableWarnings(TRUE);
}

// A frame drawn at one pixel per logical unit: the picture inside its area,
// the bars in black beside it, the hidden marks nowhere.
TEST(ImageFrame, DrawnFrameShowsPictureAndBars) {
    CZylReportImage frame;
    frame.CreateParts(20, 20, 620, 420);
    frame.GetPicture()->SetDIB(pictest::makePicture(64, 40, 24));
    frame.SetValue(REP_PROP_SHOW_X_SCALE, 1);
    frame.SetValue(REP_PROP_SHOW_Y_SCALE, 1);
    // Hidden marks take no part in the layout, so they are made visible before it; the layout then
    // hides those that are not switched on.
    for (int i = 0; i < frame.GetChildCount(); ++i) frame.GetChild(i)->SetVisible(TRUE);
    frame.RecalcLayout(0);
    // The canvas is 40 pixels larger than the frame's right and bottom edges, which leaves a
    // margin where stray drawing would show.
    orvtest::DibCanvas canvas(660, 460);
    frame.Draw(canvas.dc);
    EXPECT_TRUE(saveCanvasPng(canvas, "frame.png"));
    const CRect picture = frame.GetPicture()->GetBounds();
    // More than half of the area must be covered. The test does not ask for every pixel, as the
    // generated picture may contain light ones.
    EXPECT_GT(canvas.inked(picture), picture.Width() * picture.Height() / 2);
    for (CODComponent* bar : {static_cast<CODComponent*>(frame.GetXBar()), static_cast<CODComponent*>(frame.GetYBar())}) {
        const CPoint centre = bar->GetBounds().CenterPoint();
        EXPECT_EQ(canvas.at(centre.x, centre.y), RGB(0, 0, 0)) << roleOf(bar);
    }
    // Nothing beyond the frame rectangle.
    EXPECT_EQ(canvas.inked(CRect(621, 0, 660, 460)), 0);
    EXPECT_EQ(canvas.inked(CRect(0, 421, 660, 460)), 0);
}

TEST(ImageFrame, TurningTheFrameTurnsItsPartsAndStoresTheRotation) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1200, 1000);
    frame.RotateFrame(900);
    EXPECT_EQ(frame.GetStoredRotation(), 900);
    int stored = 0;
    EXPECT_TRUE(frame.GetValue(REP_PROP_FRAME_ROTATION, stored) && stored == 900);
    // The turn is about the centre (600, 500). The sides change places, so 500 lie to the left and
    // right of it and 600 above and below: 100 to 1100 across and -100 to 1100 down.
    EXPECT_EQ(frame.GetFrameRect()->GetBounds(), CRect(100, -100, 1100, 1100));
}

// 1000 pixels of 0.1 um shown 50 mm wide: 500 : 1, the bar texts in a
// length of the series; snapping picks the series value below the fitted
// magnification and sizes the picture for it.
TEST(ImageFrame, CalibratedTextsAndSnapping) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 2000, 2000);
    frame.SetCalibration(calibration(500, 0));
    frame.SetValue(REP_PROP_FIT_TO_FRAME, 0);
    frame.SetValue(REP_PROP_FIXED_MAGNIFICATION_RECORDED, 1);
    frame.SetValue(REP_PROP_SHOW_X_SCALE, 1);
    frame.SetValue(REP_PROP_SHOW_MAGNIFICATION, 1);
    double magnification = 0;
    frame.FitImage(&magnification);
    EXPECT_EQ(magnification, 500);
    // 1000 pixels of 0.1 um are 0.1 mm. Enlarged 500 times they are 50 mm, which is 500 units.
    EXPECT_EQ(frame.GetPicture()->GetBounds().Width(), 500);
    frame.LayoutParts(1);
    frame.UpdatePartTexts(magnification);
    EXPECT_EQ(frame.GetMagnificationText()->GetText(), CString("500 : 1"));
    const std::string xText = frame.GetXText()->GetText().GetString();
    // The two bytes are the micro sign in UTF-8, so the bar's length must be given in micrometres
    // and not in the millimetres of the initial text.
    EXPECT_NE(xText.find("\xC2\xB5m"), std::string::npos) << xText;

    // One sizing mode is switched off before the next is switched on; fitting to the frame is
    // already off from above.
    frame.SetValue(REP_PROP_FIXED_MAGNIFICATION_RECORDED, 0);
    frame.SetValue(REP_PROP_STANDARD_MAGNIFICATION, 1);
    frame.FitImage(&magnification);
    // The fitted picture would be about 2000 / 0.1 mm wide at most; the
    // snapped magnification lies on the 1-2-5 series.
    const double mantissa = magnification / std::pow(10.0, std::floor(std::log10(magnification)));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
        << magnification;
    // The picture is 0.1 mm wide at 1 : 1 and a millimetre has 10 units, so a magnification of
    // 1000 would make it 1000 units wide.
    EXPECT_EQ(frame.GetPicture()->GetBounds().Width(), int(std::lround(0.1 * magnification * 10)));
}

// The Z parts of an upright frame beyond the Y parts: title, bar and labels
// from the last (at the bar's top) to the first (at its bottom), each 1 mm
// right of the bar and centred on its position.
TEST(ImageFrame, ZScaleLabelsRunAlongTheBar) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1600, 1000);
    frame.GetPicture()->SetDIB(pictest::makePicture(64, 40, 24));
    frame.SetZLabels(3);
    const char* const values[] = {"1000", "1500", "2000"};
    // Title and labels get their texts before the layout, which reserves space by their measured
    // size.
    for (int i = 0; i < 3; ++i) frame.GetZLabel(i)->SetText(values[i]);
    frame.GetZText()->SetText("Height");
    frame.SetValue(REP_PROP_SHOW_Z_SCALE, 1);
    for (int i = 0; i < frame.GetChildCount(); ++i) frame.GetChild(i)->SetVisible(TRUE);
    frame.RecalcLayout(0);
    const int d1 = CZylReportImage::Millimetres(1);
    const CRect picture = frame.GetPicture()->GetBounds();
    const CRect title = frame.GetZText()->GetBounds(), bar = frame.GetZBar()->GetBounds();
    // The Y scale is not switched on, so the title follows the picture directly, with 1 mm between
    // them.
    EXPECT_EQ(title.left, picture.right + d1);
    EXPECT_EQ(bar.left, title.right + d1);
    EXPECT_EQ(bar.Width(), CZylReportImage::Millimetres(8));
    EXPECT_TRUE(frame.GetZBar()->IsVisible());
    const CRect first = frame.GetZLabel(0)->GetBounds(), last = frame.GetZLabel(2)->GetBounds();
    // Half of the label's height stands above the bar's top, which puts its middle on the bar's
    // end. The same holds for the first label at the bottom, so values rise from bottom to top.
    EXPECT_EQ(last.top, bar.top - last.Height() / 2);
    EXPECT_EQ(first.top, bar.bottom - first.Height() / 2);
    // With three labels the one in between belongs exactly halfway along the bar.
    EXPECT_EQ(frame.GetZLabel(1)->GetBounds().CenterPoint().y, bar.CenterPoint().y);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame.GetZLabel(i)->GetBounds().left, bar.right + d1) << i;
        EXPECT_TRUE(frame.GetZLabel(i)->IsVisible()) << i;
    }
    // The picture leaves room for the title, 10 mm and the widest label.
    EXPECT_LE(picture.right, 1600 - title.Height() - CZylReportImage::Millimetres(10));
}

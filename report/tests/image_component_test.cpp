// The picture of an image frame on its own: its shape, the picture
// rectangle with pan and virtual size and their limits, rotation and
// mirroring of new pictures, turning with the kit, fitting, drawing into a
// memory DC (checked on the pixels and written as PNG), the stored form,
// cut parts and crop percentages.
#include "canvas_png.h"
#include "image_component.h"
#include "picture_blocks.h"
#include "picture_support.h"
#include "report_errors.h"
#include "report_fixture.h"
#include "report_property_ids.h"

#include <orvtest/dib_canvas.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace reptest;

// Named: the tests are compiled together with others.
namespace image_component_test {

// Pure red and pure blue differ just in their first and last byte, so a picture whose colour bytes
// are swapped shows the other constant and the exact pixel comparisons below notice it.
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// A picture component whose bounds are the rectangle.
std::unique_ptr<CZylReportImageComponent> pictureAt(const CRect& bounds) {
    auto component = std::make_unique<CZylReportImageComponent>();
    component->Create(0, 0, bounds.Width(), bounds.Height());
    // Create takes just the size here and leaves the new shape at the origin, so the position has
    // to come from this move. Without it the rectangle 100, 200, 400, 400 would end up as 0, 0,
    // 300, 200.
    component->MoveTo(bounds.TopLeft());
    return component;
}

// A 24-bit picture whose shown pixel (x, y) has the colour.
HGLOBAL paintedPicture(int width, int height, COLORREF (*colour)(int, int)) {
    HGLOBAL block = pictest::makePicture(width, height, 24);
    // The pixels start right behind the 40 byte header, as a 24-bit picture has no colour table in
    // between. The pointer is valid until GlobalUnlock.
    BYTE* pixels = static_cast<BYTE*>(GlobalLock(block)) + 40;
    const size_t rowBytes = pictest::rowBytesOf(width, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The rows lie bottom-up, so the top row shown is the last one in memory. In a 4 x 3
            // picture with rows of 12 bytes, shown pixel (1, 0) is at 2 * 12 + 3 = byte 27 of the
            // pixels.
            BYTE* p = pixels + size_t(height - 1 - y) * rowBytes + 3 * size_t(x);
            // A 24-bit pixel is stored as blue, green, red, the reverse of the order in which RGB
            // takes its arguments.
            p[0] = GetBValue(colour(x, y));
            p[1] = GetGValue(colour(x, y));
            p[2] = GetRValue(colour(x, y));
        }
    GlobalUnlock(block);
    // The caller gets an unlocked block. The tests hand it on to SetDIB and then leave it to the
    // component, or free it themselves when it served as a comparison.
    return block;
}

// Reads an integer property and fails the test if it is absent. The odd start value is then
// returned, so the caller's own comparison fails too instead of passing by chance on 0.
int property(const CODComponent& component, DWORD id) {
    int value = -12345;
    EXPECT_TRUE(component.GetValue(id, value)) << std::hex << id;
    return value;
}

std::string rectOf(const RECT& r) { return pictest::rectText(r); }

TEST(ImageComponent, CreateBuildsTheShapeAndItsProperties) {
    CZylReportImageComponent component;
    // The arguments are two corners, and the size is their difference: 310 - 10 = 300 wide and 220
    // - 20 = 200 high. Pan starts at 0 and the virtual size starts as the size of the bounds.
    EXPECT_NE(component.Create(10, 20, 310, 220), 0);
    EXPECT_EQ(component.GetPointCount(), 4);
    EXPECT_EQ(component.GetBounds(), CRect(0, 0, 300, 200)) << "a new shape stands at the origin";
    EXPECT_EQ(property(component, REP_PROP_PAN_X), 0);
    EXPECT_EQ(property(component, REP_PROP_PAN_Y), 0);
    EXPECT_EQ(property(component, REP_PROP_VIRTUAL_WIDTH), 300);
    EXPECT_EQ(property(component, REP_PROP_VIRTUAL_HEIGHT), 200);
    EXPECT_EQ(property(component, 44), 1);
    EXPECT_EQ(component.GetImage(FALSE), CZylReportImageComponent::kNoImage);
    EXPECT_EQ(component.GetLoadedMode(), -1);

    // Again: centred on the old shape; -1 stands for 100.
    component.Create(0, 0, 100, -1);
    // The old centre is (150, 100). The new shape is 100 x 100, so it reaches 50 to each side of
    // it: 100 to 200 across and 50 to 150 down.
    EXPECT_EQ(component.GetBounds(), CRect(100, 50, 200, 150));
    // A larger shape stays centred as well.
    component.Create(0, 0, 300, 300);
    // The centre is still (150, 100), now with 150 to each side, which takes the top to -50.
    // Negative coordinates are accepted as they are.
    EXPECT_EQ(component.GetBounds(), CRect(0, -50, 300, 250));
}

TEST(ImageComponent, PictureRectangleFollowsPanAndVirtualSize) {
    auto component = pictureAt(CRect(100, 200, 400, 400));
    RECT p{};
    component->GetSourceRect(&p, FALSE);
    EXPECT_EQ(rectOf(p), "100 200 400 400") << "a new picture is the bounds";
    component->SetPictureSize(400, 300, FALSE);
    component->SetPanOffset(50, -40);
    component->GetSourceRect(&p, TRUE);
    // The x pan is measured from the left edge and the y pan from the bottom edge. Left is 100 -
    // 50 = 50 and right 50 + 400 = 450; bottom is 400 + 40 = 440 and top 440 - 300 = 140.
    EXPECT_EQ(rectOf(p), "50 140 450 440");
    EXPECT_EQ(property(*component, REP_PROP_PAN_X), 50);
    EXPECT_EQ(property(*component, REP_PROP_PAN_Y), -40);
    EXPECT_EQ(property(*component, REP_PROP_VIRTUAL_WIDTH), 400);
    EXPECT_EQ(property(*component, REP_PROP_VIRTUAL_HEIGHT), 300);

    // A virtual size smaller than the bounds on one side: covering widens
    // it to the bounds there and stores the new size.
    component->SetPanOffset(0, 0);
    component->SetPictureSize(250, 300, FALSE);
    component->GetSourceRect(&p, TRUE);
    // The width of 250 is raised to the 300 of the bounds, while the height of 300 already covers
    // the 200. With no pan the left and bottom edges coincide with the bounds, so the extra 100
    // stands out at the top.
    EXPECT_EQ(rectOf(p), "100 100 400 400");
    // The query with TRUE changed the component: the stored width is now 300, not the 250 that was
    // set. Code that only wants to look has to reckon with this.
    EXPECT_EQ(component->GetPictureWidth(), 300);
    EXPECT_EQ(component->GetPictureHeight(), 300);
}

struct PanCase {
    const char* name;
    int pictureWidth, pictureHeight;
    int x, y;
    bool position;  // SetPanPosition rather than SetPanOffset
    int panX, panY;
};

// The limits follow from the excess of the picture over the bounds. For 400 x 300 in 300 x 200 it
// is 100 each way, so x stays within 0 to 100 and y within -100 to 0. A picture without excess in
// a direction has no pan there.
TEST(ImageComponent, PanIsKeptInsideThePicture) {
    // Bounds 300 x 200 throughout.
    const PanCase cases[] = {
        {"a picture as wide as the bounds", 300, 200, 50, 10, false, 0, 0},
        {"inside", 400, 300, 60, -70, false, 60, -70},
        {"beyond the right and the bottom", 400, 300, 150, -150, false, 100, -100},
        {"negative x, positive y", 400, 300, -20, 30, false, 0, 0},
        {"beyond the whole picture", 400, 300, 500, -400, false, 100, -100},
        {"position inside", 400, 300, 60, -70, true, 60, -70},
        {"position beyond", 400, 300, 999, -999, true, 100, -100},
        {"position before", 400, 300, -5, 5, true, 0, 0},
    };
    // A fresh component for each case keeps one case's pan from influencing the next. The picture
    // size must be set first, because the limits applied by both setters depend on it.
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto component = pictureAt(CRect(0, 0, 300, 200));
        component->SetPictureSize(c.pictureWidth, c.pictureHeight, FALSE);
        if (c.position)
            component->SetPanPosition(c.x, c.y);
        else
            component->SetPanOffset(c.x, c.y);
        EXPECT_EQ(component->GetPanX(), c.panX);
        EXPECT_EQ(component->GetPanY(), c.panY);
        // The limited value has to reach the property as well as the member, since a reader of the
        // properties would otherwise see the value that was asked for.
        EXPECT_EQ(property(*component, REP_PROP_PAN_X), c.panX);
        EXPECT_EQ(property(*component, REP_PROP_PAN_Y), c.panY);
    }
}

// With TRUE as the last argument the pan is scaled by the new size over the old one, each
// direction by its own ratio. Here 50 * 800 / 400 gives 100 and -40 * 600 / 300 gives -80.
TEST(ImageComponent, VirtualSizeScalesThePan) {
    auto component = pictureAt(CRect(0, 0, 300, 200));
    component->SetPictureSize(400, 300, FALSE);
    component->SetPanOffset(50, -40);
    // Twice the size: the offsets follow (rounded half away from zero).
    component->SetPictureSize(800, 600, TRUE);
    EXPECT_EQ(component->GetPanX(), 100);
    EXPECT_EQ(component->GetPanY(), -80);
    component->SetPictureSize(801, 601, TRUE);
    EXPECT_EQ(component->GetPanX(), 100);  // 100.125
    EXPECT_EQ(component->GetPanY(), -80);  // -80.13
    // A size within the bounds: the bounds' size, no pan.
    component->SetPictureSize(100, 100, TRUE);
    // Both requested sides are below the bounds, so each is raised to them, 300 and 200. Nothing
    // is left over to pan in, which forces the offsets to 0 whatever the scaling gave.
    EXPECT_EQ(component->GetPictureWidth(), 300);
    EXPECT_EQ(component->GetPictureHeight(), 200);
    EXPECT_EQ(component->GetPanX(), 0);
    EXPECT_EQ(component->GetPanY(), 0);
}

struct AngleCase {
    const char* name;
    CODTransform transform;
    int angle;
};

// Angles are in tenths of a degree. A quarter turn changes its sign between kit and picture, which
// makes 2700 of the kit 900 of the picture. A negative x scale is reported as 1800 like a half
// turn, so the angle alone cannot tell the two apart, and an angle between quarter turns counts as
// 0.
TEST(ImageComponent, TransformationAngles) {
    const AngleCase cases[] = {
        {"none", CODTransform(), 0},
        // The kit turns counter-clockwise, pictures clockwise.
        {"a quarter turn of the kit", CODTransform::Rotation(900, 0, 0), -900},
        {"three quarters", CODTransform::Rotation(2700, 0, 0), 900},
        {"a half turn", CODTransform::Rotation(1800, 0, 0), 1800},
        {"angle 0 with a negative x scale", CODTransform::Scaling(-1, 1, 0, 0), 1800},
        {"an angle between quarter turns", CODTransform::Rotation(450, 0, 0), 0},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CZylReportImageComponent::TransformAngle(c.transform), c.angle);
    }
}

TEST(ImageComponent, TurningFollowsTheKit) {
    // 400 x 300 picture, pan 50 and -40, bounds 300 x 200 and after the
    // kit's turn 200 x 300.
    auto component = pictureAt(CRect(0, 0, 300, 200));
    // One red column on the left makes the direction of the turn visible: clockwise it becomes the
    // top row, counter-clockwise it would become the bottom row.
    component->SetDIB(paintedPicture(4, 3, [](int x, int) { return x == 0 ? kRed : kBlue; }));
    component->SetPictureSize(400, 300, FALSE);
    component->SetPanOffset(50, -40);
    component->Rotate(2700);  // clockwise on the page
    EXPECT_EQ(component->GetBounds().Width(), 200);
    EXPECT_EQ(component->GetBounds().Height(), 300);
    // Rotate has turned the bounds so far. This step carries the turn over to the pixels, the pan
    // and the virtual size, and the expectations below hold after it.
    component->ApplyRotation();
    EXPECT_EQ(component->GetPictureRotation(), 900);
    // Before the turn 50 is cut on the left, 400 - 50 - 300 = 50 on the right and 40 at the
    // bottom. Clockwise the bottom becomes the left side and the right side becomes the bottom,
    // which gives 40 and, as y counts down from 0, -50.
    EXPECT_EQ(component->GetPanX(), 40) << "what was cut at the bottom is now cut on the left";
    EXPECT_EQ(component->GetPanY(), -50) << "what was cut on the right is now cut at the bottom";
    EXPECT_EQ(component->GetPictureWidth(), 300);
    EXPECT_EQ(component->GetPictureHeight(), 400);
    HGLOBAL picture = nullptr;
    component->GetDIB(&picture);
    const BITMAPINFOHEADER header = pictest::headerOf(picture);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 4);
    // Turned clockwise: the red left column is now the top row.
    HGLOBAL unturned = paintedPicture(4, 3, [](int x, int) { return x == 0 ? kRed : kBlue; });
    HGLOBAL expected = repRotateDIB(unturned, 900);
    // The first 40 bytes are the header, so this compares the pixel bytes alone; the dimensions
    // were checked above.
    EXPECT_EQ(pictest::bytesOf(picture).substr(40), pictest::bytesOf(expected).substr(40));
    GlobalFree(unturned);
    GlobalFree(expected);
}

TEST(ImageComponent, NewPicturesAreTurnedAndMirrored) {
    auto component = pictureAt(CRect(0, 0, 100, 100));
    // Rotation and mirroring are set before SetDIB because they are applied to a picture as it
    // comes in.
    component->SetPictureRotation(900);
    component->SetMirror(-1, 1);
    HGLOBAL source = pictest::makePicture(5, 3, 24, 11);
    // The comparison copies are made before SetDIB, which may replace the block it is given. The
    // order matters too: first the turn, then the mirroring, as a quarter turn and a mirroring do
    // not give the same picture when exchanged.
    HGLOBAL turned = repRotateDIB(source, 900);
    HGLOBAL expected = repMirrorDIB(turned, TRUE);
    component->SetDIB(source);
    EXPECT_TRUE(component->IsThumbnailPending());
    HGLOBAL shown = nullptr;
    component->GetDIB(&shown);
    EXPECT_EQ(pictest::bytesOf(shown), pictest::bytesOf(expected));
    // Mirrored top to bottom as well, without a turn.
    component->SetPictureRotation(0);
    component->SetMirror(1, -1);
    HGLOBAL again = pictest::makePicture(5, 3, 24, 11);
    HGLOBAL flipped = repMirrorDIB(again, FALSE);
    component->SetDIB(again);
    // The handle has to be fetched again after each SetDIB, since the earlier one belonged to the
    // previous picture.
    component->GetDIB(&shown);
    EXPECT_EQ(pictest::bytesOf(shown), pictest::bytesOf(flipped));
    // These are the blocks the test made for itself. The two given to SetDIB and the handles lent
    // by GetDIB are left to the component.
    for (HGLOBAL block : {turned, expected, flipped}) GlobalFree(block);
    component->Clear();
    component->GetDIB(&shown);
    EXPECT_EQ(shown, nullptr);
}

TEST(ImageComponent, KitMirrorMirrorsThePicture) {
    auto component = pictureAt(CRect(0, 0, 100, 100));
    HGLOBAL source = pictest::makePicture(6, 4, 8, 3);
    HGLOBAL expected = repMirrorDIB(source, TRUE);
    component->SetDIB(source);
    // A factor of -1 about the centre (50, 50) leaves the bounds where they are, so the pixels are
    // what shows the mirroring. No further call is needed for it to reach the picture.
    component->Scale(-1.0f, 1.0f, 50, 50);
    HGLOBAL shown = nullptr;
    component->GetDIB(&shown);
    EXPECT_EQ(pictest::bytesOf(shown), pictest::bytesOf(expected));
    GlobalFree(expected);
}

TEST(ImageComponent, FitIntoRectKeepsThePicturesAspect) {
    auto component = pictureAt(CRect(0, 0, 50, 50));
    component->SetDIB(pictest::makePicture(100, 50, 24));
    RECT fitted{};
    component->FitIntoRect(&fitted, 0, 0, 255, 191, TRUE);
    // The picture is 2 : 1, so the width of 255 limits it and the height comes to about 127. The
    // 64 rows left of 191 are shared above and below: top 32, bottom 32 + 127 = 159.
    EXPECT_EQ(rectOf(fitted), "0 32 255 159");
    EXPECT_EQ(component->GetBounds(), CRect(0, 0, 50, 50)) << "a query moves nothing";
    component->FitIntoRect(&fitted, 0, 0, 255, 191, FALSE);
    EXPECT_EQ(component->GetBounds(), CRect(0, 32, 255, 159));

    // Without a picture the rectangle itself, at least 1 each way.
    auto empty = pictureAt(CRect(0, 0, 50, 50));
    empty->FitIntoRect(&fitted, 10, 20, 10, 90, TRUE);
    EXPECT_EQ(rectOf(fitted), "10 20 11 90");
    // With no picture the rectangle is taken over as the new bounds even though TRUE is passed,
    // unlike the query above. The empty width from 10 to 10 becomes 1.
    EXPECT_EQ(empty->GetBounds(), CRect(10, 20, 11, 90));
}

TEST(ImageComponent, DrawsThePlaceholderWithoutAPicture) {
    auto component = pictureAt(CRect(10, 10, 190, 150));
    orvtest::DibCanvas canvas(200, 160);
    component->Draw(canvas.dc);
    EXPECT_TRUE(saveCanvasPng(canvas, "placeholder.png"));
    EXPECT_EQ(canvas.at(12, 12), kWhite) << "the inset stays as it was";
    int hatch = 0, white = 0;
    // The loop starts 7 pixels inside the bounds, past the inset and the edge, so the pixels here
    // are either background or hatching. The skipped square reaches 33 pixels from the centre
    // (100, 80), a little more than half of the 64 pixel icon.
    for (int y = 17; y < 143; ++y)
        for (int x = 17; x < 183; ++x) {
            if (std::abs(x - 100) < 34 && std::abs(y - 80) < 34) continue;  // the icon
            const COLORREF c = canvas.at(x, y);
            hatch += c == RGB(0xC0, 0xC0, 0xC0);
            white += c == kWhite;
            EXPECT_TRUE(c == kWhite || c == RGB(0xC0, 0xC0, 0xC0)) << x << " " << y;
        }
    // The counts are loose limits, not exact numbers: enough grey to prove that hatching was
    // drawn, and enough white to prove that it is lines and not a filled area.
    EXPECT_GT(hatch, 1000);
    EXPECT_GT(white, 5 * hatch);
    // The icon's sun in the centre (a yellow disc at 38..49, 17..28 of 64).
    EXPECT_EQ(canvas.at(100 - 32 + 43, 80 - 32 + 22), RGB(255, 200, 0));
}

TEST(ImageComponent, DrawsTheVisiblePartOfThePicture) {
    // Left half red, right half blue; the bounds show the right half.
    auto component = pictureAt(CRect(0, 0, 100, 100));
    component->SetDIB(paintedPicture(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; }));
    component->SetPictureSize(200, 100, FALSE);
    // The 20 pixels are shown 200 wide, so the colours meet at 100. A pan of 100, the largest
    // possible here, moves exactly the red half out of the bounds.
    component->SetPanOffset(100, 0);
    orvtest::DibCanvas canvas(100, 100);
    component->Draw(canvas.dc);
    EXPECT_TRUE(saveCanvasPng(canvas, "right_half.png"));
    EXPECT_EQ(canvas.at(2, 2), kBlue);
    EXPECT_EQ(canvas.at(97, 97), kBlue);
    component->SetPanOffset(0, 0);
    // A second canvas, so that blue pixels from the first drawing cannot remain beneath the
    // second.
    orvtest::DibCanvas left(100, 100);
    component->Draw(left.dc);
    EXPECT_EQ(left.at(2, 50), kRed);
    EXPECT_EQ(left.at(97, 50), kRed);
}

std::string storedBytes(CObject& object) {
    const std::vector<BYTE> bytes = reptest::archivedBytes([&](CArchive& ar) { object.Serialize(ar); });
    return std::string(bytes.begin(), bytes.end());
}

// Takes the bytes by value because CMemFile works directly on the buffer it is given and needs it
// writable. The copy lives until the function ends and so outlasts both the file and the archive.
void loadBytes(CObject& object, std::string bytes) {
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

TEST(ImageComponent, StoredAndLoadedAgainByteIdentical) {
    auto component = pictureAt(CRect(20, 30, 320, 230));
    component->SetPictureSize(400, 300, FALSE);
    component->SetPanOffset(50, -40);
    component->Rotate(1800);
    component->SetDIB(pictest::makePicture(4, 3, 24));  // pixels are not stored
    const std::string first = storedBytes(*component);
    // The block: magic, schema 3, size 16, the key.
    const std::string block = first.substr(first.size() - 16);
    // The size of 16 counts the whole block, magic included. The key is still that of no image, as
    // SetDIB supplies pixels without giving the component a key.
    const uint32_t expected[] = {0x47110815, 3, 16, 0x80000000};
    EXPECT_EQ(std::memcmp(block.data(), expected, 16), 0);

    CZylReportImageComponent loaded;
    loadBytes(loaded, first);
    EXPECT_EQ(loaded.GetImage(FALSE), CZylReportImageComponent::kNoImage);
    EXPECT_EQ(loaded.GetPanX(), 50);
    EXPECT_EQ(loaded.GetPanY(), -40);
    EXPECT_EQ(loaded.GetPictureWidth(), 400);
    EXPECT_EQ(loaded.GetPictureHeight(), 300);
    EXPECT_EQ(loaded.GetPictureRotation(), 1800) << "the rotation follows the loaded transformation";
    // Storing the loaded component again catches a value that was read but not kept, even if no
    // getter above asks for it.
    EXPECT_EQ(storedBytes(loaded), first);
}

TEST(ImageComponent, OlderAndDamagedStoredForms) {
    auto component = pictureAt(CRect(0, 0, 100, 80));
    const std::string stored = storedBytes(*component);
    // Cutting off the 16 byte block leaves the kit's data, to which the cases below append a block
    // of their own.
    const std::string kit = stored.substr(0, stored.size() - 16);
    // Before blocks: the key follows the kit's data.
    CZylReportImageComponent older;
    // The length is given explicitly because the key holds zero bytes, at the first of which a
    // plain string would end. 0x2A is the 42 expected below.
    loadBytes(older, kit + std::string("\x2A\x00\x00\x00", 4));
    EXPECT_EQ(older.GetImage(FALSE), 42);
    EXPECT_EQ(older.GetShownImage(), 42);
    // A newer, longer block: the rest is passed over.
    CZylReportImageComponent newer;
    const uint32_t longer[] = {0x47110815, 4, 24, 7, 0xDEAD, 0xBEEF};
    loadBytes(newer, kit + std::string(reinterpret_cast<const char*>(longer), sizeof longer));
    EXPECT_EQ(newer.GetImage(FALSE), 7);
    // A block shorter than its fields, and one longer than the stream.
    for (const auto& sizes : {std::pair<uint32_t, size_t>{12, 16}, std::pair<uint32_t, size_t>{400, 16}}) {
        const uint32_t damaged[] = {0x47110815, 3, sizes.first, 7};
        CZylReportImageComponent bad;
        const Raised r = raisedBy([&] { loadBytes(bad, kit + std::string(reinterpret_cast<const char*>(damaged), sizes.second)); });
        EXPECT_EQ(r.error, 1001);
        EXPECT_EQ(r.location, 5020062);
    }
}

// The fuzz target's seeds, written by Python from the stored form as
// described, load with the values they were given and store the same bytes.
TEST(ImageComponent, StoredFormsWrittenElsewhereLoad) {
    struct Seed {
        const char* name;
        LONG key;
        int panX, panY, width, height, rotation;
        bool sameBytes;
    };
    const Seed seeds[] = {
        {"picture", 12, 50, -40, 400, 300, 0, true},
        {"picture-without-image", CZylReportImageComponent::kNoImage, 0, 0, 100, 100, 0, true},
        {"picture-turned", 5, 40, -50, 300, 400, -900, true},
        {"picture-without-block", 42, 0, 0, 300, 200, 0, false},
        {"picture-longer-block", 7, 0, 0, 300, 200, 0, false},
    };
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const std::string bytes =
            orvtest::readFile(orvtest::sourceDir() / "fuzz" / "corpus" / "report_picture_component" / seed.name);
        CZylReportImageComponent loaded;
        loadBytes(loaded, bytes);
        EXPECT_EQ(loaded.GetImage(FALSE), seed.key);
        EXPECT_EQ(loaded.GetPanX(), seed.panX);
        EXPECT_EQ(loaded.GetPanY(), seed.panY);
        EXPECT_EQ(loaded.GetPictureWidth(), seed.width);
        EXPECT_EQ(loaded.GetPictureHeight(), seed.height);
        EXPECT_EQ(loaded.GetPictureRotation(), seed.rotation);
        // Storing uses the current form, so a seed without a block or with a longer one cannot
        // come back with the same bytes.
        if (seed.sameBytes) {
            EXPECT_EQ(storedBytes(loaded), bytes);
        }
    }
    // A pan beyond any page is damage.
    std::string hostile = orvtest::readFile(orvtest::sourceDir() / "fuzz" / "corpus" / "report_picture_component" / "picture");
    const size_t at = hostile.find(std::string("\x1b\x00\x01\x00", 4));
    // Without the marker the write below would land outside the string, so the test stops here.
    // The value to be damaged is in the four bytes after the marker.
    ASSERT_NE(at, std::string::npos);
    const int32_t huge = 0x7FFFFF00;
    std::memcpy(hostile.data() + at + 4, &huge, 4);
    CZylReportImageComponent bad;
    const Raised r = raisedBy([&] { loadBytes(bad, hostile); });
    // The block at the end is intact this time, yet the error and its location are those of a
    // damaged block.
    EXPECT_EQ(r.error, 1001);
    EXPECT_EQ(r.location, 5020062);
}

// The 16-bit value at shown pixel (x, y) of a bottom-up picture.
int pixel16(HGLOBAL block, int x, int y) {
    const std::string bytes = pictest::bytesOf(block);
    BITMAPINFOHEADER h{};
    std::memcpy(&h, bytes.data(), 40);
    const size_t row = pictest::rowBytesOf(h.biWidth, 16);
    // Counts rows from the bottom as in paintedPicture and assumes that the pixels follow the
    // header directly, with no colour masks between them.
    const size_t at = 40 + size_t(h.biHeight - 1 - y) * row + 2 * size_t(x);
    return BYTE(bytes[at]) | BYTE(bytes[at + 1]) << 8;
}

TEST(ImageComponent, CopiedPartsOfEveryDepth) {
    // A 10 x 8 picture shown 1:10 in bounds of 100 x 80.
    for (int bits : {4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        auto component = pictureAt(CRect(0, 0, 100, 80));
        HGLOBAL source = pictest::makePicture(10, 8, bits, 5);
        component->SetDIB(source);
        HGLOBAL part = nullptr;
        // Each picture pixel covers 10 x 10 units, so 20 to 70 takes columns 2 to 6 and 10 to 40
        // takes rows 1 to 3: a part of 5 x 3 pixels.
        component->CopyDIBRect(&part, 20, 10, 70, 40);
        ASSERT_NE(part, nullptr);
        const BITMAPINFOHEADER h = pictest::headerOf(part);
        EXPECT_EQ(h.biWidth, 5);
        EXPECT_EQ(h.biHeight, 3);
        EXPECT_EQ(h.biBitCount, bits);
        EXPECT_EQ(h.biXPelsPerMeter, 2953);
        // The part's pixels are the source's, compared through numpy.
        const auto full = pictest::writeBmp(source, "full" + std::to_string(bits) + ".bmp");
        const auto cut = pictest::writeBmp(part, "part" + std::to_string(bits) + ".bmp");
        const std::string same = pictest::python(std::string(pictest::kReadPicture) +
                                                 "a = picture('" + full.string() + "')[1:4, 2:7]\n"
                                                 "b = picture('" + cut.string() + "')\n"
                                                 "print(a.shape == b.shape and (a == b).all())\n");
        EXPECT_EQ(same, "True\n");
        if (bits == 16) {
            // Two pictures of nothing but zeros would also compare equal, so one pixel of the part
            // is checked for content.
            EXPECT_NE(pixel16(part, 0, 0), 0) << "16-bit pixels are copied";
        }
        GlobalFree(part);
    }
}

TEST(ImageComponent, CopiedPartsStayInsideThePicture) {
    auto component = pictureAt(CRect(0, 0, 100, 80));
    component->SetDIB(pictest::makePicture(10, 8, 24));
    HGLOBAL part = nullptr;
    // The rectangle is cut to the picture at 100 and 80 before it is converted: 60 to 100 gives 4
    // columns and 50 to 80 gives 3 rows.
    component->CopyDIBRect(&part, 60, 50, 200, 200);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(pictest::headerOf(part).biWidth, 4);
    EXPECT_EQ(pictest::headerOf(part).biHeight, 3);
    GlobalFree(part);
    const Raised r = raisedBy([&] { component->CopyDIBRect(&part, 150, 10, 200, 40); });
    EXPECT_EQ(r.error, 1001);
    EXPECT_EQ(r.location, 5020223);
    // The rectangle starts at 150, past the right edge, and nothing remains of it. The output is
    // set to null, so the caller does not keep the handle freed above.
    EXPECT_EQ(part, nullptr);
}

TEST(ImageComponent, CropPercentages) {
    auto component = pictureAt(CRect(0, 0, 100, 100));
    // The start value of -1 makes an output that was not written fail the comparison with 0.
    double l = -1, r = -1, t = -1, b = -1;
    component->GetCropPercent(&l, &r, &t, &b);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(b, 0);
    // 400 x 200 with 100 cut on the left and 50 at the bottom.
    component->SetPictureSize(400, 200, FALSE);
    component->SetPanOffset(100, -50);
    component->GetCropPercent(&l, &r, &t, &b);
    // Each share is taken of the whole virtual side. Across, 100 of 400 is cut on the left and 400
    // - 100 - 100 = 200 on the right. Down, 50 of 200 is cut at the bottom and 200 - 100 - 50 = 50
    // at the top.
    EXPECT_DOUBLE_EQ(l, 25);
    EXPECT_DOUBLE_EQ(r, 50);
    EXPECT_DOUBLE_EQ(t, 25);
    EXPECT_DOUBLE_EQ(b, 25);
}

}  // namespace image_component_test

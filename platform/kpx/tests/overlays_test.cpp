// Overlays: the colour table, drawing contexts and their refusals, record
// positions for undo, the overlay travelling with its image, and figures
// played into the pixels of each kind.
#include "display_fixture.h"

#include <cstring>
#include <vector>

namespace {

using kpxtest::Scoped;

// Exercises the overlay interface: a context opened on one of a buffer's planes records figures,
// and the image's pixels stay as they are until ovlPlayToBmp draws the recorded figures into them.
// The tests therefore check either the record, through its position and its size in bytes, or the
// pixels before and after playing. A record belongs to the plane and not to the context, so
// several contexts can read and cut the same one. Contexts are opened, used and then released, and
// a handle is also used after its release to check that the calls refuse it.
class KpxOverlay : public kpxtest::DisplayTest {};

// Draws one figure into a plane of a buffer's overlay.
template <typename Draw>
void drawInto(WORD buffer, int plane, Draw draw)
{
    HOVRDC dc = ovrGetDC(buffer, plane, 0);
    // A failed ASSERT returns from this helper only, so the calling test goes on after it with
    // nothing drawn.
    ASSERT_NE(nullptr, dc);
    draw(dc);
    EXPECT_TRUE(ovrReleaseDC(dc));
}

TEST_F(KpxOverlay, TheSixteenColoursAndTheNearestEntry)
{
    const COLORREF table[16] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
    };
    // The position in the table is the entry number, so the loop checks both directions: number to
    // colour and exact colour back to number.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(table[i], ovlGetColorRef(i)) << i;
        EXPECT_EQ(i, ovlCvtColorRef(table[i])) << i;
    }
    EXPECT_EQ(CLR_INVALID, ovlGetColorRef(-1));
    EXPECT_EQ(CLR_INVALID, ovlGetColorRef(16));
    struct Case {
        COLORREF colour;
        int entry;
    };
    // The expected entries agree with the smallest sum of squared channel differences. For RGB(60,
    // 60, 60) black gives 3 * 60 * 60 = 10800 and the grey of entry 8 gives 3 * 68 * 68 = 13872,
    // so black wins although the colour looks grey.
    for (Case c : {Case{RGB(250, 10, 10), 9}, Case{RGB(100, 100, 100), 8}, Case{RGB(60, 60, 60), 0},
                   Case{RGB(170, 170, 170), 7}, Case{RGB(10, 20, 150), 4}}) {
        EXPECT_EQ(c.entry, ovlCvtColorRef(c.colour)) << std::hex << c.colour;
    }
}

TEST_F(KpxOverlay, ContextsRefusedForBadPlanesEmptyBuffersAndOnceReleased)
{
    Scoped b{imgAlloc(16, 16, 1)};
    Scoped empty{imgAlloc(1, 1, 1)};
    // The buffer keeps its number but no longer holds an image, which is the state the refusals
    // below need.
    bmpFree(empty);
    EXPECT_EQ(nullptr, ovrGetDC(b, -1, 0));
    // Planes run from 0 to 15, so 16 is the first number past the end.
    EXPECT_EQ(nullptr, ovrGetDC(b, 16, 0));
    EXPECT_EQ(nullptr, ovrGetDC(empty, 0, 0));
    EXPECT_EQ(nullptr, ovrGetDC(255, 0, 0));
    EXPECT_FALSE(ovlDelete(b, 16));
    EXPECT_FALSE(ovlDelete(empty, 0));
    EXPECT_FALSE(ovlCopy(b, empty));
    EXPECT_EQ(0u, ovlGetSize(empty));

    HOVRDC dc = ovrCreateDC(b, 3, 0);
    ASSERT_NE(nullptr, dc);
    POINT two[2] = {{1, 1}, {5, 5}};
    // These calls go to a live context, so the refusals come from their arguments alone. The
    // record position of 0 read afterwards shows that none of them left a figure behind.
    EXPECT_FALSE(ovrPolygon(dc, nullptr, 2));
    EXPECT_FALSE(ovrPolyline(dc, two, 0));
    EXPECT_FALSE(ovrTextOut(dc, 0, 0, nullptr));
    EXPECT_FALSE(ovrSetBrush(dc, 2, 0));
    EXPECT_FALSE(ovrSetPen(dc, PS_SOLID, -1));
    EXPECT_EQ(0, ovrSetBkMode(dc, 3));
    EXPECT_EQ(0, ovrGetRecordPos(dc));
    // The handle is kept after this on purpose: from here on dc names a context that is gone.
    EXPECT_TRUE(ovrDeleteDC(dc));

    // Every call refuses a context that was released (or never was one).
    SIZE size{};
    struct Call {
        const char* name;
        BOOL ok;
    };
    // The calls run here, in order, while the array is being filled; the loop below only reads the
    // stored results.
    const Call calls[] = {
        {"ovrReleaseDC", ovrReleaseDC(dc)},
        {"ovrMoveTo", ovrMoveTo(dc, 1, 1)},
        {"ovrLineTo", ovrLineTo(dc, 2, 2)},
        {"ovrLine", ovrLine(dc, 1, 1, 2, 2)},
        {"ovrRectangle", ovrRectangle(dc, 1, 1, 2, 2)},
        {"ovrEllipse", ovrEllipse(dc, 1, 1, 2, 2)},
        {"ovrPolygon", ovrPolygon(dc, two, 2)},
        {"ovrPolyline", ovrPolyline(dc, two, 2)},
        {"ovrTextOut", ovrTextOut(dc, 1, 1, "a")},
        {"ovrGetTextExtent", ovrGetTextExtent(dc, "a", &size)},
        {"ovrMarker", ovrMarker(dc, 1, 1, 1, 2, 1)},
        {"ovrLineArrow", ovrLineArrow(dc, 1, 1, 5, 5, 2)},
        {"ovrSetPen", ovrSetPen(dc, PS_SOLID, 1)},
        {"ovrSetBrush", ovrSetBrush(dc, 0, 9)},
        {"ovrSetRecordPos", ovrSetRecordPos(dc, 0)},
        {"ovrReset", ovrReset(dc)},
        {"ovrDrawView", ovrDrawView(dc, 0, 1)},
    };
    for (const Call& c : calls)
        EXPECT_FALSE(c.ok) << c.name;
    // A refused context answers -1, which keeps it apart from the 0 of a live context with an
    // empty record.
    EXPECT_EQ(-1, ovrGetRecordPos(dc));
    EXPECT_EQ(0u, ovrSetColor(dc, 9));
    EXPECT_EQ(0u, ovlGetSize(b)) << "nothing was recorded";
}

TEST_F(KpxOverlay, RecordPositionsTakeBackWhatWasDrawnSince)
{
    Scoped b{imgAlloc(32, 32, 1)};
    HOVRDC dc = ovrGetDC(b, 15, 0);
    ASSERT_NE(nullptr, dc);
    // The call returns the colour that was set before. The top bit marks a table entry, so
    // 0x80000009 is entry 9, red, and the new colour is entry 12, blue.
    EXPECT_EQ(0x80000009u, ovrSetColor(dc, 0x8000000C)) << "a new context draws in entry 9";
    ASSERT_TRUE(ovrLine(dc, 1, 1, 10, 10));
    // The position counts figures: setting the colour added nothing, so after the line it is 1. It
    // is kept as the point to return to.
    int afterLine = ovrGetRecordPos(dc);
    DWORD sizeAfterLine = ovlGetSize(b);
    ASSERT_TRUE(ovrRectangle(dc, 2, 2, 5, 5));
    ASSERT_TRUE(ovrTextOut(dc, 3, 3, "label"));
    ASSERT_TRUE(ovrMarker(dc, 8, 8, 0x105, 3, 1));
    EXPECT_EQ(1, afterLine);
    EXPECT_EQ(4, ovrGetRecordPos(dc));
    EXPECT_GT(ovlGetSize(b), sizeAfterLine);
    // The record's texts can be read back, cut to the room given.
    char text[4] = "";
    EXPECT_EQ(5, ovrGetRecordText(dc, 2, text, sizeof text));
    EXPECT_STREQ("lab", text);
    EXPECT_EQ(5, ovrGetRecordText(dc, 2, nullptr, 0));
    // -1 and 4 lie outside the record; 0, 1 and 3 are figures of other kinds.
    for (int notText : {-1, 0, 1, 3, 4})
        EXPECT_EQ(-1, ovrGetRecordText(dc, notText, text, sizeof text)) << notText;

    // A second context on the plane sees the same record.
    HOVRDC other = ovrGetDC(b, 15, 0);
    EXPECT_EQ(4, ovrGetRecordPos(other));
    EXPECT_FALSE(ovrSetRecordPos(dc, 5)) << "beyond the record";
    EXPECT_FALSE(ovrSetRecordPos(dc, -1));
    // Going back to 1 drops the rectangle, the label and the marker. The other context sees the
    // cut at once, and the size returns to what it was after the line.
    EXPECT_TRUE(ovrSetRecordPos(dc, afterLine));
    EXPECT_EQ(1, ovrGetRecordPos(other));
    EXPECT_EQ(sizeAfterLine, ovlGetSize(b));

    // Other planes keep theirs; erasing on opening clears only its plane.
    drawInto(b, 2, [](HOVRDC p) { ovrLine(p, 0, 0, 3, 3); });
    HOVRDC erased = ovrGetDC(b, 15, KPX_OVERLAY_ERASE);
    EXPECT_EQ(0, ovrGetRecordPos(erased));
    EXPECT_EQ(0, ovrGetRecordPos(dc));
    HOVRDC plane2 = ovrGetDC(b, 2, 0);
    EXPECT_EQ(1, ovrGetRecordPos(plane2));
    // Deleting the plane leaves the open context usable; it then reads an empty record. Plane 15
    // was erased before, so the whole overlay has size 0.
    EXPECT_TRUE(ovlDelete(b, 2));
    EXPECT_EQ(0, ovrGetRecordPos(plane2));
    EXPECT_EQ(0u, ovlGetSize(b));

    // A context outlives its image's overlay, not its image.
    ASSERT_TRUE(ovrLine(dc, 1, 1, 2, 2));
    EXPECT_TRUE(ovrReset(dc));
    EXPECT_EQ(0, ovrGetRecordPos(dc));
    imgFree(b);
    EXPECT_EQ(-1, ovrGetRecordPos(dc));
    EXPECT_FALSE(ovrLine(dc, 1, 1, 2, 2));
    // Freeing the image did not release its contexts, so they still have to be released one by
    // one.
    for (HOVRDC c : {dc, other, erased, plane2})
        EXPECT_TRUE(ovrReleaseDC(c));
}

TEST_F(KpxOverlay, TheOverlayTravelsWithItsImage)
{
    Scoped a{imgAlloc(8, 8, 1)};
    Scoped b{imgAlloc(8, 8, 1)};
    drawInto(a, 4, [](HOVRDC dc) { ovrLine(dc, 0, 0, 7, 7); });
    DWORD size = ovlGetSize(a);
    ASSERT_GT(size, 0u);

    ASSERT_TRUE(kpxCopyImage(a, b));
    EXPECT_EQ(size, ovlGetSize(b)) << "copied";
    // With -1 in place of a plane number the overlay is emptied. Only the copy in b goes, so the
    // swap that follows has two different overlays to exchange.
    ASSERT_TRUE(ovlDelete(b, -1));
    ASSERT_TRUE(bmpSwap(a, b));
    EXPECT_EQ(0u, ovlGetSize(a)) << "swapped";
    EXPECT_EQ(size, ovlGetSize(b));
    ASSERT_TRUE(ovlCopy(b, a));
    EXPECT_EQ(size, ovlGetSize(a)) << "ovlCopy";
    ASSERT_TRUE(ovlFree(b));
    EXPECT_EQ(0u, ovlGetSize(b));

    // The overlay came back to a through ovlCopy just before, so the 0 expected here is not merely
    // an empty source.
    Scoped duplicate{imgDuplicate(a, 0, 0, 1, KPX_TYPE_MONO)};
    EXPECT_EQ(0u, ovlGetSize(duplicate)) << "a duplicate starts without one";
    ASSERT_TRUE(bmpCreate(a, 8, 8, 8, KPX_TYPE_MONO));
    EXPECT_EQ(0u, ovlGetSize(a)) << "a new image starts without one";
}

// What a filled rectangle over pixels 2..5 × 3..5 of a 10 × 8 image of
// each kind leaves in the pixels, drawn in an overlay colour.
TEST_F(KpxOverlay, PlayedIntoThePixelsOfEachKind)
{
    struct Case {
        const char* name;
        int type;
        int bytes;
        DWORD colour;
        std::vector<uint8_t> inside;  // the bytes of a pixel drawn over
    };
    // Pixels are stored blue, green, red, so blue is {255, 0, 0}. Red as a grey is the mean 255 /
    // 3 = 85; yellow's mean is 170, which ends up light in a binary image, while 85 ends up dark.
    // In the one-byte kinds a small number without the top bit also names a table entry, such as
    // 15 for white.
    const Case cases[] = {
        {"RGB blue entry", KPX_TYPE_RGB, 3, 0x8000000C, {255, 0, 0}},
        {"RGB plain colour", KPX_TYPE_RGB, 3, RGB(10, 20, 30), {30, 20, 10}},
        {"grey white", KPX_TYPE_MONO, 1, 15, {255}},
        {"grey red: nearest grey", KPX_TYPE_MONO, 1, 0x80000009, {85}},
        {"binary red: dark", KPX_TYPE_BINARY, 1, 9, {0}},
        {"binary yellow: light", KPX_TYPE_BINARY, 1, 11, {255}},
        {"palette green: its entry", KPX_TYPE_PALETTE, 1, 10, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scoped b{imgAlloc(1, 1, 1)};
        ASSERT_TRUE(bmpCreate(b, 10, 8, 8 * c.bytes, c.type));
        ASSERT_TRUE(bmpClear(b, c.type == KPX_TYPE_BINARY ? 255 : 40, 0xFFFF));
        if (c.type == KPX_TYPE_PALETTE) {
            // Grey table with entry 7 pure green.
            BYTE rgb[768];
            for (int i = 0; i < 256; ++i)
                rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = BYTE(i);
            // Entry 7 starts at byte 3 * 7 = 21. It is the only green in an otherwise grey table,
            // so the nearest entry is beyond doubt.
            rgb[21] = 0;
            rgb[22] = 255;
            rgb[23] = 0;
            ASSERT_TRUE(bmpWriteLUT(b, 0, 256, rgb));
        }
        std::vector<uint8_t> before = kpxtest::readImage(b);
        drawInto(b, 6, [&](HOVRDC dc) {
            ovrSetColor(dc, c.colour);
            // Pen and brush get the same colour, so border and interior count alike as drawn.
            ovrSetBrush(dc, 0, c.colour);
            // The last two numbers are width and height: 4 columns from 2 reach 5, and 3 rows from
            // 3 reach 5.
            ovrRectangle(dc, 2, 3, 4, 3);
        });
        ASSERT_TRUE(ovlPlayToBmp(b));
        std::vector<uint8_t> after = kpxtest::readImage(b);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                size_t at = (size_t(y) * 10 + size_t(x)) * size_t(c.bytes);
                std::vector<uint8_t> pixel(after.begin() + long(at), after.begin() + long(at) + c.bytes);
                bool drawn = x >= 2 && x <= 5 && y >= 3 && y <= 5;
                // Pixels outside the rectangle must keep their old bytes, so a figure one pixel
                // too large fails too.
                std::vector<uint8_t> want = drawn ? c.inside
                                                  : std::vector<uint8_t>(before.begin() + long(at),
                                                                         before.begin() + long(at) + c.bytes);
                EXPECT_EQ(want, pixel) << x << ", " << y;
            }
        EXPECT_GT(ovlGetSize(b), 0u) << "the overlay stays";
    }
}

TEST_F(KpxOverlay, OnlyShownPlanesArePlayedAndOnlyIntoKindsThatCanTakeThem)
{
    Scoped b{imgAlloc(6, 6, 1)};
    ASSERT_TRUE(bmpClear(b, 40, 0xFFFF));
    drawInto(b, 3, [](HOVRDC dc) { ovrLine(dc, 0, 0, 5, 0); });
    drawInto(b, 4, [](HOVRDC dc) { ovrLine(dc, 0, 5, 5, 5); });
    // The return value is the former mask, with all 16 planes shown; the new mask 0x10 leaves
    // plane 4 alone.
    EXPECT_EQ(0xFFFF, ovlShowPlane(1 << 4));
    ASSERT_TRUE(ovlPlayToBmp(b));
    EXPECT_EQ(40u, bmpReadPixel(b, 3, 0, 1)) << "plane 3 is hidden";
    EXPECT_NE(40u, bmpReadPixel(b, 3, 5, 1)) << "plane 4 is shown";

    struct Refused {
        const char* name;
        int type;
        int bytes;
    };
    for (Refused r : {Refused{"16-bit grey", KPX_TYPE_MONO, 2}, Refused{"HSI", KPX_TYPE_HSI, 4},
                      Refused{"32-bit", KPX_TYPE_FFT, 4}}) {
        Scoped other{imgAlloc(1, 1, 1)};
        ASSERT_TRUE(bmpCreate(other, 6, 6, 8 * r.bytes, r.type)) << r.name;
        // Drawing into the overlay works for these kinds as well; it is the playing that is
        // refused.
        drawInto(other, 0, [](HOVRDC dc) { ovrLine(dc, 0, 0, 5, 5); });
        EXPECT_FALSE(ovlPlayToBmp(other)) << r.name;
    }
    Scoped empty{imgAlloc(1, 1, 1)};
    bmpFree(empty);
    EXPECT_FALSE(ovlPlayToBmp(empty));
}

}  // namespace

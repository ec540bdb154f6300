// The manager's drawing resources: the badge, mark and type bitmaps drawn
// over their transparent colours, the type mark chosen for each kind of
// buffer, the checkerboard of the role column and the action icons.
#include <gtest/gtest.h>

#include "draw_resources.h"
#include "kpx/buffers.h"
#include "kpx/stacks.h"
#include "kpx/types.h"
#include "local_strings.h"
#include "role_column.h"

namespace {

// A memory context on a `w` x `h` bitmap filled with `back`.
class Canvas {
public:
    Canvas(int w, int h, COLORREF back) {
        // The screen's context serves as a model here: a new memory context holds a one by one
        // monochrome bitmap, so a bitmap made compatible with dc_ itself would lose the colours
        // the tests read back.
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, w, h};
        HBRUSH brush = CreateSolidBrush(back);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    // A bitmap that is still selected into a context cannot be deleted, so the one kept in old_
    // goes back first; then the bitmap and at last the context are freed.
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    // Counts the pixels of `r` that have exactly the colour `c`. Right and bottom are exclusive,
    // so {0, 0, 10, 10} looks at 100 pixels.
    int count(COLORREF c, RECT r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += at(x, y) == c;
        return n;
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

constexpr COLORREF kGreen = RGB(0, 160, 0);

SIZE bitmapSize(int index) {
    BITMAP b{};
    GetObject(zylgal::drawResource(index), sizeof(b), &b);
    return {b.bmWidth, b.bmHeight};
}

}  // namespace

TEST(DrawResources, EveryIndexHasItsResource) {
    for (int i = 0; i < zylgal::kDrawResourceCount; ++i) EXPECT_NE(zylgal::drawResource(i), nullptr) << i;
    // -1 and the count are the nearest indices outside the range on either side; both must give
    // null and not a neighbouring resource.
    EXPECT_EQ(zylgal::drawResource(-1), nullptr);
    EXPECT_EQ(zylgal::drawResource(zylgal::kDrawResourceCount), nullptr);
    for (int badge : {0, 1, 2}) {
        EXPECT_EQ(bitmapSize(badge).cx, 25);
        EXPECT_EQ(bitmapSize(badge).cy, 21);
    }
    EXPECT_LE(bitmapSize(zylgal::kProtectionMark).cx, 16) << "fits right of the buffer list's texts";
    EXPECT_LE(bitmapSize(zylgal::kStackMark).cy, 15) << "fits under the buffer list's icon";
    zylgal::releaseDrawResources();
    EXPECT_NE(zylgal::drawResource(0), nullptr) << "loaded again after a release";
    zylgal::releaseDrawResources();
}

TEST(DrawResources, TransparentColourLeavesTheTargetAsItWas) {
    const struct {
        // Both points are relative to the bitmap, which is drawn at 5, 5: the inside point 12, 17
        // is read at 17, 22 of the canvas. The corner must stay green and the inside point must
        // show `colour`. For kBadgeOther the corner is 24, 20, the last pixel of a 25 x 21 badge.
        int index;
        POINT corner, inside;
        COLORREF colour;
    } cases[] = {
        {zylgal::kBadgeTarget, {0, 0}, {12, 17}, RGB(0, 0, 128)},
        {zylgal::kBadgeCurrent, {0, 0}, {12, 17}, RGB(255, 240, 120)},
        {zylgal::kBadgeOther, {24, 20}, {12, 17}, RGB(255, 255, 255)},
        {zylgal::kProtectionMark, {0, 0}, {2, 8}, RGB(230, 140, 20)},
        {zylgal::kStackMark, {0, 0}, {2, 8}, RGB(90, 140, 200)},
        {zylgal::kStackMark2, {0, 0}, {2, 8}, RGB(230, 140, 20)},  // over 0, 191, 191
    };
    for (const auto& c : cases) {
        // Each case gets a new canvas, so that a key colour left by one bitmap is not counted for
        // the next.
        Canvas canvas(40, 30, kGreen);
        zylgal::drawResourceBitmap(canvas.dc(), 5, 5, c.index);
        EXPECT_EQ(canvas.at(5 + c.corner.x, 5 + c.corner.y), kGreen) << "index " << c.index << ": transparent";
        EXPECT_EQ(canvas.at(5 + c.inside.x, 5 + c.inside.y), c.colour) << "index " << c.index;
        EXPECT_EQ(canvas.count(RGB(0, 0, 255), {0, 0, 40, 30}), 0) << "no key colour left";
        EXPECT_EQ(canvas.count(RGB(0, 191, 191), {0, 0, 40, 30}), 0) << "no second key colour left";
    }
    Canvas canvas(10, 10, kGreen);
    zylgal::drawTransparentBitmap(canvas.dc(), 0, 0, nullptr, RGB(0, 0, 255));
    EXPECT_EQ(canvas.count(kGreen, {0, 0, 10, 10}), 100) << "a missing bitmap draws nothing";
}

TEST(DrawResources, BadgeNumbersInTheirColours) {
    Canvas canvas(80, 30, kGreen);
    zylgal::drawBadge(canvas.dc(), 0, 0, 6, zylgal::kBadgeTarget, false);
    // The second badge starts at 30, past the 25 pixels of the first, and its rectangle is the
    // first one's moved by 30: 2 to 23 becomes 32 to 53. More than three pixels is a low limit, so
    // the exact shape of the digit does not matter.
    zylgal::drawBadge(canvas.dc(), 30, 0, 6, zylgal::kBadgeCurrent, false);
    EXPECT_GT(canvas.count(RGB(255, 255, 255), {2, 3, 23, 19}), 3) << "a white number on the drop target badge";
    EXPECT_GT(canvas.count(RGB(0, 0, 0), {32, 3, 53, 19}), 3) << "a black number on the current badge";
    EXPECT_EQ(canvas.at(0, 0), kGreen);
}

TEST(DrawResources, TypeMarkByKindAndPixelSize) {
    const struct {
        int bits, type, index;
    } cases[] = {
        {8, KPX_TYPE_MONO, zylgal::kTypeDefault},     {16, KPX_TYPE_MONO, zylgal::kTypeTwoChannels},
        {24, KPX_TYPE_RGB, zylgal::kTypeThreeChannels}, {32, KPX_TYPE_RGB, zylgal::kTypeDefault},
        {8, KPX_TYPE_BINARY, zylgal::kTypeBinary},    {8, KPX_TYPE_PALETTE, zylgal::kTypePalette},
        {16, KPX_TYPE_FFT, zylgal::kTypeFft},         {32, KPX_TYPE_HSI, zylgal::kTypeDefault},
    };
    // Buffer 7 is created anew for each case without being freed in between. Type and pixel size
    // decide together: 16 bits give the two channel mark for mono data but the FFT mark for FFT
    // data, and RGB data of 32 bits falls back to the default mark.
    for (const auto& c : cases) {
        ASSERT_TRUE(bmpCreate(7, 4, 4, c.bits, c.type)) << c.type;
        EXPECT_EQ(zylgal::typeBitmapIndex(7), c.index) << c.type << " " << c.bits;
    }
    bmpFree(7);
    EXPECT_EQ(zylgal::typeBitmapIndex(7), zylgal::kTypeEmpty);
}

TEST(DrawResources, StackMarksByStackProperty) {
    ASSERT_TRUE(bmpCreate(7, 4, 4, 8, KPX_TYPE_MONO));
    Canvas plain(20, 20, kGreen);
    EXPECT_FALSE(zylgal::drawStackMark(plain.dc(), 0, 0, 7)) << "not a stack";
    ASSERT_TRUE(bmpCreateStack(7, 4, 4, 3, 8, KPX_TYPE_MONO));
    // The values of three steps: 0 in property 3 gives the plain mark; with 5 there, 1000 in
    // property 1 gives the second mark; with 5 in both, no mark is drawn and the call returns
    // false.
    const LONG zero = 0, kind = 1000, other = 5;
    ASSERT_TRUE(bmpSetStackProp(7, 3, &zero));
    Canvas first(20, 20, kGreen);
    EXPECT_TRUE(zylgal::drawStackMark(first.dc(), 0, 0, 7));
    EXPECT_EQ(first.at(2, 8), RGB(90, 140, 200)) << "the plain stack mark";
    ASSERT_TRUE(bmpSetStackProp(7, 3, &other));
    ASSERT_TRUE(bmpSetStackProp(7, 1, &kind));
    Canvas second(20, 20, kGreen);
    EXPECT_TRUE(zylgal::drawStackMark(second.dc(), 0, 0, 7));
    EXPECT_EQ(second.at(2, 8), RGB(230, 140, 20)) << "the second stack mark";
    ASSERT_TRUE(bmpSetStackProp(7, 1, &other));
    Canvas none(20, 20, kGreen);
    EXPECT_FALSE(zylgal::drawStackMark(none.dc(), 0, 0, 7)) << "a stack of another kind has no mark";
    imgFree(7);
}

TEST(DrawResources, CheckerboardPaintsInTheContextsColours) {
    HBITMAP checker = zylgal::checkerBitmap();
    ASSERT_NE(checker, nullptr);
    BITMAP b{};
    GetObject(checker, sizeof(b), &b);
    EXPECT_EQ(b.bmWidth, 8);
    EXPECT_EQ(b.bmBitsPixel, 1);
    Canvas canvas(8, 8, kGreen);
    HBRUSH brush = CreatePatternBrush(checker);
    // A pattern brush made from a one bit bitmap has no colours of its own: 0 bits are painted in
    // the text colour, 1 bits in the background colour. Both differ from the canvas's green, so 32
    // + 32 pixels account for the whole 8 x 8 area.
    SetTextColor(canvas.dc(), RGB(255, 0, 0));
    SetBkColor(canvas.dc(), RGB(0, 0, 0));
    RECT all{0, 0, 8, 8};
    FillRect(canvas.dc(), &all, brush);
    DeleteObject(brush);
    EXPECT_EQ(canvas.count(RGB(255, 0, 0), all), 32);
    EXPECT_EQ(canvas.count(RGB(0, 0, 0), all), 32);
    // Pixels 0 and 2 of a row lie in neighbouring squares, while 0, 0 and 1, 1 share one.
    EXPECT_NE(canvas.at(0, 0), canvas.at(2, 0)) << "squares of two pixels";
    EXPECT_EQ(canvas.at(0, 0), canvas.at(1, 1));
    zylgal::releaseDrawResources();
}

TEST(DrawResources, ActionIconsInThreeLooksAndTheArrow) {
    for (int id = 1000; id <= 1003; ++id) {
        COLORREF seen[3] = {};
        for (int look = 0; look < 3; ++look) {
            // The resource numbers advance by five per action, plus the look: 1000 has 230 to 232,
            // 1001 has 235 to 237 and 1003 has 245 to 247.
            HICON icon = LoadIcon(zylgal::libraryInstance(), MAKEINTRESOURCE(5 * (id - 954) + look));
            ASSERT_NE(icon, nullptr) << id << " look " << look;
            Canvas canvas(32, 32, kGreen);
            DrawIcon(canvas.dc(), 0, 0, icon);
            seen[look] = canvas.at(1, 16);  // the hover look lights the edge
            EXPECT_GT(32 * 32 - canvas.count(kGreen, {0, 0, 32, 32}), 100) << id << " look " << look;
            DestroyIcon(icon);
        }
        EXPECT_EQ(seen[0], kGreen) << id << ": transparent around the normal look";
        EXPECT_NE(seen[1], kGreen) << id << ": the hover look is lit";
    }
    HICON arrow = LoadIcon(zylgal::libraryInstance(), MAKEINTRESOURCE(202));
    ASSERT_NE(arrow, nullptr);
    Canvas canvas(32, 32, kGreen);
    DrawIcon(canvas.dc(), 0, 0, arrow);
    EXPECT_EQ(canvas.at(10, 16), RGB(0, 96, 192)) << "the arrow's shaft";
    EXPECT_EQ(canvas.at(10, 4), kGreen) << "transparent above it";
    DestroyIcon(arrow);
}

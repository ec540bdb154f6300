// Rectangles and points are kept in view: enough of them stays in the work
// area of their monitor.
#include "fixture_host.h"
#include "zylmain/bar_states.h"

namespace {

// Pushes rectangles and points past the edges of the work area and compares where they end up.
// Expected places are built from the real work area and the system's icon size, so the tests hold
// for other screen sizes and for a work area that does not start at 0,0. The functions change the
// value through the pointer and answer whether they moved it, and both results are checked.
struct VisibleCase {
    const char* name;
    RECT rect;  // relative to the work area's top-left
    DWORD flags;
    bool moved;
    RECT expected;
};

// Moves all four edges by the same amount, so the size stays and a table entry becomes a screen
// rectangle.
RECT shifted(const RECT& r, LONG dx, LONG dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

TEST(MakeVisible, RectanglesKeepTheMarginInView) {
    const RECT w = workArea();
    const LONG icon = ::GetSystemMetrics(SM_CXICON);
    const LONG width = w.right - w.left, height = w.bottom - w.top;
    const VisibleCase cases[] = {
        {"inside", {100, 100, 300, 200}, 0, false, {100, 100, 300, 200}},
        {"past the right edge", {width - 10, 100, width + 190, 200}, 0, true,
         {width - icon, 100, width - icon + 200, 200}},
        {"past the bottom edge", {100, height + 50, 300, height + 150}, 0, true,
         {100, height - icon, 300, height - icon + 100}},
        {"far left", {-500, 100, -300, 200}, 0, true, {icon - 200, 100, icon, 200}},
        {"enough shows on the left", {-100, 100, 100, 200}, 0, false, {-100, 100, 100, 200}},
        {"far above", {100, -400, 300, -300}, 0, true, {100, icon - 100, 300, icon}},
        {"a line left of the screen only goes up to -2", {-50, 10, -50, 60}, MKVIS_KEEPLEFT, true,
         {-2 - w.left, 10, -2 - w.left, 60}},
        {"a line at -1 stays", {-1 - w.left, 10, -1 - w.left, 60}, MKVIS_KEEPLEFT, false,
         {-1 - w.left, 10, -1 - w.left, 60}},
    };
    for (const VisibleCase& c : cases) {
        // A fresh copy for each case, because the call writes the corrected rectangle back into
        // it.
        RECT r = shifted(c.rect, w.left, w.top);
        EXPECT_EQ(appMakeRectVisible(&r, c.flags) != FALSE, c.moved) << c.name;
        EXPECT_EQ(CRect(r), CRect(shifted(c.expected, w.left, w.top))) << c.name;
    }
    EXPECT_FALSE(appMakeRectVisible(nullptr, 0));
}

// The margin's left is the width and its top the height that must stay in view; right and bottom
// are 0 here. The left edge goes from 10 to 100 pixels before the right border, the top from 10 to
// 50 before the bottom one, and the size stays 200 by 100.
TEST(MakeVisible, AGivenMarginReplacesTheIconSize) {
    const RECT w = workArea();
    const RECT margin{100, 50, 0, 0};
    RECT r{w.right - 10, w.bottom - 10, w.right + 190, w.bottom + 90};
    EXPECT_TRUE(appMakeRectVisible(&r, MKVIS_MARGIN, &margin));
    EXPECT_EQ(CRect(r), CRect(w.right - 100, w.bottom - 50, w.right + 100, w.bottom + 50));
}

TEST(MakeVisible, PointsAreKeptInViewToo) {
    const RECT w = workArea();
    const LONG icon = ::GetSystemMetrics(SM_CXICON);
    POINT p{w.right + 100, w.bottom + 100};
    EXPECT_TRUE(appMakePointVisible(&p, 0));
    EXPECT_EQ(p.x, w.right - icon);
    EXPECT_EQ(p.y, w.bottom - icon);
    const RECT margin{10, 20, 0, 0};
    // Only x is out of view, so y must come back unchanged.
    p = POINT{w.right + 100, w.top + 5};
    EXPECT_TRUE(appMakePointVisible(&p, MKVIS_MARGIN, &margin));
    EXPECT_EQ(p.x, w.right - 10);
    EXPECT_EQ(p.y, w.top + 5);
    // The limit for this flag is the screen coordinate -2, not a distance from the work area.
    p = POINT{-30, w.top + 5};
    EXPECT_TRUE(appMakePointVisible(&p, MKVIS_KEEPLEFT));
    EXPECT_EQ(p.x, -2);
    // Five pixels inside the left and top edges is enough for a point, although it is less than an
    // icon's size.
    p = POINT{w.left + 5, w.top + 5};
    EXPECT_FALSE(appMakePointVisible(&p, 0));
    EXPECT_FALSE(appMakePointVisible(nullptr, 0));
}

}  // namespace

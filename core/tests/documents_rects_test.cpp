// Rectangles of document windows: the normal rectangle, moving a
// rectangle into view, scaling it, and the store of initial rectangles.
#include <string>

#include "fixture_documents.h"

using namespace docfix;

namespace {

// Tests the rectangle functions from plain arithmetic up to stored places. docMakeRectVisible and
// docScaleRect change the rectangle passed in and return whether anything changed, so their tables
// need no window. The fixture tests add what depends on the application: the client area used when
// none is given, the normal rectangle of a real window, and the store with one record per document
// type. docGetInitialRectScaled brings these together: it takes the stored record, scales it once
// start-up is done, moves it into view and refuses a place that a window already occupies.
class DocumentRects : public DocumentsFixture {};

TEST(DocumentRectMath, MakeRectVisibleMovesWithoutResizing) {
    // In an area 1000 wide with 40 to stay visible, the left edge may be at most 960 and the right
    // edge at least 40. A rectangle from 1200 to 1400 therefore moves by -240 to 960 and 1160 and
    // keeps its width of 200.
    const SIZE area{1000, 700};
    struct Case {
        RECT in;
        SIZE minVisible;
        BOOL moved;
        RECT out;
    } cases[] = {
        {{10, 10, 110, 110}, {40, 40}, FALSE, {10, 10, 110, 110}},
        {{1200, 100, 1400, 300}, {40, 40}, TRUE, {960, 100, 1160, 300}},  // left edge 40 inside the right border
        {{-300, 100, -100, 300}, {40, 40}, TRUE, {-160, 100, 40, 300}},
        {{100, 800, 300, 900}, {40, 40}, TRUE, {100, 660, 300, 760}},
        {{100, -500, 300, -200}, {40, 40}, TRUE, {100, -260, 300, 40}},
        {{-500, -500, -400, -400}, {40, 40}, TRUE, {-60, -60, 40, 40}},
        {{1400, 300, 1200, 100}, {40, 40}, TRUE, {960, 100, 1160, 300}},  // given the wrong way round
        {{995, 10, 1100, 50}, {10, 20}, TRUE, {990, 10, 1095, 50}},
        {{960, 660, 1100, 800}, {40, 40}, FALSE, {960, 660, 1100, 800}},  // just visible enough
    };
    for (const Case& c : cases) {
        // The function works in place, so each case is copied and its input stays available for
        // the message.
        RECT r = c.in;
        EXPECT_EQ(docMakeRectVisible(&r, &area, &c.minVisible), c.moved) << rectText(c.in);
        EXPECT_EQ(rectText(r), rectText(c.out)) << rectText(c.in);
    }
}

TEST(DocumentRectMath, ScaleRectByTheRatioOfTheAreas) {
    struct Case {
        RECT in;
        // Each coordinate is multiplied by to and divided by from, separately for x and y. From
        // 100 to 50, -15 gives -7.5 and is cut to -7; from 3 to 1, 10 gives 3 and 33 gives 11.
        SIZE from, to;
        BOOL changed;
        RECT out;
    } cases[] = {
        {{100, 50, 300, 150}, {1000, 500}, {1000, 500}, FALSE, {100, 50, 300, 150}},
        {{100, 50, 300, 150}, {1000, 500}, {500, 1000}, TRUE, {50, 100, 150, 300}},
        {{-15, -15, 15, 15}, {100, 100}, {50, 50}, TRUE, {-7, -7, 7, 7}},  // truncated toward zero
        {{10, 10, 33, 33}, {3, 3}, {1, 1}, TRUE, {3, 3, 11, 11}},
        {{300, 150, 100, 50}, {1000, 500}, {500, 1000}, TRUE, {50, 100, 150, 300}},  // normalised
        {{100, 50, 300, 150}, {0, 500}, {500, 1000}, FALSE, {100, 50, 300, 150}},  // no area to scale from
        {{0, 0, 0, 0}, {10, 10}, {20, 20}, FALSE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RECT r = c.in;
        // FALSE stands for an unchanged rectangle: equal areas, a width of 0 to scale from, or an
        // empty rectangle.
        EXPECT_EQ(docScaleRect(&r, &c.from, &c.to), c.changed) << rectText(c.in);
        EXPECT_EQ(rectText(r), rectText(c.out)) << rectText(c.in);
    }
}

TEST_F(DocumentRects, NullAreaMeansTheClientArea) {
    SIZE client = clientSize();
    ASSERT_GT(client.cx, 100);
    RECT r{client.cx + 50, 10, client.cx + 150, 60};
    EXPECT_TRUE(docMakeRectVisible(&r, nullptr, nullptr));
    // Without a minimum size, 40 pixels stay visible.
    EXPECT_EQ(r.left, client.cx - 40);
    RECT s{0, 0, client.cx, client.cy};
    // Twice the client area in each direction, so scaling from it to the client area halves the
    // rectangle.
    SIZE half{client.cx * 2, client.cy * 2};
    EXPECT_TRUE(docScaleRect(&s, &half, nullptr));
    EXPECT_EQ(rectText(s), rectText(RECT{0, 0, client.cx / 2, client.cy / 2}));
}

TEST_F(DocumentRects, NormalRectangleOfDocumentWindows) {
    HWND text = open(textTemplate, "notes.tdoc");
    HWND plain = open(plainTemplate, "plain.tdoc");
    RECT r;
    for (HWND window : {text, plain}) {
        moveTo(window, {20, 30, 320, 230});
        EXPECT_TRUE(docGetNormalRect(window, &r));
        EXPECT_EQ(rectText(r), "20,30,320,230");
    }
    // Minimised, the document window base remembers where it was; a
    // framework child has no normal rectangle then.
    for (HWND window : {text, plain}) ::ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(docGetNormalRect(text, &r));
    EXPECT_EQ(rectText(r), "20,30,320,230");
    EXPECT_FALSE(docGetNormalRect(plain, &r));
    // On failure the rectangle is cleared and does not keep the values of the call before.
    EXPECT_EQ(rectText(r), "0,0,0,0");
    ::ShowWindow(text, SW_MAXIMIZE);
    EXPECT_TRUE(docGetNormalRect(text, &r));
    EXPECT_EQ(rectText(r), "20,30,320,230");
    EXPECT_FALSE(docGetNormalRect(reinterpret_cast<HWND>(0x4242), &r));
}

TEST_F(DocumentRects, InitialRectanglesPerType) {
    RECT r;
    SIZE size;
    const RECT place{10, 20, 410, 320};
    const SIZE stored{800, 600};
    // Types that never belong to one kind of window are not stored.
    for (WORD type : {DOCTYPE_ANY, DOCTYPE_USER, DOCTYPE_NONE}) {
        EXPECT_FALSE(docSetInitialRect(type, &place, &stored, 0)) << type;
        EXPECT_FALSE(docGetInitialRect(type, &r, &size, 0)) << type;
    }
    EXPECT_FALSE(docGetInitialRect(DOCTYPE_DIAGRAM, &r, &size, 0));
    EXPECT_TRUE(docSetInitialRect(DOCTYPE_DIAGRAM, &place, &stored, 0));
    ASSERT_TRUE(docGetInitialRect(DOCTYPE_DIAGRAM, &r, &size, 0));
    EXPECT_EQ(rectText(r), rectText(place));
    EXPECT_EQ(size.cx, 800);
    EXPECT_EQ(size.cy, 600);
    // Both outputs may be null, which leaves a plain question whether a record exists.
    EXPECT_TRUE(docGetInitialRect(DOCTYPE_DIAGRAM, nullptr, nullptr, 0));

    // Replaced, with the current client size when none is given.
    const RECT other{5, 5, 105, 105};
    EXPECT_TRUE(docSetInitialRect(DOCTYPE_DIAGRAM, &other, nullptr, 0));
    ASSERT_TRUE(docGetInitialRect(DOCTYPE_DIAGRAM, &r, &size, 0));
    EXPECT_EQ(rectText(r), rectText(other));
    EXPECT_EQ(size.cx, clientSize().cx);
    EXPECT_EQ(size.cy, clientSize().cy);

    // A null rectangle removes the record; the return value tells whether there was one.
    EXPECT_TRUE(docSetInitialRect(DOCTYPE_DIAGRAM, nullptr, nullptr, 0));
    EXPECT_FALSE(docGetInitialRect(DOCTYPE_DIAGRAM, &r, &size, 0));
    EXPECT_FALSE(docSetInitialRect(DOCTYPE_DIAGRAM, nullptr, nullptr, 0)) << "nothing left to remove";

    // Many types: every one keeps its own record.
    for (WORD type = 100; type < 1300; ++type) {
        // The type is also the left edge, so a record returned for the wrong type would show at
        // once.
        RECT own{type, type, type + 10, type + 10};
        ASSERT_TRUE(docSetInitialRect(type, &own, &stored, 0));
    }
    // Checks 13 of the 1200 records, spread over the whole range.
    for (WORD type = 100; type < 1300; type += 97) {
        ASSERT_TRUE(docGetInitialRect(type, &r, nullptr, 0));
        EXPECT_EQ(r.left, type);
    }
}

TEST_F(DocumentRects, ScaledInitialRectangleComesBackIntoViewAndCoversNoWindow) {
    SIZE client = clientSize();
    RECT r;
    EXPECT_FALSE(docGetInitialRectScaled(DOCTYPE_TEXT, &r));
    // Wholly off the area to the right.
    const RECT offScreen{client.cx + 200, 50, client.cx + 500, 250};
    // Stored with the current client area, so no scaling mixes in and just the shift into view is
    // tested. The width of 300 is kept: 40 visible and 260 beyond the border.
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &offScreen, &client, 0));
    ASSERT_TRUE(docGetInitialRectScaled(DOCTYPE_TEXT, &r));
    EXPECT_EQ(rectText(r), rectText(RECT{client.cx - 40, 50, client.cx + 260, 250}));

    // A window of any type at exactly that place keeps the place for itself.
    HWND diagram = open(diagramTemplate, "curve.tdoc");
    // r still holds the rectangle handed out above, so the diagram now sits exactly where the text
    // window would open.
    moveTo(diagram, r);
    EXPECT_FALSE(docGetInitialRectScaled(DOCTYPE_TEXT, &r));
    moveTo(diagram, {0, 0, 100, 100});
    EXPECT_TRUE(docGetInitialRectScaled(DOCTYPE_TEXT, &r));

    CWnd* main = app->m_pMainWnd;
    // The main window supplies the client area. The pointer is put back right after the check,
    // since the application still needs it.
    app->m_pMainWnd = nullptr;
    EXPECT_FALSE(docGetInitialRectScaled(DOCTYPE_TEXT, &r)) << "no client area to place it in";
    app->m_pMainWnd = main;
}

TEST_F(DocumentRects, AfterStartUpTheHostCanTurnRestoringOff) {
    const RECT place{10, 20, 410, 320};
    const SIZE size = clientSize();
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &size, 0));
    setHostStates(0, 1);
    RECT r;
    EXPECT_TRUE(docGetInitialRect(DOCTYPE_TEXT, &r, nullptr, 0)) << "still on until start-up is done";
    finishStartUp();
    EXPECT_FALSE(docGetInitialRect(DOCTYPE_TEXT, &r, nullptr, 0));
    EXPECT_FALSE(docGetInitialRectScaled(DOCTYPE_TEXT, &r));
    EXPECT_FALSE(docSetInitialRect(DOCTYPE_DIAGRAM, &place, &size, 0));
    // Removing is refused as well, and this is why the record can be found again once the host
    // turns restoring back on.
    EXPECT_FALSE(docSetInitialRect(DOCTYPE_TEXT, nullptr, nullptr, 0));
    HWND text = open(textTemplate, "notes.tdoc");
    EXPECT_NE(rectText(placeOf(text)), rectText(place));
    setHostStates(1, 1);
    EXPECT_TRUE(docGetInitialRect(DOCTYPE_TEXT, &r, nullptr, 0)) << "the record was kept";
}

TEST_F(DocumentRects, AfterStartUpStoredPlacesFollowTheClientArea) {
    const SIZE size = clientSize();
    const SIZE half{size.cx / 2, size.cy / 2};
    const RECT place{10, 20, 110, 70};
    // Recorded as if the client area had been half as large, so the place has to grow to about
    // twice its size.
    ASSERT_TRUE(docSetInitialRect(DOCTYPE_TEXT, &place, &half, 0));
    RECT r;
    // The current area already differs from the stored one, yet the scale is not applied until
    // finishStartUp has run.
    ASSERT_TRUE(docGetInitialRectScaled(DOCTYPE_TEXT, &r));
    EXPECT_EQ(rectText(r), rectText(place)) << "taken as stored before start-up is done";
    finishStartUp();
    ASSERT_TRUE(docGetInitialRectScaled(DOCTYPE_TEXT, &r));
    // With an odd client size the factor is slightly above 2: 801 over 400 is 2.0025, and 110
    // becomes 220.275. The casts cut this to 220, the same truncation that docScaleRect applies.
    double fx = double(size.cx) / double(half.cx), fy = double(size.cy) / double(half.cy);
    EXPECT_EQ(rectText(r), rectText(RECT{LONG(10 * fx), LONG(20 * fy), LONG(110 * fx), LONG(70 * fy)}));
}

}  // namespace

// The y tick step and the y scroll state that follow a y range: the
// position counts from the scroll origin as the view's scrolling does, also
// for spectra with negative values.
#include "spectra_fixture.h"

#include "slots.h"

namespace {

class GraphTicks : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start();
    }
};

TEST_F(GraphTicks, YScrollPositionCountsFromTheScrollOrigin) {
    struct Case {
        double origin, fullRange, low, high;
        DWORD flags;
        double tick, roundedLow, roundedHigh, newOrigin;
        LONG position, page;
    };
    const Case cases[] = {
        // Negative data: the minimum 40 above the origin after rounding one step further down.
        {-100, 300, -40, 60, 2, 20, -60, 80, -100, 133, 466},
        {0, 200, 50, 150, 2, 20, 40, 160, 0, 200, 600},
        // A rounded minimum below the origin takes the origin with it.
        {-10, 100, -15, 40, 2, 10, -20, 50, -20, 0, 700},
        // Bit 3 keeps the range as it is.
        {-100, 300, -40, 60, 2 | 8, 20, -40, 60, -100, 200, 333},
    };
    fill(1, std::vector<double>(10, 1.0));
    tagSPCSLOT& s = slot(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        s.yBase = c.origin;
        s.yFullRange = c.fullRange;
        s.yMinimum = c.low;
        s.yMaximum = c.high;
        vurCalcTicks(s, c.flags);
        EXPECT_DOUBLE_EQ(s.yTick, c.tick);
        EXPECT_DOUBLE_EQ(s.yMinimum, c.roundedLow);
        EXPECT_DOUBLE_EQ(s.yMaximum, c.roundedHigh);
        EXPECT_DOUBLE_EQ(s.yBase, c.newOrigin);
        EXPECT_EQ(s.yScroll, c.position);
        EXPECT_EQ(s.yPage, c.page);
    }
}

}  // namespace

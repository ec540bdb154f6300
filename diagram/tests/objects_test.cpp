// Text objects: ids, deletion, texts and their properties.
#include <string>

#include "diagram_fixture.h"

namespace {

using DiagramObjects = DiagramFixture;

// The three titles hold ids 1 to 3, so the first created object gets 4. Deleting 4 does not free
// its id for the next create, which returns 5, whereas dgoDelAll sets the numbering back so that 4
// comes again.
TEST_F(DiagramObjects, IdsFollowTheDefaultTitles) {
    newDiagram(1, 5);
    EXPECT_EQ(dgoCreate(1, 100.0, 100.0), 4);
    EXPECT_EQ(dgoDelete(3), 0);  // a title stays
    EXPECT_EQ(dgoDelete(4), 1);
    EXPECT_EQ(dgoDelete(4), 0);  // gone
    EXPECT_EQ(dgoCreate(1, 10.0, 10.0), 5);
    EXPECT_EQ(dgoCreate(1, 10.0, 10.0), 6);
    EXPECT_EQ(dgoDelAll(), 1);
    EXPECT_EQ(dgoDelAll(), 0);  // nothing beyond the titles
    EXPECT_EQ(dgoCreate(1, 100.0, 100.0), 4);
    // Property 1 reads back the first argument of dgoCreate; title 1 still answers after both
    // dgoDelAll calls.
    EXPECT_EQ(dgoGetPropWord(1, 1), 1);
}

TEST_F(DiagramObjects, DefaultTitlesArePlacedOnThePage) {
    newDiagram(1, 5);
    // On a page 1500 wide this puts left at 250, so title 1 is expected at x = 250 + 500 = 750 and
    // y = 910, and title 3 at x = 250.
    const double left = 1500.0 / 6, width = 1000.0;
    EXPECT_DOUBLE_EQ(dgoGetPropDbl(1, 2), left + width / 2);
    EXPECT_DOUBLE_EQ(dgoGetPropDbl(1, 3), 1000.0 - 90);
    EXPECT_DOUBLE_EQ(dgoGetPropDbl(2, 3), 200.0 - 75);
    EXPECT_DOUBLE_EQ(dgoGetPropDbl(3, 2), left);
    EXPECT_EQ(dgoGetPropWord(1, 101), 150);
    EXPECT_EQ(dgoGetPropWord(2, 101), 130);
    EXPECT_EQ(dgoGetPropWord(1, 102), 18);
    EXPECT_EQ(dgoGetPropWord(2, 102), 10);
    char text[8] = "x";
    EXPECT_EQ(dgoGetText(1, text, sizeof text), 0);  // no text yet
}

TEST_F(DiagramObjects, TextsAndPropertiesKeepTheirLimits) {
    newDiagram(1, 5);
    const WORD id = dgoCreate(1, 100.0, 100.0);
    const std::string tooLong(256, 'x');
    EXPECT_EQ(dgoSetText(id, "Peak"), 1);
    EXPECT_EQ(dgoSetText(id, tooLong.c_str()), 0);
    char text[8];
    // "Peak" needs five bytes with its terminator, so a buffer of four is refused rather than
    // given a cut text.
    EXPECT_EQ(dgoGetText(id, text, 4), 0);  // too small
    ASSERT_EQ(dgoGetText(id, text, 5), 1);
    EXPECT_STREQ(text, "Peak");
    // A return of 1 means that the property is known, not that the value was taken: -1.0 is
    // dropped and 100.0 stays. Property 4 is the one answered with 0. The page width itself,
    // 1500.0, is still accepted.
    EXPECT_EQ(dgoSetPropDbl(id, 2, -1.0), 1);
    EXPECT_EQ(dgoGetPropDbl(id, 2), 100.0);
    EXPECT_EQ(dgoSetPropDbl(id, 3, 1001.0), 1);  // beyond the page height
    EXPECT_EQ(dgoGetPropDbl(id, 3), 100.0);
    EXPECT_EQ(dgoSetPropDbl(id, 2, 1500.0), 1);
    EXPECT_EQ(dgoGetPropDbl(id, 2), 1500.0);
    EXPECT_EQ(dgoSetPropDbl(id, 4, 1.0), 0);
    EXPECT_EQ(dgoSetPropDbl(99, 2, 1.0), 1);  // no such object: still 1
    // Here too the return value does not show what was stored: 0 reads back as 100 and 64 as 33,
    // while 2 for property 100 comes back unchanged.
    EXPECT_EQ(dgoSetPropWord(id, 101, 0), 1);
    EXPECT_EQ(dgoGetPropWord(id, 101), 100);
    EXPECT_EQ(dgoSetPropWord(id, 102, 64), 1);
    EXPECT_EQ(dgoGetPropWord(id, 102), 33);
    EXPECT_EQ(dgoSetPropWord(id, 100, 2), 1);
    EXPECT_EQ(dgoGetPropWord(id, 100), 2);
    EXPECT_EQ(dgoSetPropWord(id, 103, 1), 0);
    const WORD other = dgoCreate(2, 1.0, 1.0);
    EXPECT_EQ(dgoSetPropWord(other, 101, 50), 0);  // no text attributes
    EXPECT_EQ(dgoGetPropWord(other, 1), 2);
}

}  // namespace

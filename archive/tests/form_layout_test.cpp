// The form view's pages: where each field goes, when a field starts a new
// page and how far the page reaches.
#include <gtest/gtest.h>

#include <vector>

#include "form_layout.h"

namespace {

// A 13-pixel text: rows of 18 pixels, a unit of 105; a plain field steps 22
// pixels, a memo 66, and each needs 4 more below it.
const FormUnits kUnits = FormUnits::ForTextHeight(13);

struct PageCase {
    const char* what;
    std::vector<bool> memo;
    int pageBottom;
    std::vector<int> pages, ys;
    int pageCount, finalBottom;
};

const PageCase kCases[] = {
    {"three fields on one page shrink it to the last one", {false, false, false}, 200, {0, 0, 0}, {10, 32, 54}, 1, 80},
    {"a field ending exactly at the bottom still fits", {false, false, false}, 80, {0, 0, 0}, {10, 32, 54}, 1, 80},
    {"a field passing the bottom starts the next page", {false, false, false}, 79, {0, 0, 1}, {10, 32, 10}, 2, 58},
    {"a memo moves on, the field after it follows",
     {false, false, true, false},
     110,
     {0, 0, 1, 1},
     {10, 32, 10, 76},
     2,
     102},
    {"a memo takes three rows", {true, false}, 100, {0, 1}, {10, 10}, 2, 80},
    {"every page has the whole room", {false, true, false, false}, 90, {0, 1, 2, 2}, {10, 10, 10, 32}, 3, 80},
    {"a memo too tall for any page keeps a page of its own", {true, true}, 50, {0, 1}, {10, 10}, 2, 50},
    {"no fields: one empty page", {}, 120, {}, {}, 1, 120},
};

}  // namespace

TEST(FormLayout, FieldsGoOnPagesAndPagesEndAtTheirLastField) {
    const FormLayout layout(kUnits);
    for (const PageCase& c : kCases) {
        const FormPages pages = layout.Arrange(c.memo, 0, c.pageBottom);
        EXPECT_EQ(pages.page, c.pages) << c.what;
        EXPECT_EQ(pages.y, c.ys) << c.what;
        EXPECT_EQ(pages.pageCount, c.pageCount) << c.what;
        EXPECT_EQ(pages.pageBottom, c.finalBottom) << c.what;
    }
}

TEST(FormLayout, UnitsFollowTheTextHeight) {
    EXPECT_EQ(kUnits.rowHeight, 18);
    EXPECT_EQ(kUnits.unit, 105);
    const FormUnits large = FormUnits::ForTextHeight(20);
    EXPECT_EQ(large.rowHeight, 25);
    EXPECT_EQ(large.unit, 25 * 105 / 18);
}

TEST(FormLayout, ControlsOfPlainAndMemoFields) {
    const FormLayout layout(kUnits);
    struct ControlCase {
        bool memo;
        RECT label, entry, button;
    };
    const ControlCase cases[] = {
        // label 126 + 1 wide and a row + 1 high; the entry 10 to its right,
        // 3 higher, 231 + 1 wide and 4 higher than the label's text.
        {false, {108, 40, 235, 59}, {245, 37, 477, 59}, {0, 0, 0, 0}},
        // A memo's label is three rows + 8 high; its button of 24 pixels
        // lies 3 right of the entry and 2 above the label.
        {true, {108, 40, 235, 103}, {245, 37, 477, 103}, {480, 38, 504, 62}},
    };
    for (const ControlCase& c : cases) {
        const FormFieldControls controls = layout.Controls(c.memo, 100, 40);
        const auto same = [](const RECT& a, const RECT& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        EXPECT_TRUE(same(controls.label, c.label)) << "memo " << c.memo;
        EXPECT_TRUE(same(controls.entry, c.entry)) << "memo " << c.memo;
        EXPECT_TRUE(same(controls.button, c.button)) << "memo " << c.memo;
    }
    EXPECT_EQ(layout.TabWidth(false), 388);
    EXPECT_EQ(layout.TabWidth(true), 388 + 23 + 3);
}

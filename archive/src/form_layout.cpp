/*
 * Computes control rectangles and page breaks by integer arithmetic alone: ForTextHeight sets the
 * scale, Arrange advances by Step, and Controls must keep its heights in agreement with Step.
 */
#include "form_layout.h"

#include <algorithm>

FormUnits FormUnits::ForTextHeight(int textHeight) {
    FormUnits units;
    units.rowHeight = textHeight + 5;
    // Multiplying before dividing keeps the precision: text height 13 gives row 18 and unit 105.
    units.unit = units.rowHeight * 105 / 18;
    return units;
}

int FormLayout::Step(bool memo) const {
    const int row = units_.rowHeight + 4;
    return memo ? 3 * row : row;
}

FormPages FormLayout::Arrange(const std::vector<bool>& memo, int pageTop, int pageBottom) const {
    FormPages pages;
    const int y0 = pageTop + 10;
    int y = y0, lowest = pageTop, page = 0;
    bool pageEmpty = true;
    for (bool isMemo : memo) {
        const int step = Step(isMemo);
        // With row 18, pageTop 0 and pageBottom 60, plain fields take y = 10 and 32; the third
        // would need 54 + 22 + 4 = 80, so it opens page 1 at y = 10.
        if (y + step + 4 > pageBottom && !pageEmpty) {
            ++page;
            y = y0;
        }
        lowest = std::max(lowest, y + step + 4);
        pages.page.push_back(page);
        pages.y.push_back(y);
        y += step;
        pageEmpty = false;
    }
    pages.pageCount = page + 1;
    pages.pageBottom = memo.empty() ? pageBottom : std::min(pageBottom, lowest);
    return pages;
}

FormFieldControls FormLayout::Controls(bool memo, int pageLeft, int y) const {
    const int x = pageLeft + 8;
    const int height = memo ? 3 * units_.rowHeight + 8 : units_.rowHeight;
    FormFieldControls c;
    c.label = RECT{x, y, x + units_.unit * 120 / 100 + 1, y + height + 1};
    const int entryLeft = c.label.right + 10;
    // Entries of successive fields just touch: at row 18 a plain one spans y - 3 to y + 19, where
    // the next begins.
    c.entry = RECT{entryLeft, y - 3, entryLeft + units_.unit * 220 / 100 + 1, y - 3 + height + 4};
    if (memo) {
        const int side = units_.unit * 22 / 100 + 1;
        c.button = RECT{c.entry.right + 3, y - 2, c.entry.right + 3 + side, y - 2 + side};
    }
    return c;
}

int FormLayout::TabWidth(bool anyMemo) const {
    int width = units_.unit * 370 / 100;
    if (anyMemo) width += units_.unit * 22 / 100 + 3;
    return width;
}

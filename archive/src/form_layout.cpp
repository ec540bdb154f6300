#include "form_layout.h"

#include <algorithm>

FormUnits FormUnits::ForTextHeight(int textHeight) {
    FormUnits units;
    units.rowHeight = textHeight + 5;
    units.unit = units.rowHeight * 105 / 18;
    return units;
}

int FormLayout::Step(bool memo) const {
    const int row = units_.rowHeight + 4;
    return memo ? 3 * row : row;
}

FormPages FormLayout::Arrange(const std::vector<bool>& memo, int pageTop, int pageBottom) const {
    FormPages pages;
    pages.pageBottom = pageBottom;
    const int y0 = pageTop + 10;
    int y = y0, lowestFitting = pageTop, lowest = pageTop;
    int page = 0;
    bool pageEmpty = true;
    for (size_t i = 0; i < memo.size(); ++i) {
        const int step = Step(memo[i]);
        if (y + step + 4 > pages.pageBottom && !pageEmpty) {
            ++page;
            y = y0;
            pages.pageBottom = lowestFitting;
        }
        const int needed = y + step + 4;
        if (needed <= pages.pageBottom) lowestFitting = std::max(lowestFitting, needed);
        lowest = std::max(lowest, needed);
        pages.page.push_back(page);
        pages.y.push_back(y);
        y += step;
        pageEmpty = false;
    }
    pages.pageCount = page + 1;
    if (!memo.empty() && lowest < pages.pageBottom) pages.pageBottom = lowest;
    return pages;
}

FormFieldControls FormLayout::Controls(bool memo, int pageLeft, int y) const {
    const int x = pageLeft + 8;
    const int height = memo ? 3 * units_.rowHeight + 8 : units_.rowHeight;
    FormFieldControls c;
    c.label = RECT{x, y, x + units_.unit * 120 / 100 + 1, y + height + 1};
    const int entryLeft = c.label.right + 10;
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

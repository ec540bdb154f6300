#pragma once
// Where the form view puts its field controls: the fields of the form
// arrangement go down the tab page one under the other, and a field that
// would pass the page's bottom starts a new page.
#include <vector>

#include "win/types.h"

// Sizes that follow the dialog font: a row is the text height plus 5, and a
// unit is a row's height scaled to the 18-pixel row the layout was drawn on.
struct FormUnits {
    int rowHeight = 0;
    int unit = 0;
    static FormUnits ForTextHeight(int textHeight);
};

// The three controls of one field, in client co-ordinates.
struct FormFieldControls {
    RECT label{}, entry{}, button{};  // button: memo fields only, else empty
};

struct FormPages {
    std::vector<int> page;  // per field
    std::vector<int> y;     // per field: the label's top
    int pageCount = 1;
    int pageBottom = 0;  // the bottom that the tab page ends up with
};

class FormLayout {
public:
    explicit FormLayout(FormUnits units) : units_(units) {}

    // The vertical room a field takes before the next one.
    int Step(bool memo) const;
    // Puts fields (memo or not, in form order) on pages of the page area
    // from pageTop to pageBottom. A field whose bottom with its margin
    // passes the page's bottom starts the next page; a field alone on its
    // page stays there even when it is too tall for it, so that no page is
    // left empty. Every page has the whole area's room; in the end the area
    // ends below the lowest field.
    FormPages Arrange(const std::vector<bool>& memo, int pageTop, int pageBottom) const;
    // The controls of a field whose label is at (pageLeft + 8, y).
    FormFieldControls Controls(bool memo, int pageLeft, int y) const;
    // The tab control's width: room for the labels, the entries and, when
    // any field is a memo, its button.
    int TabWidth(bool anyMemo) const;

private:
    FormUnits units_;
};

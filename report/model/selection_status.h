#pragma once
// Position and size of the selection as the report frame's status panes
// show them, in the options' document unit.
#include <drawkit/drawkit.h>

class CZylReportDoc;
class CZylReportOptions;

struct repStatusValues {
    double x, y, width, height;
};

// -1 each without a selection or without a unit converter; for an empty
// selection 0, 0 and the paper's size; else the bounds of the component
// (its position point for one) measured from its anchor corner.
repStatusValues repSelectionStatus(const CODComponentSet* selection, BOOL hasConverter,
                                   const CZylReportOptions& options);
// Shows the current selection's values on the document's frame.
void repUpdateSelectionStatus(CZylReportDoc* document);

// Whether Delete and Cut may take the selection: something is selected,
// the page may be changed (`editFlag` lifts a `locked` page), no selected
// component is protected from deletion, and while record groups wait
// (`recordsQueued`) fewer components are selected than the page holds
// outside the waiting groups.
BOOL repCanDeleteSelection(const CODComponentSet* selection, const CODModel& page, BOOL editFlag, BOOL locked,
                           BOOL recordsQueued);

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

#pragma once
// Text objects of a diagram window.
#include "record.h"

namespace dgm {

DiagramObject* findObject(Record& record, WORD id);
// Appends an object (a text object gets default attributes); its id, 0
// after the out-of-memory message.
WORD createObject(Record& record, WORD kind, double x, double y);
void deleteAllObjects(Record& record);
// Deletes every object and makes the three titles (without texts).
bool createDefaultTitles(Record& record);
// Draws the text objects through the chart server (step 13 of dgmShow).
void drawObjects(const Record& record, bool printCopy);

}  // namespace dgm

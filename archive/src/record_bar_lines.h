#pragma once
// What the record bar shows: where its lines go in a client area of a
// given size, and the names and value texts of the current record.
#include <string>
#include <vector>

class CArcDoc;

// The record bar shows at most this many fields (view 0).
constexpr int kRecordBarMaxFields = 7;

struct RecordBarGeometry {
    int labelWidth;  // the name column
    int firstTop;    // the first line's top
    int lineStep;    // from one line's top to the next
    int lineHeight;
};

// The lines of a client area below a tool bar; fontScale is the module's
// font scale in percent.
RecordBarGeometry recordBarGeometry(int clientWidth, int clientHeight, int toolBarHeight, int fontScale);
// A line fits while its bottom stays 5 pixels above the client's bottom.
bool recordBarLineFits(int top, int lineHeight, int clientHeight);

struct RecordBarLine {
    std::string name;
    std::string value;
};

// The fields of the archive's view 0 with the current record's values as
// they are displayed, full length; false (no lines) when the current record
// is not in the record cache.
bool recordBarLines(const CArcDoc& archive, std::vector<RecordBarLine>* lines);

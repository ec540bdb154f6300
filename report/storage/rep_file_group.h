#pragma once
// A folder group of the report file dialogs as the profile section
// "Report Files" describes it: "title,path number,dialog kind,content kind".
#include <string>

struct RepFileGroup {
    // At most kMaxTitle characters; a longer title is cut.
    std::string title;
    // -1 for a number that is missing or not a number.
    int pathNumber = -1;
    int dialogKind = -1;   // 1 new-report dialog, 2 open dialog, 3 both
    int contentKind = -1;  // bit 1 report documents, bit 2 page templates
};

inline constexpr size_t kMaxGroupTitle = 51;

// Reads the value as the fields up to the first field that is not there:
// the title runs to the first comma, then the numbers, each after a comma.
// A number outside the range of an int counts as missing.
RepFileGroup repParseFileGroup(const char* value);

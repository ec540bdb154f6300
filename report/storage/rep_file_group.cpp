#include "rep_file_group.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Parses a whole number at `text` (blanks before it allowed); the text
// after it, or null when there is no number.
const char* readGroupNumber(const char* text, int& value) {
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text) return nullptr;
    value = errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX ? -1 : int(parsed);
    return end;
}

}  // namespace

RepFileGroup repParseFileGroup(const char* value) {
    RepFileGroup group;
    if (!value) return group;
    const char* comma = std::strchr(value, ',');
    const size_t length = comma ? size_t(comma - value) : std::strlen(value);
    group.title.assign(value, length < kMaxGroupTitle ? length : kMaxGroupTitle);
    int* numbers[] = {&group.pathNumber, &group.dialogKind, &group.contentKind};
    const char* rest = comma;
    for (int* number : numbers) {
        if (!rest || *rest != ',') break;
        rest = readGroupNumber(rest + 1, *number);
    }
    return group;
}

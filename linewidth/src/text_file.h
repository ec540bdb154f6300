#pragma once
// Line-width data files as text: reading the whole file and the small
// lexical rules of its lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pfw {

// The whole file; status 4 when it cannot be opened or read completely,
// status 2 when there is no memory for it.
uint16_t readWholeFile(const char* path, std::string& text);

// One line of the text: its characters without the line end (LF, or CR LF;
// a lone CR belongs to the line), and where the line starts and the next one
// begins.
struct TextLine {
    std::string_view text;
    size_t begin = 0;
    size_t next = 0;
};
std::vector<TextLine> splitLines(std::string_view text);

std::string_view skipBlanks(std::string_view line);  // leading spaces and tabs
bool isBlank(std::string_view line);
// ";" or "rem" (any case) followed by the end or white space, after blanks.
bool isComment(std::string_view line);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// The word of a section line after "[" up to a space, tab, "]" or the end;
// empty when the line (after blanks) does not start with "[".
std::string_view sectionName(std::string_view line);
// The key of an entry line: after blanks, up to a space, tab, "=" or the end.
std::string_view entryKey(std::string_view line);

// Scanning as "%lf , %lf" and "%d" would, in the C locale.
bool scanPair(std::string_view line, double& a, double& b);
bool scanInt(std::string_view text, int32_t& value);

}  // namespace pfw

#pragma once
// Reading the entries of a workspace file: the document keys of
// [MDI-Documents] and the numbers of the monitor sections. A workspace is
// a file anyone may have edited: every number is read within its limits.
#include <windows.h>

#include <string>
#include <vector>

namespace zylmain {

// A document as a workspace lists it (keys "T<type><kind><number>").
struct WorkspaceDocument {
    DWORD number = 0;
    WORD type = 0;
    bool hasPos = false;
    DWORD state = 0;  // 1 normal, 2 minimised, 4 maximised; + 8 the command window
    RECT rect{};      // normal rectangle in MDI client coordinates
    std::string path;  // empty: none
    bool hasTextInfo = false;
    DWORD textInfo[4]{};  // 0, first visible line, selection start, selection end
};

// The kinds of document keys.
enum class DocumentKeyKind { Pos, Path, TextInfo };

struct DocumentKey {
    WORD type = 0;
    DocumentKeyKind kind = DocumentKeyKind::Pos;
    DWORD number = 0;
};

// "T", a decimal type below 65536, a kind word ("Pos", "Path", "TxtInfo",
// in any case) and a decimal document number; false for anything else.
bool parseDocumentKey(const std::string& key, DocumentKey& parsed);

// The records of a section's lines ("key=value"), in the order of their
// numbers. Keys of one number form one record; a key whose type differs
// from the record's is ignored; a "Pos" needs all five values, a "Path" a
// path and a "TxtInfo" four values.
std::vector<WorkspaceDocument> parseDocumentRecords(const std::vector<std::string>& lines);

// Up to `count` comma-separated whole numbers of `text` within
// [minimum, maximum] into `values`; the number read before the first that
// is missing or out of its range.
int parseNumberList(const char* text, long long minimum, long long maximum, long long* values, int count);

// MonProps "%u,%u,%u": the grid's columns and rows (default 2) and the view
// count (default 0). False unless all three are there.
bool parseMonitorProps(const char* text, int& columns, int& rows, int& views);

// ImageList: at most `views` buffer numbers (at most 256 characters are
// read); a number that is 0 or above `itemCount` becomes 1.
std::vector<WORD> parseImageList(const char* text, int views, int itemCount);

}  // namespace zylmain

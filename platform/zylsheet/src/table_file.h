#pragma once
// Table files (".zfs"): UTF-8 text that other programs write, one line of
// column headers and then one line per row, cells separated by tabs. A
// cell holding a tab, a line break or a quote is quoted ("..."), a quote
// inside doubled. Unquoted cells that read as decimal numbers are numbers;
// quoted cells are always texts; empty cells are blank. Lines end in
// "\r\n", "\n" or "\r"; a UTF-8 byte-order mark at the start is skipped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zylsheet {

// What a file may hold at most; larger files are refused whole.
constexpr size_t kMaxTableFileBytes = 16u << 20;
constexpr size_t kMaxTableColumns = 1024;
constexpr size_t kMaxTableRows = 65536;
constexpr size_t kMaxTableCells = 500000;
constexpr size_t kMaxTableCellBytes = 32767;

struct TableFileCell {
    enum Kind { Blank, Number, Text };
    Kind kind = Blank;
    std::string text;  // the cell as written (numbers too)
    double number = 0;
    unsigned decimals = 0;  // of a number, as written (at most 12)
};

struct TableFile {
    std::vector<std::string> headers;
    std::vector<std::vector<TableFileCell>> rows;  // ragged as written
};

// Reads the bytes of a table file into `table`. Empty when they are one,
// else why not (the table is then left empty).
std::string readTableFile(std::string_view bytes, TableFile& table);

}  // namespace zylsheet

// Table files opened in table windows: the file is read whole, then shown
// in a new window named after it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "sheet_window.h"
#include "table_file.h"
#include "zylsheet/zylsheet.h"

namespace {

constexpr int kMinColumnCharacters = 10, kMaxColumnCharacters = 40;

// The bytes of the file, or why they cannot be had.
std::string readBytes(const char* path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "the file cannot be opened";
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0) return "the file cannot be read";
    if (size_t(size) > zylsheet::kMaxTableFileBytes)
        return "the file is larger than " + std::to_string(zylsheet::kMaxTableFileBytes) + " bytes";
    file.seekg(0);
    bytes.assign(size_t(size), '\0');
    if (!file.read(bytes.data(), size)) return "the file cannot be read";
    return {};
}

// The characters of UTF-8 text (its bytes that start one).
int characters(const std::string& text) {
    return int(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The headers and cells into the window. The file has no units row: its
// first row is sheet row 0, which row-label start 0 makes the readers'
// data row 1. Columns are as wide as their widest cell, within bounds.
void fill(HWND window, const zylsheet::TableFile& table) {
    shUpdateWindow(window, FALSE);
    shSetRowLabelStart(window, 0);
    std::vector<int> widths(table.headers.size(), kMinColumnCharacters);
    auto widen = [&](size_t column, const std::string& text) {
        if (column >= widths.size()) widths.resize(column + 1, kMinColumnCharacters);
        widths[column] = std::clamp(characters(text) + 1, widths[column], kMaxColumnCharacters);
    };
    for (size_t c = 0; c < table.headers.size(); ++c) {
        shSetHeader(window, int(c), table.headers[c].c_str());
        widen(c, table.headers[c]);
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
        for (size_t c = 0; c < table.rows[r].size(); ++c) {
            const zylsheet::TableFileCell& cell = table.rows[r][c];
            if (cell.kind == zylsheet::TableFileCell::Blank) continue;
            widen(c, cell.text);
            if (cell.kind == zylsheet::TableFileCell::Text) {
                shSetStr(window, int(r), int(c), cell.text.c_str());
                continue;
            }
            shSetCellAttr(window, SHATTR_DECIMALS, cell.decimals);
            shSetDbl(window, int(r), int(c), cell.number);
        }
    }
    shSetCellAttr(window, SHATTR_DECIMALS, 2);
    for (size_t c = 0; c < widths.size(); ++c) shSetColWidth(window, int(c), widths[c]);
    shUpdateWindow(window, TRUE);
}

void tell(LPSTR error, int size, const std::string& why) {
    if (error && size > 0) std::snprintf(error, size_t(size), "%s", why.c_str());
}

}  // namespace

HWND shLoadFile(LPCSTR path, BOOL show, LPSTR error, int errorSize) {
    tell(error, errorSize, "");
    if (!path || !*path) {
        tell(error, errorSize, "no file is named");
        return nullptr;
    }
    std::string bytes;
    std::string why = readBytes(path, bytes);
    zylsheet::TableFile table;
    if (why.empty()) why = zylsheet::readTableFile(bytes, table);
    if (!why.empty()) {
        tell(error, errorSize, why);
        return nullptr;
    }
    HWND window = zylsheet::createTableWindow(nameOf(path).c_str(), show != FALSE);
    if (!window) {
        tell(error, errorSize, "no table window can be made");
        return nullptr;
    }
    fill(window, table);
    return window;
}

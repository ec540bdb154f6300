// Table windows printed page by page with their column headers.
#include "zylbase/printing.h"

#include <zylsheet/zylsheet.h>
#include <zylutil/fonts.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Table {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};

// Copies the whole table first, so that the column widths can be measured over all rows before the
// first page starts.
Table readTable(HWND sheet) {
    Table table;
    const int columns = shGetCols(sheet), rows = shGetRows(sheet);
    char text[1024];
    for (int c = 0; c < columns; ++c) {
        text[0] = '\0';
        shGetHeader(sheet, c, text, sizeof text);
        table.headers.emplace_back(text);
    }
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string>& row = table.rows.emplace_back();
        for (int c = 0; c < columns; ++c) {
            // The buffer is shared by all cells; emptying it keeps the previous cell's text from
            // showing up again if the call writes nothing.
            text[0] = '\0';
            shGetStr(sheet, r, c, text, sizeof text); // numbers as shown, too
            row.emplace_back(text);
        }
    }
    return table;
}

int textWidth(HDC dc, const std::string& text) {
    SIZE size{};
    ::GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
    return size.cx;
}

// Column widths: the widest text plus a gap, narrowed in proportion when
// the table is wider than the page.
std::vector<int> columnWidths(HDC dc, const Table& table, int pageWidth, int gap) {
    std::vector<int> widths;
    for (size_t c = 0; c < table.headers.size(); ++c) {
        int widest = textWidth(dc, table.headers[c]);
        for (const auto& row : table.rows)
            widest = std::max(widest, textWidth(dc, row[c]));
        widths.push_back(widest + gap);
    }
    // Widths 300 and 100 on a page 200 wide become 150 and 50. The division rounds down, so the
    // narrowed columns never add up to more than the page.
    long total = 0;
    for (int w : widths)
        total += w;
    if (total > pageWidth)
        for (int& w : widths)
            w = int(long(w) * pageWidth / total);
    return widths;
}

// DrawText clips to the cell, so text in a narrowed column is cut off instead of running into the
// next one. DT_NOPREFIX prints "&" as it is.
void printLine(HDC dc, const std::vector<std::string>& texts, const std::vector<int>& widths, const RECT& page, int top,
               int height) {
    int x = page.left;
    for (size_t c = 0; c < texts.size(); ++c) {
        RECT cell{x, top, x + widths[c], top + height};
        ::DrawText(dc, texts[c].c_str(), int(texts[c].size()), &cell, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        x += widths[c];
    }
}

bool printPages(HWND sheet, HDC dc, const RECT& page) {
    const Table table = readTable(sheet);
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    // A line is the font height plus a fifth: 20 units give 24. The minimum of 1 keeps the next
    // division from dividing by zero.
    const int lineHeight = std::max(1, int(metrics.tmHeight + metrics.tmExternalLeading) * 6 / 5);
    // With lines of 24, a page 1000 high holds 41 lines, which leaves 40 for rows.
    const int rowsPerPage = (page.bottom - page.top) / lineHeight - 1; // the header line takes one
    if (rowsPerPage < 1) return false;
    const std::vector<int> widths = columnWidths(dc, table, page.right - page.left, metrics.tmAveCharWidth * 2);

    char title[256] = {};
    ::GetWindowText(sheet, title, sizeof title);
    DOCINFO document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title[0] ? title : "Table";
    if (::StartDoc(dc, &document) <= 0) return false;
    bool ok = true;
    size_t next = 0;
    // The test comes last so that a table without rows still gives one page with its headers.
    do {
        ok = ::StartPage(dc) > 0;
        if (!ok) break;
        printLine(dc, table.headers, widths, page, page.top, lineHeight);
        ::MoveToEx(dc, page.left, page.top + lineHeight - 1, nullptr);
        ::LineTo(dc, page.right, page.top + lineHeight - 1);
        for (int line = 1; line <= rowsPerPage && next < table.rows.size(); ++line, ++next)
            printLine(dc, table.rows[next], widths, page, page.top + line * lineHeight, lineHeight);
        ok = ::EndPage(dc) > 0;
    } while (ok && next < table.rows.size());
    // Only a job whose pages all went through is ended normally; otherwise it is dropped.
    if (ok)
        ok = ::EndDoc(dc) > 0;
    else
        ::AbortDoc(dc);
    return ok;
}

} // namespace

extern "C" BOOL PrintSheetStyle(HWND table, HDC dc, const RECT* rect) {
    if (table == nullptr || !::IsWindow(table) || dc == nullptr || rect == nullptr || rect->right <= rect->left ||
        rect->bottom <= rect->top || shGetCols(table) == 0)
        return FALSE;
    LOGFONT font{};
    utlFontSetInfo(&font, "Arial,9,0,0", dc);
    HFONT printFont = ::CreateFontIndirect(&font);
    // The old font is selected again before the new one is deleted, because a GDI object must not
    // be deleted while a device context holds it.
    HGDIOBJ previous = ::SelectObject(dc, printFont);
    const bool ok = printPages(table, dc, *rect);
    ::SelectObject(dc, previous);
    ::DeleteObject(printFont);
    return ok ? TRUE : FALSE;
}

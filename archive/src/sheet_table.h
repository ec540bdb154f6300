#pragma once
// The sheet's records written into a table window (zylsheet), which is
// then printed, copied to the clipboard, or left open for the user.
#include <windows.h>

#include <string>
#include <vector>

#include "dao/variant.h"

class CArcDoc;

enum class SheetTableKind {
    Window = 0,         // left open as a document
    DefaultPrinter = 1, // printed on the default printer
    PrintDialog = 2,    // printed on the printer the print dialog gives
    Clipboard = 3,      // copied to the clipboard
};

struct SheetTableRequest {
    SheetTableKind kind = SheetTableKind::Window;
    bool selectionOnly = false;
    // The grid's pixel widths of the columns; empty: sized to the texts.
    std::vector<int> columnPixels;
    int averageCharWidth = 0;
    // The archive window's text; the table's title begins with it.
    std::string windowText;
    HWND owner = nullptr;
};

// Builds the table of the archive's sheet fields; true when it was printed,
// copied or shown. A database error while reading the records is reported
// and nothing is printed, copied or shown.
bool arcSheetPrintOrCopy(CArcDoc& archive, const SheetTableRequest& request);
// The next table's number (the module's counter of printed or copied
// tables).
int arcSheetTableCounter();

// A cell's text: the value formatted for the field's type (flags: the cache
// cell's marks), with the character handling for field id 24.
std::string arcSheetCellText(const CArcDoc& archive, int fieldIndex, const VARIANT& value, int flags);
// The printable rectangle in millimetres: the margins inside the paper.
RECT arcSheetPrintableMm(const RECT& margins, SIZE paper);

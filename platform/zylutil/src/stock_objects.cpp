/*
 * Hands out fonts and cursors by index, making each on its first request and returning the same
 * handle from then on.
 */
#include "zylutil/stock_objects.h"

#include <map>

namespace {

HGDIOBJ makeStockFont(int height, int weight) {
    // A negative height asks for the character height, not the cell height.
    return ::CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans Serif");
}

HGDIOBJ makeStockObject(int index) {
    switch (index) {
    case 3: return makeStockFont(10, FW_NORMAL);
    case 4: return makeStockFont(12, FW_NORMAL);
    case 5: return makeStockFont(12, FW_NORMAL);
    case 8: return makeStockFont(12, FW_BOLD);
    case 16: return makeStockFont(9, FW_BOLD);
    case 17: return makeStockFont(11, FW_BOLD);
    case 10: return ::LoadCursor(nullptr, IDC_NO);
    case 11: return ::LoadCursor(nullptr, IDC_HAND);
    case 12: return ::LoadCursor(nullptr, IDC_UPARROW);
    case 13: return ::LoadCursor(nullptr, IDC_CROSS);
    default: return nullptr;
    }
}

}  // namespace

extern "C" HGDIOBJ utlGetStockObject(int index) {
    // The handles stay here and are shared between callers, so no caller may delete one.
    static std::map<int, HGDIOBJ> made;
    auto it = made.find(index);
    if (it != made.end()) return it->second;
    HGDIOBJ object = makeStockObject(index);
    // Null is not kept, so a failed creation is tried again.
    if (object) made.emplace(index, object);
    return object;
}

#pragma once
// The utility library's stock objects: fonts and drag cursors shared by
// the libraries, made once and owned by the utility library.
#include <windows.h>

// Fonts: 3 a small text font, 4 the list font, 5 the value font of record
// fields, 8 a bold list font (their labels), 16 the
// small badge font, 17 the badge font. Cursors: 10 no drop, 11 drop
// allowed, 12 drop refused on a locked target, 13 copy. Null for any other
// number.
#define UTL_STOCK_NODROP 10
#define UTL_STOCK_DROP 11
#define UTL_STOCK_LOCKED 12

extern "C" HGDIOBJ utlGetStockObject(int index);

#pragma once
// The layout of a frame's bars as the bar-file tests compare it: the rows
// of each side, the floating and the hidden bars; and the layout of the
// bar-file tests, made in a frame: two rows on top, one bar on each other
// side, one floating, one hidden, one of a reserved id named by its key.
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fixture_bars.h"

struct BarLayout {
    std::map<UINT, std::vector<std::vector<UINT>>> rows;  // by dock bar id
    std::set<UINT> floating;
    std::set<UINT> hidden;
    bool operator==(const BarLayout& other) const {
        return rows == other.rows && floating == other.floating && hidden == other.hidden;
    }
};
void PrintTo(const BarLayout& layout, std::ostream* out);
BarLayout layoutOf(CFrameWnd* frame);

// The bars of the layout.
constexpr UINT kTopFirst = 7301, kTopSecond = 7302, kTopRow2 = 7303, kBottom = 7304, kLeft = 7305, kRight = 7306,
               kFloating = 7307, kHidden = 7308, kReserved = 5;
constexpr const char* kReservedKey = "Report edit bar";

class BarLayoutFixture : public BarsFixture {
protected:
    // Makes the layout; the reserved bar gets `reservedId` (its id is given
    // at run time, so it may differ between sessions).
    void makeLayout(UINT reservedId = kReserved);
    // The bar file in use.
    std::string barFile();
};

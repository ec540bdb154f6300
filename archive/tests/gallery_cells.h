#pragma once
// The gallery's cells found in a picture by gallery_cells.py (class 1
// thumbnails): place, selection frame and a red thumbnail.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace arctest {

struct GalleryCell {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool framed = false, red = false;
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return top + 50; }
};

// The cells in reading order; area (x, y, width, height) limits the search.
inline std::vector<GalleryCell> galleryCells(const std::filesystem::path& png,
                                             const std::vector<std::string>& area = {}) {
    std::vector<std::string> args{(orvtest::sourceDir() / "archive/tests/gallery_cells.py").string(), png.string()};
    args.insert(args.end(), area.begin(), area.end());
    const auto r = orvtest::runTool(orvtest::kPython, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<GalleryCell> cells;
    std::istringstream lines(r.out);
    for (GalleryCell c; lines >> c.left >> c.top >> c.right >> c.bottom >> c.framed >> c.red;) cells.push_back(c);
    return cells;
}

// The reading-order indices of the framed cells.
inline std::vector<int> framedCells(const std::vector<GalleryCell>& cells) {
    std::vector<int> framed;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].framed) framed.push_back(static_cast<int>(i));
    return framed;
}

}  // namespace arctest

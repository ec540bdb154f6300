#pragma once
// The archive gallery's cells as the desktop shows them, for the desktop
// tests of the archive window.
#include <sstream>
#include <string>
#include <vector>

#include "../../../archive/tests/gallery_cells.h"
#include "desktop_session.h"

namespace desktop {

// The gallery's cells in a screenshot (kept as name) of the window, in
// reading order.
inline std::vector<arctest::GalleryCell> galleryOnScreen(const std::string& window, const std::string& name) {
    const std::vector<std::string> shot = screenshotArea(name, windowGeometry(window));
    return arctest::galleryCells(shot[0], {shot.begin() + 1, shot.end()});
}

// The cells as text for a failure message: place, frame and red thumbnail.
inline std::string describeCells(const std::vector<arctest::GalleryCell>& cells) {
    std::ostringstream out;
    for (const arctest::GalleryCell& c : cells)
        out << "[" << c.left << "," << c.top << (c.framed ? " framed" : "") << (c.red ? " red" : "") << "] ";
    return out.str();
}

}  // namespace desktop

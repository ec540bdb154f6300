#pragma once
// Paints the parts of gallery cells that need no archive data: the
// background, the cell frames, the selection frames and the labels.
#include <string>

#include "gallery_layout.h"

struct GalleryCellLook {
    bool selected = false;
    std::string label;
};

class GalleryPainter {
public:
    static void PaintBackground(HDC dc, const RECT& client);
    // A cell's raised frame: light top and left edges, a shadow inside the
    // black right and bottom edges, the button face within.
    static void PaintRaisedFrame(HDC dc, const RECT& frame);
    // The cell's thumbnail area is left in the button face colour, ready
    // for the thumbnail or the placeholder.
    static void PaintCell(HDC dc, const GalleryLayout& layout, int cell, const GalleryCellLook& look, bool focus);
};

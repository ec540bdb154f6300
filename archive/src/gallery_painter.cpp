/*
 * Draws the fixed parts of a gallery cell with GDI fills in system colours, at the rectangles
 * GalleryLayout gives. PaintCell works from the outside in: selection ring, raised frame, then
 * label. Later fills overwrite the edges of earlier ones, so their order matters. Nothing is kept
 * between calls.
 */
#include "gallery_painter.h"

#include <windows.h>

#include "zylutil/stock_objects.h"

namespace {

void fill(HDC dc, int left, int top, int right, int bottom, int sysColor) {
    const RECT r{left, top, right, bottom};
    // FillRect takes a system colour index plus one in place of a brush handle, so there is no
    // brush to create or delete.
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(sysColor + 1)));
}

// The four strips of width w just outside r.
void ring(HDC dc, const RECT& r, int w, int sysColor) {
    // The upper and lower strips include the corners; the side strips only fill the height between
    // them.
    fill(dc, r.left - w, r.top - w, r.right + w, r.top, sysColor);
    fill(dc, r.left - w, r.bottom, r.right + w, r.bottom + w, sysColor);
    fill(dc, r.left - w, r.top, r.left, r.bottom, sysColor);
    fill(dc, r.right, r.top, r.right + w, r.bottom, sysColor);
}

}  // namespace

void GalleryPainter::PaintBackground(HDC dc, const RECT& client) {
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
}

void GalleryPainter::PaintRaisedFrame(HDC dc, const RECT& c) {
    fill(dc, c.left + 1, c.top + 1, c.right - 2, c.bottom - 2, COLOR_BTNFACE);
    fill(dc, c.left, c.top, c.right, c.top + 1, COLOR_BTNHIGHLIGHT);
    fill(dc, c.left, c.top, c.left + 1, c.bottom, COLOR_BTNHIGHLIGHT);
    fill(dc, c.right - 2, c.top + 1, c.right - 1, c.bottom - 1, COLOR_BTNSHADOW);
    fill(dc, c.left + 1, c.bottom - 2, c.right - 1, c.bottom - 1, COLOR_BTNSHADOW);
    // Drawn last, black takes the upper right and lower left corner pixels from the highlight
    // lines.
    const RECT black{c.right - 1, c.top, c.right, c.bottom}, blackBottom{c.left, c.bottom - 1, c.right, c.bottom};
    FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(dc, &blackBottom, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void GalleryPainter::PaintCell(HDC dc, const GalleryLayout& layout, int cell, const GalleryCellLook& look, bool focus) {
    const RECT c = layout.CellRect(cell);
    // An unselected cell gets its ring too, in the background colour, which wipes out a former
    // selection frame.
    ring(dc, c, 3, look.selected ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    PaintRaisedFrame(dc, c);

    RECT label = layout.LabelRect(cell);
    const bool marked = look.selected && focus;
    fill(dc, label.left, label.top, label.right, label.bottom,
         look.selected ? (focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW);
    const HGDIOBJ oldFont = SelectObject(dc, utlGetStockObject(3));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(marked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text{label.left + 5, label.top, label.right - 5, label.bottom};  // the width less 10 pixels
    DrawText(dc, look.label.c_str(), -1, &text, DT_SINGLELINE | DT_CENTER | DT_BOTTOM | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
    // One pixel larger on each side, so that the sunken edge lies around the label and not over
    // its text.
    RECT border{label.left - 1, label.top - 1, label.right + 1, label.bottom + 1};
    DrawEdge(dc, &border, BDR_SUNKENOUTER, BF_RECT);
}

// Gallery cells painted into a window, saved as PNG and read back with
// Pillow: selection frames, cell edges and label colours.
#include "gallery_painter.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "orvtest/orvtest.h"
#include "png_pixels.h"

namespace {

// Paints six gallery cells from a window procedure, has the window rendered to a PNG and compares
// chosen pixels with the system colours they should carry. Painting and probing each build a
// layout through the same function, so both work from identical cell rectangles, and a change to
// the arrangement moves cells and probes together. The window has to exist until the PNG is
// written; after that only the file and a fresh layout are needed.
GalleryLayout paintedLayout() {
    GalleryLayout layout;
    layout.SetThumbnailClass(1);
    layout.Arrange(500, 300, 0, 0);  // 3 columns, 2 rows
    return layout;
}

// Cells 1 and 4 are selected; the view has the focus.
LRESULT CALLBACK paintCells(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Window creation depends on this too: DefWindowProc answers WM_NCCREATE with TRUE, and a 0
    // there would make CreateWindowEx fail.
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    GalleryPainter::PaintBackground(dc, client);
    const GalleryLayout layout = paintedLayout();
    for (int cell = 0; cell < 6; ++cell) {
        // No probe reads cell 5; its overlong name shows only in the saved picture.
        const std::string name =
            cell == 5 ? "a record name far too long for its label" : "record " + std::to_string(cell);
        GalleryPainter::PaintCell(dc, layout, cell, {cell == 1 || cell == 4, name}, true);
    }
    EndPaint(window, &paint);
    return 0;
}

TEST(GalleryPainter, FramesAndLabelsShowTheSelection) {
    // The class has no background brush, so the colour between the cells comes from
    // PaintBackground.
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = paintCells;
    windowClass.lpszClassName = "GalleryPainterTest";
    RegisterClass(&windowClass);
    const HWND window = CreateWindowEx(0, "GalleryPainterTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 320, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const std::string png = (orvtest::tempDir() / "gallery_cells.png").string();
    ASSERT_TRUE(winRenderWindowToImage(window, png.c_str()));
    DestroyWindow(window);
    UnregisterClass("GalleryPainterTest", nullptr);

    const GalleryLayout layout = paintedLayout();
    const RECT c0 = layout.CellRect(0), c1 = layout.CellRect(1);
    const RECT l0 = layout.LabelRect(0), l1 = layout.LabelRect(1);
    struct Probe {
        POINT at;
        int sysColor;  // -1: black
        const char* what;
    };
    // A RECT excludes its right and bottom: right - 1 is the cell's last column and right - 2 the
    // one inside it, while left - 2 and bottom + 2 lie outside the cell, where the selection frame
    // runs.
    const Probe probes[] = {
        {{c0.left - 2, c0.top + 30}, COLOR_BTNFACE, "no selection frame on cell 0"},
        {{c1.left - 2, c1.top + 30}, COLOR_HIGHLIGHT, "selection frame left of cell 1"},
        {{c1.left + 30, c1.bottom + 2}, COLOR_HIGHLIGHT, "selection frame below cell 1"},
        {{c0.left, c0.top + 30}, COLOR_BTNHIGHLIGHT, "the cell's left edge"},
        {{c0.right - 1, c0.top + 30}, -1, "the cell's right edge"},
        {{c0.left + 30, c0.bottom - 1}, -1, "the cell's bottom edge"},
        {{c0.right - 2, c0.top + 30}, COLOR_BTNSHADOW, "the shadow inside the right edge"},
        {{c0.left + 60, c0.top + 60}, COLOR_BTNFACE, "the thumbnail area"},
        {{l0.left + 2, l0.top + 2}, COLOR_WINDOW, "the label of an unselected record"},
        {{l1.left + 2, l1.top + 2}, COLOR_HIGHLIGHT, "the label of a selected record with the focus"},
        {{5, 5}, COLOR_BTNFACE, "the background"},
    };
    std::vector<POINT> at;
    for (const Probe& p : probes) at.push_back(p.at);
    const std::vector<COLORREF> found = arctest::pngPixels(png, at);
    // A short result stops the test here, because the loop pairs found[i] with probes[i] by index.
    ASSERT_EQ(found.size(), std::size(probes));
    // System colour indices start at 0, so -1 cannot collide with one.
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i], probes[i].sysColor < 0 ? RGB(0, 0, 0) : GetSysColor(probes[i].sysColor)) << probes[i].what;
}

}  // namespace

#pragma once
// The inverting lines the graph tools and picks draw on the view while the
// mouse moves (drawn twice at one place they leave the graph as it was),
// and the plot's rectangle in the view's client coordinates.
#include <windows.h>

namespace spectra_tool_lines {

// The plot (logical 0 to 10000 on both axes) in client coordinates.
RECT plotRect();

// A vertical line at a logical x or a horizontal one at a logical y, over
// the whole plot, drawn with the not-XOR pen on a device context of the
// view held for the tool.
class InvertLine {
public:
    InvertLine() = default;
    InvertLine(const InvertLine&) = delete;
    InvertLine& operator=(const InvertLine&) = delete;
    ~InvertLine() { end(); }

    // FALSE when no device context can be had (the tool stays idle).
    bool begin(HWND view, HPEN pen, bool vertical);
    // Erases the line where it stands and draws it at `logical`.
    void moveTo(LONG logical);
    // Erases the line and gives the device context back.
    void end();
    bool running() const { return dc_ != nullptr; }

private:
    void draw(LONG logical);

    HWND view_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ oldPen_ = nullptr;
    int oldRop_ = 0;
    bool vertical_ = true;
    bool drawn_ = false;
    LONG at_ = 0;
};

// A segment between two logical points drawn inverting on the tool's
// device context (the rubber lines of the table picks).
void invertSegment(HDC dc, POINT from, POINT to);

}  // namespace spectra_tool_lines

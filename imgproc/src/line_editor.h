#pragma once
// The separation line editor's shared state: the network of the separator's
// lines shown over a display copy of the source, the tools' undo steps and
// the drawing of items into the copy's overlay bits.
#include <kpx/networks.h>

#include <windows.h>

#include <vector>

namespace imgproc {

// Flags of the network's items that the editor keeps.
enum : DWORD {
    kLineActive = 0x10,   // part of the result, shown
    kLinePending = 0x20,  // part of the connection the connect tool shows
};

// The low bits of 8-bit display values kept for drawn lines: 1 when the
// display animates every palette entry, one more bit each time the animated
// entries halve.
DWORD sepOverlayMask();
// The display copy of a grey source: 8-bit values (a 16-bit source through
// its display map) with the overlay bits cleared. FALSE for a source of
// more than 2 bytes a pixel.
BOOL sepDisplayCopy(WORD source, WORD destination);
// Loads the animated palette that shows overlay bits in orange.
void sepOverlayPalette();

// What one tool action changed.
// What one tool action changed: items it deactivated, or (`activated`) the
// ones it activated.
struct LineEditStep {
    std::vector<int> lines;
    std::vector<int> blobs;
    bool activated = false;
    bool empty() const { return lines.empty() && blobs.empty(); }
};

struct LineEditor {
    HKPXNET network = nullptr;
    HKPXIMG view = nullptr;  // on the display copy
    DWORD mask = 1;
    double radius = 10.0;    // of the circle tools, pixels
    bool toolRunning = false;

    // Scaled distance of d pixels, and a pixel position in scaled units.
    double scaled(double d) const;
    double scaledX(double x) const { return x * network->scaleX; }
    double scaledY(double y) const { return y * network->scaleY; }

    DWORD& lineFlags(int line) { return network->lines[line].flags; }
    DWORD& blobFlags(int blob) { return network->blobs->blobs[blob].flags; }
    int lineCount() const { return network->lineCount; }
    int blobCount() const { return network->blobs->count; }
    bool lineActive(int line) const { return (network->lines[line].flags & kLineActive) != 0; }
    bool blobActive(int blob) const { return (network->blobs->blobs[blob].flags & kLineActive) != 0; }
    // TRUE when a segment attached to the blob is active.
    bool blobTouchesActive(int blob) const;

    // Draws the item (flag 16 set, or 16 or 32 with `pendingShown`) or
    // erases it, thickened as the view's zoom asks unless `thin`. FALSE
    // without memory.
    bool showLine(int line, bool pendingShown = false, bool thin = false);
    bool showBlob(int blob, bool pendingShown = false, bool thin = false);
    // Every item shown anew; the views updated.
    bool showAll(bool thin = false);
    // Clears the overlay bits of the whole copy.
    bool clearOverlay();
    // Sets or clears flag 16 on every item.
    void activateAll(bool on);
    // The segments deactivated with those of their end blobs that touch no
    // active segment any more, all erased: the step (empty when none was
    // active). FALSE without memory.
    bool removeLines(const std::vector<int>& lines, LineEditStep* step);
    // Turns the step's items back: activated ones off, deactivated ones on.
    bool undo(const LineEditStep& step);
    void updateViews() const;
};

// The path through the network from blob `from` towards blob `to` (at most
// 200 steps): the segments and the blobs after the start. Nothing for bad
// numbers.
void sepWalkPath(const LineEditor& editor, int from, int to, std::vector<int>* lines, std::vector<int>* blobs);

// The tools; each answers 1 when left normally, 0 after a failure.
int sepPickTool(LineEditor& editor);
int sepCircleTool(LineEditor& editor, bool brush);
int sepPolygonTool(LineEditor& editor);
int sepJunctionTool(LineEditor& editor);
int sepConnectTool(LineEditor& editor);

}  // namespace imgproc

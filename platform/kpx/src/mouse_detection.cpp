// Moving a detection's particles with the mouse: their outlines follow a
// drag over the focused view.
#include "kpx/mouse.h"
#include "mouse_figures.h"
#include "mouse_loop.h"
#include "particle_shapes.h"

#include <utility>

namespace kpx::mouse_detection_local {

// Shows the outline pixels moved by (dx, dy) as the tool's figure.
void showMoved(const std::vector<std::vector<double>>& outlines, POINT by)
{
    std::vector<OverlayItem>& figures = toolFigures();
    figures.clear();
    for (const std::vector<double>& chain : outlines) {
        OverlayItem item = toolFigure(OverlayShape::Cells, chain);
        for (size_t i = 0; i + 1 < item.points.size(); i += 2) {
            item.points[i] += by.x;
            item.points[i + 1] += by.y;
        }
        item.filled = true;
        item.fill = item.colour;
        figures.push_back(std::move(item));
    }
}

}  // namespace kpx::mouse_detection_local

extern "C" int mouMoveDetection(WORD detection, int* dx, int* dy)
{
    namespace local = kpx::mouse_detection_local;
    if (dx == nullptr || dy == nullptr)
        return 0;
    const std::vector<std::vector<double>> outlines = kpx::detectionOutlineCells(detection, 0, 0);
    if (outlines.empty())
        return 0;
    local::showMoved(outlines, POINT{0, 0});
    kpx::showToolFigures();
    bool dragging = false;
    POINT press{0, 0};
    POINT moved{0, 0};
    int end = kpx::runTool([&](const kpx::ToolEvent& e) {
        if (int other = kpx::otherButton(e); other != 0)
            return other;
        if (kpx::leftDown(e)) {
            dragging = true;
            press = e.pixel;
        } else if (dragging && (e.message == WM_MOUSEMOVE || e.message == WM_LBUTTONUP)) {
            moved = POINT{e.pixel.x - press.x, e.pixel.y - press.y};
            local::showMoved(outlines, moved);
            if (e.message == WM_LBUTTONUP)
                return KPX_MOUSE_LEFT;
        }
        return 0;
    });
    // Without a focused view the tool did not run and left its figure.
    kpx::toolFigures().clear();
    if (end == KPX_MOUSE_LEFT) {
        *dx = moved.x;
        *dy = moved.y;
    }
    return end;
}

// The drawing kit's tools on a report page: the rectangle with the grid
// step for an empty extent, the polyline as a report line, and every new
// shape inserted as the report's own undoable insertion.
#include "report_controller.h"

#include "line_component.h"
#include "report_module.h"

namespace {

constexpr double kLogicalPerMillimetre = 10;

}  // namespace

void CZylReportController::EndRectangleTool(UINT flags, POINT device) {
    CRect rect = EndDraggedRect(flags, device);
    CZylReportOptions& options = repGetModule().m_options;
    if (GetViewport() && options.GetShowGrid(TRUE)) {
        // A click places one grid cell rather than nothing; the step is
        // truncated to whole logical units.
        const auto step = [&](float distance) {
            return LONG(double(CODMeasure(distance, WORD(options.GridUnit)).GetMillimetres()) * kLogicalPerMillimetre);
        };
        if (rect.Width() == 0) rect.right = rect.left + step(options.GridDistanceX);
        if (rect.Height() == 0) rect.bottom = rect.top + step(options.GridDistanceY);
    }
    // The kit's rectangle is selected once it is on the page.
    EndDrawingTool();
    auto* rectangle = new CODRectComponent(rect);
    PrepareNewComponent(rectangle);
    InsertComponent(rectangle, CODInsertCommand::kSelectInserted);
}

void CZylReportController::OnPolylineRightButtonUp(UINT flags, POINT device) {
    if (GetDrawnPoints().size() < 2) {
        OnDrawingDoubleClick(flags, device);
        return;
    }
    auto* line = new CZylReportLineComponent;
    line->Create(GetDrawnPoints());
    PlaceDrawnComponent(line);
}

CODCommand* CZylReportController::InsertNewComponent(CODComponent* component) { return InsertComponent(component); }

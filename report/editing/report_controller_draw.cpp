// The drawing kit's tools on a report page: the rectangle with the grid
// step for an empty extent, the polyline as a report line, and every new
// shape inserted as the report's own undoable insertion.
#include "report_controller.h"

#include "line_component.h"
#include "report_kit_commands.h"
#include "report_model.h"
#include "report_module.h"

namespace {

constexpr double kLogicalPerMillimetre = 10;

// The new component with a name of its own on the page, inserted by the
// report's insert command; the command, or null when it did not run.
CODCommand* insertOnPage(CZylReportController& controller, CODComponent* component) {
    CZylReportModel* model = controller.GetModel();
    if (!model) {
        delete component;
        return nullptr;
    }
    model->MakeUniqueName(component, FALSE);
    auto* command = new CZylReportKitCommand14(model);
    command->GetComponents().Add(component);
    return controller.ExecuteCommand(command);
}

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
    auto* shape = new CODRectComponent(rect);
    EndDrawingTool();
    PrepareNewComponent(shape);
    if (insertOnPage(*this, shape)) Select(shape, FALSE);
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

CODCommand* CZylReportController::InsertNewComponent(CODComponent* component) {
    return insertOnPage(*this, component);
}

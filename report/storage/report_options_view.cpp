// The options that the open report shows: grid and snapping in the page
// viewport, and the paper in the page model's page setup. Setters that need
// a viewport or a model raise error 1001 before they change a field.
#include "report_options.h"

#include "report_accessors.h"
#include "report_model.h"
#include "report_viewport.h"

#include <utility>

UINT CZylReportOptions::GetShowGrid(BOOL fromViewport) {
    if (fromViewport) ShowGrid = UINT(repGetCurrentViewport(FALSE)->IsGridVisible());
    return ShowGrid;
}

UINT CZylReportOptions::GetSnapToGrid(BOOL fromViewport) {
    if (fromViewport) SnapToGrid = UINT(repGetCurrentViewport(FALSE)->IsSnapToGrid());
    return SnapToGrid;
}

UINT CZylReportOptions::SetShowGrid(UINT show) {
    CZylReportViewport* viewport = repGetCurrentViewport(FALSE);
    const UINT previous = std::exchange(ShowGrid, show);
    viewport->SetGridVisible(BOOL(show));
    viewport->Redraw();
    return previous;
}

UINT CZylReportOptions::SetSnapToGrid(UINT snap) {
    CZylReportViewport* viewport = repGetCurrentViewport(FALSE);
    const UINT previous = std::exchange(SnapToGrid, snap);
    viewport->SetSnapToGrid(BOOL(snap));
    viewport->Redraw();
    return previous;
}

float CZylReportOptions::SetGridDistanceX(float distance) {
    CZylReportViewport* viewport = repGetCurrentViewport(FALSE);
    const float previous = std::exchange(GridDistanceX, distance);
    viewport->SetGridSpacing(CODMeasure(distance, WORD(GridUnit)), viewport->GetGridSpacingY());
    viewport->Redraw();
    return previous;
}

float CZylReportOptions::SetGridDistanceY(float distance) {
    CZylReportViewport* viewport = repGetCurrentViewport(FALSE);
    const float previous = std::exchange(GridDistanceY, distance);
    viewport->SetGridSpacing(viewport->GetGridSpacingX(), CODMeasure(distance, WORD(GridUnit)));
    viewport->Redraw();
    return previous;
}

// Without an open report only the field changes.
UINT CZylReportOptions::SetShowBorder(UINT show) {
    const UINT previous = std::exchange(ShowBorder, show);
    if (CZylReportViewport* viewport = repGetCurrentDoc(TRUE) ? repGetCurrentViewport(TRUE) : nullptr) {
        viewport->SetShowBorder(show);
        viewport->Redraw();
    }
    return previous;
}

// The page setup's own paper size follows with SetPageSize.
UINT CZylReportOptions::SetPageOrientation(UINT orientation) {
    CZylReportModel* model = repGetCurrentModel(FALSE);
    CODPageSettings settings = model->GetPageSettings();
    const UINT previous = std::exchange(PageOrientation, orientation);
    settings.m_orientation = int(orientation);
    model->SetPageSettings(settings);
    return previous;
}

UINT CZylReportOptions::SetPageSize(UINT paper) {
    CZylReportModel* model = repGetCurrentModel(FALSE);
    CZylReportViewport* viewport = repGetCurrentViewport(FALSE);
    CODPageSettings settings = model->GetPageSettings();
    const UINT previous = std::exchange(PageSize, paper);
    int32_t width = 0, height = 0;  // tenths of a millimetre
    GetPaperSize(width, height);
    settings.m_paperWidth = width * 10;
    settings.m_paperHeight = height * 10;
    viewport->SetMapMode(MM_ANISOTROPIC);
    viewport->UpdateLayout();
    model->SetPageExtent(CSize(width, height));
    model->SetPageSettings(settings);
    return previous;
}

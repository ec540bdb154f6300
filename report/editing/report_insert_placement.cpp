// The insert tools under the mouse: the press, the rubber band while the
// button is held, and the new component at the release, placed by a click
// at its default size or in the dragged rectangle.
#include "report_controller.h"

#include "auto_text.h"
#include "auto_text_dialog.h"
#include "diagram_component.h"
#include "graph_component.h"
#include "image_frame.h"
#include "insert_tools.h"
#include "line_component.h"
#include "page_record.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "table_component.h"
#include "text_component.h"

#include <memory>

namespace {

// The rectangle of a click: the default size centred on the point; the
// zoom's reaches its size away from the point on every side.
CRect clickRectangle(const RepInsertTool& tool, POINT at) {
    const CODUnitConverter* converter = repGetUnitConverter(FALSE);
    const LONG w = converter->ToLogicalX(CODMeasure(tool.width, OD_MILLIMETER));
    const LONG h = converter->ToLogicalY(CODMeasure(tool.height, OD_MILLIMETER));
    if (tool.tool == RepTool::DetailZoom) return CRect(at.x - w, at.y - h, at.x + w, at.y + h);
    CRect r(at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2);
    if (tool.keptNonNegative) {
        if (r.top < 0) r.OffsetRect(0, -r.top);
        if (r.left < 0) r.OffsetRect(-r.left, 0);
    }
    return r;
}

// The contents of a new table, diagram or graph are asked for only on a
// document's own page while no records wait to be saved.
bool contentsWanted(const CZylReportModel& model) {
    return model.GetReportType() != "Template" && model.GetCurrentPage().m_pageNumber != kTemplatePageNumber &&
           !repHasQueuedRecords();
}

// A diagram or graph in the rectangle; its picture is chosen when wanted.
template <class Chart>
void placeChart(CZylReportController& controller, const CRect& r, BOOL (Chart::*choose)(BOOL)) {
    auto chart = std::make_unique<Chart>();
    chart->Create(r);
    repInitPictureComponent(chart.get());
    controller.KeepInsidePage(chart.get());
    Chart* placed = chart.get();
    if (controller.InsertComponent(chart.release()) && contentsWanted(*controller.GetModel())) (placed->*choose)(FALSE);
}

}  // namespace

void CZylReportController::pressInsertTool(CPoint point) {
    const RepInsertTool* tool = repInsertToolOfState(GetState());
    if (!tool || GetState() != tool->armed || tool->pressed < 0) return;
    if (tool->tool == RepTool::DetailZoom) OnZoomToolDown(point);
    else SetState(tool->pressed);
}

void CZylReportController::moveInsertTool(UINT flags, CPoint point) {
    const RepInsertTool* tool = repInsertToolOfState(GetState());
    if (!tool || GetState() == tool->armed) return;
    if (GetState() == tool->pressed) BeginInsertRect(tool->dragging);
    TrackInsertRect(flags, point);
}

// The band starts where the button went down, on the grid while it snaps
// and on the page's edge when the press was beside the page.
void CZylReportController::BeginInsertRect(int draggingState) {
    BeginTracking();
    POINT anchor = SnapPoint(GetAnchorLogical());
    if (const CODModel* model = GetKitModel()) model->AdjustTwoPoints(&anchor, &anchor, CODModel::kKeepOnPage);
    SetAnchorLogical(anchor);
    SetState(draggingState);
}

void CZylReportController::TrackInsertRect(UINT flags, CPoint point) {
    POINT at = point;
    DPtoLP(&at);
    at = SnapPoint(at);
    LPtoDP(&at);
    if (flags & kODShift) at = ConstrainPoint(GetAnchorDevice(), at);
    const RepInsertTool* tool = repInsertToolOfState(GetState());
    if (tool && tool->tool == RepTool::Line) DrawRubberLine(at);
    else DrawRubberBand(at);
}

// The two ends of the drag in logical units: the end constrained with
// Shift and on the grid while it snaps; both kept on the page.
static void dragEnds(const CODController& controller, UINT flags, POINT device, POINT* start, POINT* end) {
    if (flags & kODShift) device = CODController::ConstrainPoint(controller.GetAnchorDevice(), device);
    controller.DPtoLP(&device);
    *start = controller.GetAnchorLogical();
    *end = controller.SnapPoint(device);
    if (const CODModel* model = controller.GetKitModel()) model->AdjustTwoPoints(start, end, CODModel::kKeepOnPage);
}

CRect CZylReportController::dragRectangle(UINT flags, CPoint point) {
    POINT start{}, end{};
    dragEnds(*this, flags, point, &start, &end);
    CRect r(start, end);
    r.NormalizeRect();
    return r;
}

// `state` is the tool's state before the kit's release handling.
void CZylReportController::releaseInsertTool(int state, UINT flags, CPoint point) {
    const RepInsertTool* tool = repInsertToolOfState(state);
    if (!tool || (state == tool->armed && tool->pressed >= 0)) return;
    try {
        if (state == tool->armed) {
            placeGroup(point);
        } else if (tool->tool == RepTool::Line) {
            if (state == tool->dragging) placeLine(flags, point);
        } else if (tool->tool == RepTool::DetailZoom) {
            const CRect r = state == tool->dragging ? dragRectangle(flags, point) : CRect();
            POINT at = point;
            DPtoLP(&at);
            placeZoom(r.Width() != 0 && r.Height() != 0 ? r : clickRectangle(*tool, at));
        } else {
            const CRect r = state == tool->dragging ? dragRectangle(flags, point) : CRect();
            POINT at = point;
            DPtoLP(&at);
            placeInRectangle(*tool, r.Width() != 0 && r.Height() != 0 ? r : clickRectangle(*tool, at));
        }
    } catch (CException*) {
        endTool(*tool);
        throw;
    }
    if (tool->tool == RepTool::DetailZoom) CancelZoomTool();
    else EndTool();
}

// A tool that failed ends as its kind asks.
void CZylReportController::endTool(const RepInsertTool& tool) {
    switch (tool.tool) {
        case RepTool::Table:
        case RepTool::Diagram:
        case RepTool::Line: EndTool(); break;
        case RepTool::DetailZoom: CancelZoomTool(); break;
        default: EndInsertTool(); break;
    }
}

void CZylReportController::placeInRectangle(const RepInsertTool& tool, const CRect& r) {
    switch (tool.tool) {
        case RepTool::ImageFrame: {
            auto frame = std::make_unique<CZylReportImage>();
            frame->CreateParts(r.left, r.top, r.right, r.bottom);
            frame->NotifyParts();
            KeepInsidePage(frame.get());
            InsertComponent(frame.release());
            break;
        }
        case RepTool::Text: placeText(r); break;
        case RepTool::AutoText: {
            auto text = std::make_unique<CZylReportAutoText>();
            text->SetRect(r);
            if (repChooseAutoTextKind(text.get()) != 0) return;
            text->InitDefaults();
            KeepInsidePage(text.get());
            InsertComponent(text.release());
            break;
        }
        case RepTool::Table: {
            auto table = std::make_unique<CZylReportTableComponent>();
            table->Create(r);
            KeepInsidePage(table.get());
            CZylReportTableComponent* placed = table.get();
            if (InsertComponent(table.release()) && contentsWanted(*GetModel())) placed->ChooseSheet(FALSE);
            break;
        }
        case RepTool::Diagram: placeChart(*this, r, &CZylReportDiagramComponent::ChooseDiagram); break;
        case RepTool::Graph: placeChart(*this, r, &CZylReportSpectraComponent::ChooseGraph); break;
        default: break;
    }
}

// A new text is edited in place at once.
void CZylReportController::placeText(const CRect& r) {
    auto text = std::make_unique<CZylReportTextComponent>();
    text->SetValue(REP_PROP_KIT_TEXT_EDIT, 0);
    text->SetRect(r);
    text->InitDefaults();
    KeepInsidePage(text.get());
    CZylReportTextComponent* placed = text.get();
    if (InsertComponent(text.release())) EditInPlace(placed);
}

// Also a line whose ends meet is placed.
void CZylReportController::placeLine(UINT flags, CPoint point) {
    POINT ends[2]{};
    dragEnds(*this, flags, point, &ends[0], &ends[1]);
    auto line = std::make_unique<CZylReportLineComponent>();
    line->Create(ends, 2);
    KeepInsidePage(line.get());
    InsertComponent(line.release());
}

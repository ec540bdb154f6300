// Page navigation of the report document and the selection status it
// shows in its frame.
#include "report_accessors.h"
#include "report_doc.h"
#include "report_frame.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "report_view.h"
#include "rep_util.h"
#include "selection_status.h"

#include <afx/frame.h>

namespace {

constexpr LONG kGotoRefused = 5170041;
constexpr LONG kAppendRefused = 5170021;
constexpr LONG kInsertRefused = 5170121;
constexpr int kNoFrame = 1001;

UINT anchorOf(const CODComponent* component, UINT fallback) {
    int mode = 0;
    return component->GetValue(REP_PROP_ANCHOR_MODE, mode) ? UINT(mode) : fallback;
}

// The margin anchor only when every selected component has it.
UINT commonAnchor(const CODComponentSet& selection, UINT fallback) {
    for (int i = 0; i < selection.GetSize(); ++i) {
        int mode = 0;
        // A component without the property counts as a mismatch. Components that all share another
        // mode still get the fallback: 2, 2, 2 gives 2, but 1, 1, 1 gives the fallback. An empty
        // selection would give 2, so the caller handles that case first.
        if (!selection.GetAt(i)->GetValue(REP_PROP_ANCHOR_MODE, mode) || mode != 2) return fallback;
    }
    return 2;
}

// The error number of a caught exception: the report module's own, else 1001.
int errorOf(CException* e) {
    const int error = repErrorNumber(e);
    return error ? error : 1001;
}

// Runs a change of page: 0, or after a failure the status shown again,
// the failure reported and its error number answered.
template <class Change>
int changePage(CZylReportDoc* document, Change change) {
    try {
        change();
    } catch (CException* e) {
        repUpdateSelectionStatus(document);
        const int error = errorOf(e);
        repReportException(e);
        return error;
    }
    return 0;
}

void redraw(CZylReportDoc* document) {
    CZylReportView* view = document->GetReportView();
    if (view && view->GetSafeHwnd()) view->Invalidate();
}

}  // namespace

repStatusValues repSelectionStatus(const CODComponentSet* selection, BOOL hasConverter,
                                   const CZylReportOptions& options) {
    repStatusValues v{-1.0, -1.0, -1.0, -1.0};
    if (!selection || !hasConverter) return v;
    const WORD unit = options.DocumentUnit;
    // With nothing selected the page's own size is shown, already in the document unit, so this
    // returns before the conversion below.
    if (selection->GetSize() == 0)
        return {0.0, 0.0, options.GetPageWidth(unit), options.GetPageHeight(unit)};
    UINT anchor = options.DefaultAnchorMode;
    if (selection->GetSize() == 1) {
        const CODComponent* component = selection->GetAt(0);
        const CRect bounds = component->GetBounds();
        const CPoint position = component->GetPosition();
        // Component coordinates are tenths of a millimetre: a width of 250 becomes 25.0. The later
        // steps start from millimetres.
        v = {position.x * 0.1, position.y * 0.1, bounds.Width() * 0.1, bounds.Height() * 0.1};
        anchor = anchorOf(component, anchor);
    } else {
        const CRect bounds = repGetSelectionBounds(selection);
        // Height keeps its tenths like the width.
        v = {bounds.left * 0.1, bounds.top * 0.1, (bounds.right - bounds.left) * 0.1, (bounds.bottom - bounds.top) * 0.1};
        anchor = commonAnchor(*selection, anchor);
    }
    // Only the corner depends on the anchor; width and height are extents. This runs while the
    // values are still millimetres, the unit both calls are told, so the conversion must come
    // after it.
    v.x = options.ToMarginX(anchor, OD_MILLIMETER, OD_MILLIMETER, v.x);
    v.y = options.ToMarginY(anchor, OD_MILLIMETER, OD_MILLIMETER, v.y);
    for (double* value : {&v.x, &v.y, &v.width, &v.height}) *value = CRepUtil::ConvertUnits(OD_MILLIMETER, unit, *value);
    return v;
}

void repUpdateSelectionStatus(CZylReportDoc* document) {
    if (!document) return;
    const repStatusValues v = repSelectionStatus(repGetCurrentSelection(TRUE), repGetUnitConverter(TRUE) != nullptr,
                                                 repGetModule().m_options);
    document->ShowStatus(v.x, v.y, v.width, v.height);
}

int CZylReportDoc::ShowStatus(double x, double y, double width, double height) {
    CZylReportView* view = GetReportView();
    auto* frame = view && view->GetSafeHwnd() ? dynamic_cast<CZylReportFrame*>(view->GetParentFrame()) : nullptr;
    if (!frame || !frame->GetSafeHwnd()) return kNoFrame;
    // Remembered only once a live frame is found, so these are the last values handed to the
    // panes.
    m_shownStatus[0] = x;
    m_shownStatus[1] = y;
    m_shownStatus[2] = width;
    m_shownStatus[3] = height;
    frame->UpdateStatusPanes(x, y, width, height, this);
    return 0;
}

int CZylReportDoc::GotoPage(LONG pageNumber) {
    // Taken before the move because the model's GotoPage can set the document's flag on its way;
    // the value is put back after the page has changed.
    const BOOL modified = IsModified();
    CZylReportModel& model = GetModel();
    if (pageNumber == model.GetCurrentPage().m_pageNumber) return 0;
    return changePage(this, [&] {
        // The model throws for a page outside the report; a nonzero answer is made an exception
        // too, so that changePage handles both in one place.
        if (model.GotoPage(pageNumber, TRUE) != 0) repThrowError(1001, kGotoRefused);
        model.SetModified(FALSE);
        SetModifiedFlag(modified);
        repUpdateSelectionStatus(this);
    });
}

// A copyFrom of -1 copies the current page, while -2 or lower adds a page without copying. In a
// report of pages 1 to 5 the new page becomes 6 and the current one.
int CZylReportDoc::AppendPage(BOOL ask, LONG copyFrom) {
    return changePage(this, [&] {
        if (GetModel().AppendPage(ask, copyFrom) != 0) repThrowError(1001, kAppendRefused);
        repUpdateSelectionStatus(this);
        redraw(this);
        SetModifiedFlag(TRUE);
    });
}

// The new page takes the current number and the later ones move up: on page 3 of 5, the old 3 to 5
// become 4 to 6 and the new page is 3.
int CZylReportDoc::InsertPage(LONG copyFrom) {
    return changePage(this, [&] {
        if (GetModel().InsertPage(TRUE, copyFrom) != 0) repThrowError(1001, kInsertRefused);
        repUpdateSelectionStatus(this);
        redraw(this);
    });
}

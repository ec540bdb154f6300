/*
 * Finds the objects of the current report by walking from the module's document on each call;
 * nothing is cached here. One path runs from document through view, viewport and controller to the
 * selection, the other from document through model to database and record queue. An accessor that
 * asks the previous step with TRUE reports any gap under its own location, while one that passes
 * allowNone on lets the earlier step throw first. The helpers at the end build on these accessors
 * or work on the components handed to them.
 */
#include "report_accessors.h"

#include "image_frame.h"
#include "record_queue.h"
#include "report_controller.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_view.h"

namespace {

// Error 1001 is the same everywhere; these locations tell which accessor raised it.
constexpr LONG kNoDoc = 5010221;
constexpr LONG kNoModel = 5010022;
constexpr LONG kNoDatabase = 5010081;
constexpr LONG kNoRecordQueue = 5010101;
constexpr LONG kNoView = 5010061;
constexpr LONG kNoViewport = 5010141;
constexpr LONG kNoController = 5010041;

}  // namespace

// The document enters itself in the module when constructed and its destructor takes it out again,
// so the pointer is null between reports.
CZylReportDoc* repGetCurrentDoc(BOOL allowNone) {
    CZylReportDoc* document = repGetModule().GetCurrentDoc();
    if (!document && !allowNone) repThrowError(1001, kNoDoc);
    return document;
}

// A missing document is reported here as a missing view, since the document is asked for with
// TRUE.
CZylReportView* repGetCurrentView(BOOL allowNone) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    CZylReportView* view = document ? document->GetReportView() : nullptr;
    if (!view && !allowNone) repThrowError(1001, kNoView);
    return view;
}

CZylReportViewport* repGetCurrentViewport(BOOL allowNone) {
    CZylReportView* view = repGetCurrentView(TRUE);
    if (!view && !allowNone) repThrowError(1001, kNoViewport);
    return view ? &view->GetViewport() : nullptr;
}

// With allowNone FALSE a missing viewport throws at the viewport's location, so kNoController
// means that the viewport exists but has no controller.
CZylReportController* repGetCurrentController(BOOL allowNone) {
    CZylReportViewport* viewport = repGetCurrentViewport(allowNone);
    CZylReportController* controller = viewport ? viewport->GetController() : nullptr;
    if (!controller && !allowNone) repThrowError(1001, kNoController);
    return controller;
}

// The converter is part of the viewport: only a missing viewport leaves none.
const CODUnitConverter* repGetUnitConverter(BOOL allowNone) {
    CZylReportViewport* viewport = repGetCurrentViewport(allowNone);
    return viewport ? &viewport->GetUnitConverter() : nullptr;
}

// Null can come back only with allowNone; otherwise the controller accessor has already thrown.
CODComponentSet* repGetCurrentSelection(BOOL allowNone) {
    CZylReportController* controller = repGetCurrentController(allowNone);
    return controller ? &controller->GetSelection() : nullptr;
}

// Without a viewport the viewport's location; a missing controller, model
// or record share one.
CODEditProperties* repGetEditProperties(BOOL allowNone) {
    constexpr LONG kNoEditProperties = 5010201;
    CZylReportViewport* viewport = repGetCurrentViewport(allowNone);
    CZylReportController* controller = viewport ? viewport->GetController() : nullptr;
    CZylReportModel* model = controller ? controller->GetModel() : nullptr;
    CODEditProperties* properties = model ? model->GetEditProperties() : nullptr;
    if (!properties && !allowNone) repThrowError(1001, kNoEditProperties);
    return properties;
}

// The model is a member of the document, so the pointer is good only as long as that document
// lives.
CZylReportModel* repGetCurrentModel(BOOL allowNone) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    if (!document && !allowNone) repThrowError(1001, kNoModel);
    return document ? &document->GetModel() : nullptr;
}

CZylReportDatabase* repGetCurrentDatabase(BOOL allowNone) {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!model && !allowNone) repThrowError(1001, kNoDatabase);
    return model ? &model->GetDatabase() : nullptr;
}

CZylRecordQueue* repGetRecordQueue(BOOL allowNone) {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!model && !allowNone) repThrowError(1001, kNoRecordQueue);
    return model ? &model->GetRecordQueue() : nullptr;
}

// Asking with FALSE throws when there is no report, so the result can be used unchecked.
int repSaveQueuedRecords(BOOL all, BOOL ask) { return repGetRecordQueue(FALSE)->SaveAll(all, ask); }

int repIsReadOnly() {
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    return !model || model->GetDatabase().IsReadOnly();
}

CODPageSettings repGetPageSettings() { return repGetCurrentModel(FALSE)->GetPageSettings(); }

CRect repGetSelectionBounds(const CODComponentSet* selection) {
    if (!selection) return CRect(0, 0, 0, 0);
    CRect bounds;
    bounds.SetRectEmpty();
    for (int i = 0; i < selection->GetSize(); ++i) {
        const CRect part = selection->GetAt(i)->GetBounds();
        // While bounds is empty the next part replaces it, so a single flat part such as (10, 10,
        // 50, 10) keeps its place, which a union would reduce to zeros. Parts (10, 10, 30, 20) and
        // (20, 5, 50, 15) give (10, 5, 50, 20).
        if (bounds.IsRectEmpty()) bounds = part;
        else bounds.UnionRect(bounds, part);
    }
    return bounds;
}

// A null component gives an empty string, so callers need no check of their own.
CString repComponentType(const CODComponent* component) { return component ? component->GetType() : CString(); }

CString repComponentName(const CODComponent* component) { return component ? component->GetName() : CString(); }

void repFitSelectedFrames() {
    CZylReportController* controller = repGetCurrentController(FALSE);
    // Each fit leaves the selection as it is; a copy keeps the walk safe.
    const CODComponentSet selection = controller->GetSelection();
    // Components that are not image frames fail the cast and are skipped.
    for (int i = 0; i < selection.GetSize(); ++i)
        if (auto* frame = dynamic_cast<CZylReportImage*>(selection.GetAt(i))) controller->ExecuteFitFrame(frame);
}

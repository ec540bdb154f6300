#pragma once
// How all report code reaches the report that the module serves and the
// objects hanging from it. With allowNone a missing object gives null;
// without it error 1001 at the accessor's own location.
#include <drawkit/drawkit.h>

class CZylReportDoc;
class CZylReportModel;
class CZylReportDatabase;
class CZylReportView;
class CZylReportViewport;
class CZylReportController;

CZylReportDoc* repGetCurrentDoc(BOOL allowNone);
CZylReportView* repGetCurrentView(BOOL allowNone);
CZylReportViewport* repGetCurrentViewport(BOOL allowNone);
CZylReportController* repGetCurrentController(BOOL allowNone);
const CODUnitConverter* repGetUnitConverter(BOOL allowNone);
CZylReportModel* repGetCurrentModel(BOOL allowNone);
CZylReportDatabase* repGetCurrentDatabase(BOOL allowNone);
class CZylRecordQueue;
CZylRecordQueue* repGetRecordQueue(BOOL allowNone);
// Works off the current model's record queue (see CZylRecordQueue::SaveAll);
// 0. Without a report, error 1001.
int repSaveQueuedRecords(BOOL all, BOOL ask);
// The selection of the current controller.
CODComponentSet* repGetCurrentSelection(BOOL allowNone);
// The edit switches (kit record 40) of the model the current controller edits.
CODEditProperties* repGetEditProperties(BOOL allowNone);
// No report counts as read-only.
int repIsReadOnly();
// A copy of the current model's page settings; the model must exist.
CODPageSettings repGetPageSettings();
// The union of the bounds of the selection; (0, 0, 0, 0) without one.
CRect repGetSelectionBounds(const CODComponentSet* selection);
// Fits every selected image frame's outline to its parts, each as an
// undoable command of the current controller.
void repFitSelectedFrames();
CString repComponentType(const CODComponent* component);
CString repComponentName(const CODComponent* component);

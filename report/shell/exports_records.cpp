#include "exports_records.h"

#include "record_component.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_viewport.h"

#include <memory>
#include <new>

namespace {

constexpr LONG kNothingToSave = 1001;
constexpr LONG kNoRecord = 1001;

// The one selected component when it is a record and the page may be
// changed; null otherwise.
CZylReportGroupComponent* selectedRecord() {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!model || !selection || selection->GetSize() != 1 || model->IsLocked()) return nullptr;
    return dynamic_cast<CZylReportRecord*>(selection->GetAt(0));
}

}  // namespace

extern "C" {

LONG WINAPI repSaveRecord(LPCSTR templateName, CZylReportGroupComponent* group) {
    if (!group) group = selectedRecord();
    if (!group) return kNothingToSave;
    return group->SaveAsTemplate(templateName);
}

LONG WINAPI repLoadRecord(LPCSTR templateName) {
    std::unique_ptr<CZylReportRecord> record(new (std::nothrow) CZylReportRecord);
    if (!record) return kNoRecord;
    // Loading puts the record onto the page, which owns it from then on; a
    // record that fails before that is freed here.
    try {
        record->LoadTemplate(templateName);
    } catch (CException*) {
        if (record->GetParent()) record.release();
        throw;
    }
    CZylReportRecord* placed = record.release();
    if (const CZylReportViewport* viewport = repGetCurrentViewport(TRUE))
        placed->MoveTo(CPoint(viewport->GetVirtualOrigin()));
    const LONG added = placed->AddToModel();
    // The page changed: the report asks to be saved before it closes.
    repGetCurrentModel(FALSE)->SetModified(TRUE);
    return added;
}

}  // extern "C"

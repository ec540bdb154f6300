// The record tool: a record laid out by the report's record template, or
// by the default layout when the report has none, placed at a click.
#include "report_controller.h"

#include "record_component.h"
#include "component_template_dialogs.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_shell.h"

#include <afx/module_state.h>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr LONG kTemplateKindRecord = 1;
constexpr int kNoTemplate = 1022, kTemplateNotFound = 1016;
constexpr LONG kNoGroup = 5140021, kOtherKind = 5140023, kEmptyList = 5140024;
}  // namespace

// One template is taken without asking; of several the person chooses one.
void CZylReportController::LoadComponentTemplate(CZylReportGroupComponent* group) {
    if (!group) repThrowError(1001, kNoGroup);
    LONG kind = 0;
    group->GetTemplateType(&kind);
    if (kind != kTemplateKindRecord) repThrowError(1017, kOtherKind);
    const std::vector<CString>& names = GetModel()->GetComponentTemplateNames(kind);
    if (names.empty()) repThrowError(kNoTemplate, kEmptyList);
    CString chosen = names.front();
    if (names.size() > 1) repChooseComponentTemplate(&chosen, kind);
    group->LoadTemplate(chosen);
}

void CZylReportController::placeGroup(CPoint point) {
    auto* record = dynamic_cast<CZylReportRecord*>(GetPrototype());
    if (!record) return;
    POINT at = point;
    DPtoLP(&at);
    try {
        LoadComponentTemplate(record);
    } catch (CException* e) {
        const int error = repErrorNumber(e);
        if (error != kNoTemplate && error != kTemplateNotFound) {
            // A record that reached the page is the page's.
            if (record->GetParent()) ReleasePrototype();
            throw;
        }
        e->Delete();
        record->CreateDefault();
    }
    // Loading a template puts the record onto the page: it goes there
    // again through the insert command, so that one undo takes it away.
    ReleasePrototype();
    std::unique_ptr<CODComponent> owned(record);
    if (record->GetParent()) GetModel()->CODModel::RemoveComponent(record);
    record->MoveTo(CPoint(at));
    KeepInsidePage(record);
    InsertComponent(owned.release());
}

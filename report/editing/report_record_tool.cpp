// The record and field tools: a record or a field laid out by the report's
// record or field template, or by the default layout when the report has
// none, placed at a click; a field shows the image database field chosen
// when the tool was armed.
#include "report_controller.h"

#include "archive_record_dialog.h"
#include "field_component.h"
#include "insert_tools.h"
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
constexpr LONG kTemplateKindRecord = 1, kTemplateKindField = 2;
constexpr int kNoTemplate = 1022, kTemplateNotFound = 1016;
constexpr LONG kNoGroup = 5140021, kOtherKind = 5140023, kEmptyList = 5140024;
}  // namespace

// One template is taken without asking; of several the person chooses one.
void CZylReportController::LoadComponentTemplate(CZylReportGroupComponent* group) {
    if (!group) repThrowError(1001, kNoGroup);
    LONG kind = 0;
    group->GetTemplateType(&kind);
    if (kind != kTemplateKindRecord && kind != kTemplateKindField) repThrowError(1017, kOtherKind);
    const std::vector<CString>& names = GetModel()->GetComponentTemplateNames(kind);
    if (names.empty()) repThrowError(kNoTemplate, kEmptyList);
    CString chosen = names.front();
    if (names.size() > 1) repChooseComponentTemplate(&chosen, kind);
    group->LoadTemplate(chosen);
}

RepFieldTool& repFieldTool() {
    static RepFieldTool tool;
    return tool;
}

BOOL CZylReportController::armField() {
    if (!dynamic_cast<CZylReportField*>(GetPrototype())) SetPrototype(nullptr);
    RepFieldTool& tool = repFieldTool();
    if (tool.askAgain && !GetPrototype()) {
        tool.askAgain = false;
        if (repChooseArchiveRecord(&tool.field) != 0) return FALSE;
    }
    if (!GetPrototype()) SetPrototype(new CZylReportField);
    return TRUE;
}

namespace {

// The chosen image database field, shown by the field.
void showField(CZylReportField& field, const CZylArchiveRecordInfo& chosen) {
    field.SetFieldId(uint32_t(chosen.m_fieldNumber));
    field.SetFieldType(chosen.m_fieldType);
    field.SetFieldName(chosen.m_name, TRUE);
    field.SetName(chosen.m_name);
}

}  // namespace

void CZylReportController::placeGroup(CPoint point) {
    auto* group = dynamic_cast<CZylReportGroupComponent*>(GetPrototype());
    auto* field = dynamic_cast<CZylReportField*>(group);
    if (!group || (!field && !dynamic_cast<CZylReportRecord*>(group))) return;
    POINT at = point;
    DPtoLP(&at);
    if (field) field->SetName(repFieldTool().field.m_name);
    try {
        LoadComponentTemplate(group);
    } catch (CException* e) {
        const int error = repErrorNumber(e);
        if (error != kNoTemplate && error != kTemplateNotFound) {
            // A group that reached the page is the page's.
            if (group->GetParent()) ReleasePrototype();
            throw;
        }
        e->Delete();
        if (field) {
            field->CreateDefault(0);
            field->ApplyDefaultFormat(0);
        } else {
            static_cast<CZylReportRecord*>(group)->CreateDefault();
        }
    }
    if (field) showField(*field, repFieldTool().field);
    // Loading a template puts the group onto the page: it goes there
    // again through the insert command, so that one undo takes it away.
    ReleasePrototype();
    std::unique_ptr<CODComponent> owned(group);
    if (group->GetParent()) GetModel()->CODModel::RemoveComponent(group);
    group->MoveTo(CPoint(at));
    KeepInsidePage(group);
    InsertComponent(owned.release());
}

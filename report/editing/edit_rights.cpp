/*
 * Decides whether a component may be selected or edited, combining the model's edit flag, the
 * page's switches and lock, and the component's own switches. The edit flag overrides the
 * switches, except that selection grants it only to direct children of the model.
 */
#include "edit_rights.h"

#include "report_model.h"
#include "report_property_ids.h"

namespace {

const CODEditProperties* switchesOf(const CODComponent& component) {
    return dynamic_cast<const CODEditProperties*>(component.GetProperty(OD_PROP_EDIT));
}

// A component without its own record is held back by nothing of its own.
BOOL gives(const CODEditProperties* edit, CODEditProperties::Switch right) {
    return !edit || (edit->Get(right) && !edit->IsReadOnly());
}

}  // namespace

BOOL repOwnSwitchesAllow(const CODComponent& component, CODEditProperties::Switch right) {
    return gives(switchesOf(component), right);
}

BOOL repPageLocked(const CZylReportModel& model) { return model.IsLocked(); }

BOOL repRightAllowed(const CZylReportModel& model, const CODComponent& component, CODEditProperties::Switch right) {
    if (model.GetEditFlag()) return TRUE;
    const CODEditProperties* page = model.GetEditProperties();
    // A missing page record denies the right, whereas a missing component record does not.
    return page && page->Get(right) && !repPageLocked(model) && repOwnSwitchesAllow(component, right);
}

BOOL repSelectAllowed(const CZylReportModel& model, const CODComponent& component) {
    if (model.GetEditFlag() && component.GetParent() == &model) return TRUE;
    const CODEditProperties* page = model.GetEditProperties();
    const CODEditProperties* own = switchesOf(component);
    // Neither the page lock nor the component's read-only state prevents selection.
    return page && page->Get(CODEditProperties::CanSelect) && (!own || own->Get(CODEditProperties::CanSelect));
}

BOOL repIsFixed(const CODComponent& component) {
    int fixed = 0;
    // A component without this property counts as not fixed.
    return component.GetValue(REP_PROP_TEMPLATE_FIXED, fixed) && fixed != 0;
}

BOOL repRightAllowedUnfixed(const CZylReportModel& model, const CODComponent& component,
                            CODEditProperties::Switch right) {
    if (model.GetEditFlag()) return TRUE;
    // Fixed components can be changed only in a template report, unless the edit flag is set.
    return repRightAllowed(model, component, right) && (!repIsFixed(component) || model.IsTemplateReport());
}

BOOL repSetUnfixed(const CZylReportModel& model, const CODComponentSet& set) {
    if (model.IsTemplateReport()) return TRUE;
    // One fixed component refuses the whole set; an empty set passes.
    for (int i = 0; i < set.GetSize(); ++i)
        if (repIsFixed(*set.GetAt(i))) return FALSE;
    return TRUE;
}

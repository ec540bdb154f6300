#pragma once
// Who may change what on a page. The page and each component carry the
// kit's edit switches (record 40); a step that needs a right asks both, and
// neither may be locked. Components fixed to the page template (0x1000f)
// change only while the report is a page template. The model's edit flag
// lifts all of it.
#include <drawkit/drawkit.h>

class CZylReportModel;

// The right to change the points of a line rides on the sizing switch:
// reshaping a line is sizing it point by point.
inline constexpr CODEditProperties::Switch kRightEditPoints = CODEditProperties::CanResize;

// The component's own switches give the right and do not lock it (a
// component without its own record holds nothing back).
BOOL repOwnSwitchesAllow(const CODComponent& component, CODEditProperties::Switch right);
// The page's lock: its read-only switch or a read-only report database.
BOOL repPageLocked(const CZylReportModel& model);
// The right for the component: the edit flag, or both switches give it and
// neither the page nor the component is locked.
BOOL repRightAllowed(const CZylReportModel& model, const CODComponent& component, CODEditProperties::Switch right);
// Selecting asks only the page's and the component's select switches (a
// locked page can still be selected on); with the edit flag any component
// lying directly on the page can be selected.
BOOL repSelectAllowed(const CZylReportModel& model, const CODComponent& component);
// As repRightAllowed, and the component is not fixed to the page template
// unless the report is one.
BOOL repRightAllowedUnfixed(const CZylReportModel& model, const CODComponent& component,
                            CODEditProperties::Switch right);
// The component carries a nonzero fixed property (0x1000f).
BOOL repIsFixed(const CODComponent& component);
// No component of the set is fixed, or the report is a page template.
BOOL repSetUnfixed(const CZylReportModel& model, const CODComponentSet& set);

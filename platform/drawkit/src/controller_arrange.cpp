// Arranging the selection: deleting, grouping and ungrouping, lining up
// and the stacking order, each as one undoable command of the model.
#include "drawkit/command_transform.h"
#include "drawkit/component.h"
#include "drawkit/controller.h"
#include "drawkit/macro_command.h"
#include "drawkit/model.h"
#include "drawkit/properties.h"

namespace {

// A component (or the page) without its own record is held back by nothing.
bool gives(const CODComponent& holder, CODEditProperties::Switch right) {
    const auto* edit = dynamic_cast<const CODEditProperties*>(holder.GetProperty(OD_PROP_EDIT));
    // A record must both grant the right and not be read-only; the read-only switch overrides a
    // granted right.
    return !edit || (edit->Get(right) && !edit->IsReadOnly());
}

// How far the component moves to line up with the primary one.
CPoint alignDelta(const CRect& bounds, const CRect& primary, int mode) {
    switch (mode) {
        // Each mode moves along one axis only. With bounds.left 30 and primary.left 100 the delta
        // is (70, 0), which brings the left edges together.
        case CODController::AlignLeft: return {primary.left - bounds.left, 0};
        case CODController::AlignCentre: return {primary.CenterPoint().x - bounds.CenterPoint().x, 0};
        case CODController::AlignRight: return {primary.right - bounds.right, 0};
        case CODController::AlignTop: return {0, primary.top - bounds.top};
        case CODController::AlignMiddle: return {0, primary.CenterPoint().y - bounds.CenterPoint().y};
        case CODController::AlignBottom: return {0, primary.bottom - bounds.bottom};
        // An unknown mode gives no movement, so AlignComponents skips every component and its
        // macro stays empty.
        default: return {0, 0};
    }
}

}  // namespace

// The rights are not checked here; CanDeleteComponents answers that question separately.
CODCommand* CODController::DeleteComponents(CODComponentSet& set) {
    auto* command = new CODDeleteCommand(GetKitModel());
    command->GetComponents() = set;
    return ExecuteCommand(command);
}

BOOL CODController::CanDeleteComponents(const CODComponentSet& set) const {
    const CODModel* model = GetKitModel();
    // The page itself must allow deletion too, and an empty set counts as not deletable. Below, a
    // single component that refuses blocks the whole set.
    if (!model || set.GetSize() == 0 || !gives(*model, CODEditProperties::CanDelete)) return FALSE;
    for (int i = 0; i < set.GetSize(); ++i)
        if (!gives(*set.GetAt(i), CODEditProperties::CanDelete)) return FALSE;
    return TRUE;
}

CODCommand* CODController::UngroupComponents(CODComponentSet& set) {
    CODModel* model = GetKitModel();
    auto* macro = new CODMacroCommand(model);
    CODComponentSet members;
    for (int i = 0; i < set.GetSize(); ++i) {
        CODComponent* group = set.GetAt(i);
        // Only groups lying directly on the page are taken apart; plain components and groups
        // nested in others are passed over. If nothing qualifies, the macro stays empty.
        if (group->GetChildCount() == 0 || group->GetParent() != model) continue;
        // The children are noted while the groups still hold them, so that they can be selected
        // once the command has run.
        for (int c = 0; c < group->GetChildCount(); ++c) members.Add(group->GetChild(c));
        macro->AddCommand(new CODUngroupCommand(model, group));
    }
    CODCommand* done = ExecuteCommand(macro);
    // When the command does not run, the selection stays as it was.
    if (done) {
        ClearSelection();
        for (int i = 0; i < members.GetSize(); ++i) Select(members.GetAt(i), TRUE);
    }
    return done;
}

CODCommand* CODController::GroupComponents(CODComponentSet& set) {
    auto* command = new CODGroupCommand(GetKitModel());
    command->GetComponents() = set;
    CODCommand* done = ExecuteCommand(command);
    if (done) {
        ClearSelection();
        // The group is asked of the command after it has run. The cast relies on ExecuteCommand
        // returning the very command it was given.
        Select(static_cast<CODGroupCommand*>(done)->GetGroup(), FALSE);
    }
    return done;
}

CODCommand* CODController::AlignComponents(CODComponentSet& set, int mode) {
    if (set.GetSize() < 2) return nullptr;
    // The primary component is the one selected last; it stays where it is.
    const CRect primary = set.GetAt(set.GetSize() - 1)->GetBounds();
    CODModel* model = GetKitModel();
    auto* macro = new CODMacroCommand(model);
    // The loop stops before the last component, the primary one, which is only measured against.
    for (int i = 0; i + 1 < set.GetSize(); ++i) {
        const CPoint delta = alignDelta(set.GetAt(i)->GetBounds(), primary, mode);
        if (delta == CPoint(0, 0)) continue;
        // Each component has its own delta and so needs its own move; the macro joins them into
        // one undo step.
        auto* move = new CODMoveCommand(model, delta.x, delta.y);
        move->GetComponents().Add(set.GetAt(i));
        macro->AddCommand(move);
    }
    // Lined up already: nothing to do (the macro refuses to run empty).
    return ExecuteCommand(macro);
}

CODOrderCommand::Mode CODController::OrderCommandMode(int mode) {
    switch (mode) {
        case 0: return CODOrderCommand::ToFront;
        case 1: return CODOrderCommand::ToBack;
        case 2: return CODOrderCommand::Forward;
        // Any value outside 0 to 2, negative ones included, means one step backward.
        default: return CODOrderCommand::Backward;
    }
}

CODCommand* CODController::ExecuteOrderCommand(CODComponentSet& set, int mode) {
    auto* command = new CODOrderCommand(GetKitModel(), OrderCommandMode(mode));
    command->GetComponents() = set;
    return ExecuteCommand(command);
}

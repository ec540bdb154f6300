// Spacing the selection evenly and giving it the size of the anchor
// component, each as one undoable command of moves or scalings.
#include "drawkit/command_transform.h"
#include "drawkit/component.h"
#include "drawkit/controller.h"
#include "drawkit/macro_command.h"
#include "drawkit/model.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The start and the extent of a rectangle along one axis.
LONG startOf(const CRect& r, bool down) { return down ? r.top : r.left; }
LONG extentOf(const CRect& r, bool down) { return down ? r.Height() : r.Width(); }

void addMove(CODMacroCommand& macro, CODModel* model, CODComponent* component, LONG distance, bool down) {
    if (distance == 0) return;
    auto* move = new CODMoveCommand(model, down ? 0 : distance, down ? distance : 0);
    move->GetComponents().Add(component);
    macro.AddCommand(move);
}

// Equal gaps between neighbours, the first and the last staying.
void spaceEvenly(CODMacroCommand& macro, CODModel* model, const CODComponentSet& set, bool down) {
    std::vector<CODComponent*> order;
    for (int i = 0; i < set.GetSize(); ++i) order.push_back(set.GetAt(i));
    std::stable_sort(order.begin(), order.end(), [down](const CODComponent* a, const CODComponent* b) {
        return startOf(a->GetBounds(), down) < startOf(b->GetBounds(), down);
    });
    const CRect first = order.front()->GetBounds(), last = order.back()->GetBounds();
    double inner = 0;
    for (size_t i = 1; i + 1 < order.size(); ++i) inner += extentOf(order[i]->GetBounds(), down);
    const double free = double(startOf(last, down)) - (startOf(first, down) + extentOf(first, down)) - inner;
    const double gap = free / double(order.size() - 1);
    double next = startOf(first, down) + extentOf(first, down) + gap;
    for (size_t i = 1; i + 1 < order.size(); ++i) {
        const CRect bounds = order[i]->GetBounds();
        addMove(macro, model, order[i], LONG(std::lround(next)) - startOf(bounds, down), down);
        next += extentOf(bounds, down) + gap;
    }
}

// A factor that brings `extent` to `wanted`; 1 for an extent of nothing,
// which no factor could change.
float factorTo(LONG wanted, LONG extent) { return extent == 0 ? 1.f : float(wanted) / float(extent); }

void sameSize(CODMacroCommand& macro, CODModel* model, const CODComponentSet& set, bool width, bool height) {
    const CRect anchor = set.GetAt(set.GetSize() - 1)->GetBounds();
    for (int i = 0; i + 1 < set.GetSize(); ++i) {
        CODComponent* component = set.GetAt(i);
        const CRect bounds = component->GetBounds();
        const float sx = width ? factorTo(anchor.Width(), bounds.Width()) : 1.f;
        const float sy = height ? factorTo(anchor.Height(), bounds.Height()) : 1.f;
        if (sx == 1.f && sy == 1.f) continue;
        auto* scale = new CODScaleCommand(model, sx, sy, float(bounds.left), float(bounds.top));
        scale->GetComponents().Add(component);
        macro.AddCommand(scale);
    }
}

}  // namespace

CODCommand* CODController::LayoutComponents(CODComponentSet& set, int mode) {
    if (set.GetSize() < 2) return nullptr;
    CODModel* model = GetKitModel();
    auto* macro = new CODMacroCommand(model);
    switch (mode) {
        case SpaceAcross: spaceEvenly(*macro, model, set, false); break;
        case SpaceDown: spaceEvenly(*macro, model, set, true); break;
        case SameWidth: sameSize(*macro, model, set, true, false); break;
        case SameHeight: sameSize(*macro, model, set, false, true); break;
        case SameSize: sameSize(*macro, model, set, true, true); break;
        default: break;
    }
    // Nothing to change: the macro refuses to run empty.
    return ExecuteCommand(macro);
}

/*
 * Changes the stacking order of the chosen components, with undo. Execute notes the page's list,
 * joins frames with their zooms and connectors while the kit's own order command runs, then parts
 * them again and puts the caller's set back. With records queued, a move to either end is
 * corrected afterwards so that it ends above the locked components. Unexecute rebuilds the list
 * noted before.
 */
#include "report_order_command.h"

#include "report_model.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "rep_util.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CZylReportKitCommand18, CODOrderCommand)

namespace {

bool isLockedByQueue(const CODComponent* component) {
    return component->GetProperty(REP_PROP_NO_ZOOM_GROUP) || component->GetProperty(REP_PROP_QUEUE_COVER);
}

bool movesToAnEnd(CODOrderCommand::Mode mode) {
    return mode == CODOrderCommand::ToFront || mode == CODOrderCommand::ToBack;
}

}  // namespace

// Works on the finished order: a moved component among the lowest lockedCount places goes above
// the locked ones. With 2 moved and 3 locked the target is 2 + 3 - 1 = 4, capped at the last
// index.
void CZylReportKitCommand18::keepInFrontOfLocked(const CODComponentSet& moved, int lockedCount) {
    const int n = moved.GetSize();
    for (int i = 0; i < n; ++i) {
        CODComponent* component = moved.GetAt(i);
        const int at = m_model->IndexOfChild(component);
        if (at < 0 || isLockedByQueue(component) || at > lockedCount - 1) continue;
        m_model->MoveComponentTo(component, std::min(n + lockedCount - 1, m_model->GetComponentCount() - 1));
        m_model->UpdateComponent(component);
        m_model->SetModified(TRUE);
    }
}

BOOL CZylReportKitCommand18::Execute() {
    auto* model = dynamic_cast<CZylReportModel*>(m_model);
    if (!model) return FALSE;
    CRepWaitCursor wait;
    const CODComponentSet saved = m_components;
    std::vector<CODComponent*> before;
    int locked = 0;
    for (int i = 0; i < model->GetComponentCount(); ++i) {
        before.push_back(model->GetComponent(i));
        if (isLockedByQueue(model->GetComponent(i))) ++locked;
    }
    // A count of 0 switches the correction below off.
    if (!movesToAnEnd(GetMode()) || !repHasQueuedRecords()) locked = 0;
    // A frame moves as one with its chain of zooms and connectors.
    model->GroupFramesWithZooms(&m_components);
    BOOL result = FALSE;
    try {
        result = CODOrderCommand::Execute();
    } catch (...) {
        // Parted on failure too, or the temporary groups would stay on the page.
        model->UngroupFramesWithZooms(nullptr);
        m_components = saved;
        throw;
    }
    model->UngroupFramesWithZooms(nullptr);
    m_components = saved;
    if (!result) return FALSE;
    m_before = std::move(before);
    if (locked > 0) keepInFrontOfLocked(saved, locked);
    return TRUE;
}

BOOL CZylReportKitCommand18::Unexecute() {
    if (!m_done) return FALSE;
    // Every component back to its place; those that left the page are
    // passed over.
    int at = 0;
    // Places fill from the bottom up; a component that cannot be moved uses no index, so the next
    // one closes the gap.
    for (CODComponent* component : m_before)
        if (m_model->MoveComponentTo(component, at)) ++at;
    m_model->UpdateAllViews(OD_UPDATE_ALL);
    m_done = false;
    return TRUE;
}

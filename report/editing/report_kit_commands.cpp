#include "report_kit_commands.h"

#include "detail_zoom.h"
#include "group_component.h"
#include "report_model.h"

#include <vector>

IMPLEMENT_DYNAMIC(CZylReportKitCommand14, CODInsertCommand)
IMPLEMENT_DYNAMIC(CZylReportKitCommand15, CODDeleteCommand)
IMPLEMENT_DYNAMIC(CZylReportUngroupCommand, CODCommand)

// ---- insert ----

BOOL CZylReportKitCommand14::Unexecute() {
    // The set grows while it is walked: only the zooms present at the start.
    const int count = m_components.GetSize();
    for (int i = 0; i < count; ++i)
        if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(m_components.GetAt(i))) zoom->CollectZoomLinks(m_components);
    return CODInsertCommand::Unexecute();
}

// ---- delete ----

BOOL CZylReportKitCommand15::Execute() {
    // The undo put each zoom back into its source's list; a source that
    // stays on the page must not keep naming a zoom that leaves it.
    // (The first time the creator detached them already: nothing happens.)
    const int count = m_components.GetSize();
    for (int i = 0; i < count; ++i)
        if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(m_components.GetAt(i))) zoom->CollectZoomLinks(m_components);
    return CODDeleteCommand::Execute();
}

BOOL CZylReportKitCommand15::Unexecute() {
    if (!CODDeleteCommand::Unexecute()) return FALSE;
    // Grouping every frame with its chain binds the restored zooms to their
    // frames and connectors; the groups are dissolved at once. Since they
    // gather each chain in one place, the page's order as the undo left it
    // is put back afterwards.
    auto* model = dynamic_cast<CZylReportModel*>(m_model);
    if (!model) return TRUE;
    std::vector<CODComponent*> order;
    for (int i = 0; i < model->GetComponentCount(); ++i) order.push_back(model->GetComponent(i));
    model->GroupFramesWithZooms(nullptr);
    model->UngroupFramesWithZooms(nullptr);
    for (size_t i = 0; i < order.size(); ++i) model->MoveComponentTo(order[i], int(i));
    return TRUE;
}

// ---- ungroup ----

CZylReportUngroupCommand::~CZylReportUngroupCommand() {
    // The emptied groups wait here while they are dissolved.
    if (m_done)
        for (Dissolved& d : m_dissolved) delete d.group;
}

BOOL CZylReportUngroupCommand::Execute() {
    std::vector<Dissolved> dissolved;
    for (int i = 0; i < m_components.GetSize(); ++i) {
        CODComponent* group = m_components.GetAt(i);
        if (!dynamic_cast<CZylReportGroupComponent*>(group) && group->GetChildCount() == 0) continue;
        Dissolved d{group, m_model->IndexOfChild(group), {}};
        if (m_model->UngroupComponents(group, &d.members)) dissolved.push_back(std::move(d));
    }
    if (dissolved.empty()) return FALSE;
    m_dissolved = std::move(dissolved);
    m_model->UpdateAllViews(OD_UPDATE_ALL);
    m_done = true;
    return TRUE;
}

BOOL CZylReportUngroupCommand::Unexecute() {
    if (!m_done) return FALSE;
    // Last dissolved first: each group finds its members where it left them.
    for (auto d = m_dissolved.rbegin(); d != m_dissolved.rend(); ++d) {
        // The kit's grouping: the group comes back as it was, without the
        // marks the page gives a group the user makes.
        m_model->CODModel::GroupComponents(d->members, d->group);
        // The parts keep their own visibility: a frame hides the marks
        // that do not fit, and regrouping must not show them.
        m_model->MoveComponentTo(d->group, d->position < 0 ? m_model->GetComponentCount() - 1 : d->position);
    }
    m_model->UpdateAllViews(OD_UPDATE_ALL);
    m_done = false;
    return TRUE;
}

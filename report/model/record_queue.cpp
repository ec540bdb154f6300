/*
 * Keeps a stack of groups that are worked on one above the other on the same page. Adding a group
 * pushes an entry, lays a grey cover over the page, lifts the group to the end of the component
 * order and locks the other components with the entry count. Restoring reverses this for the
 * newest entry and moves what was drawn meanwhile into its group. Both sides rely on the entry
 * count, so an entry is pushed before marking and popped after restoring. SaveAll works down from
 * the newest entry, with or without asking for a name to save under.
 */
#include "record_queue.h"

#include "component_template_dialogs.h"
#include "exports_records.h"
#include "field_component.h"
#include "image_frame.h"
#include "record_component.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "table_component.h"

#include <afx/module_state.h>

namespace {

// GetSelectedGroup returns kNotOneGroup and kNoGroupSelected as results; the other two are thrown.
constexpr int kMissing = 1001, kNotOneGroup = 1020, kNoGroupSelected = 1021, kQueueEmpty = 1022;
constexpr LONG kNoModel = 5130021, kNoSelection = 5130022, kNoEditProperties = 5130023, kNoComponent = 5130025;
constexpr LONG kNoGroupToAdd = 5130061, kPopEmpty = 5130081, kEmptyEntry = 5130082;
constexpr LONG kMarkWithoutEntry = 5130121, kRestoreWithoutEntry = 5130141, kEntryWithoutGroup = 5130142;
constexpr UINT kStrRecordName = 852, kStrFieldName = 857;
constexpr COLORREF kCoverGrey = RGB(0xB4, 0xB4, 0xB4);

// The queue's lock on a component: the entry count that locked it, 0 for none.
int lockOf(const CODComponent* component) {
    int lock = 0;
    return component->GetValue(REP_PROP_NO_ZOOM_GROUP, lock) ? lock : 0;
}

// Storing the count ties the lock to one entry, so RestoreGroup can release that entry's
// components alone. Hit testing is turned off along with it.
void lock(CODComponent* component, int count) {
    component->SetValue(REP_PROP_NO_ZOOM_GROUP, count);
    component->SetValue(OD_PROP_HIT_TESTED, 0);
}

void unlock(CODComponent* component) {
    component->GetProperties().RemoveProperty(REP_PROP_NO_ZOOM_GROUP);
    component->SetValue(OD_PROP_HIT_TESTED, 1);
}

// A grey rectangle over the whole page, without an outline.
CODComponent* makeCover(const CZylReportModel& model) {
    const CSize page = model.GetPageExtent();
    auto* cover = new CODRectComponent(CRect(0, 0, page.cx, page.cy));
    auto* fill = new CODFillProperties;
    fill->m_color = kCoverGrey;
    cover->AddProperty(fill);
    auto* line = new CODLineProperties;
    line->m_style = PS_NULL;
    cover->AddProperty(line);
    // RestoreGroup recognises the cover by this property.
    cover->SetValue(REP_PROP_QUEUE_COVER, 1);
    return cover;
}

void clearSelection() {
    if (CZylReportController* controller = repGetCurrentController(TRUE)) controller->ClearSelection();
}

}  // namespace

CZylRecordQueue::~CZylRecordQueue() { RemoveAll(); }

// The group is handed out even when the answer is FALSE because it is an image frame or a table.
BOOL CZylRecordQueue::CanQueueSelection(CZylReportGroupComponent** group) {
    CZylReportGroupComponent* found = nullptr;
    if (GetSelectedGroup(&found) != 0) return FALSE;
    if (group) *group = found;
    return !dynamic_cast<CZylReportImage*>(found) && !dynamic_cast<CZylReportTableComponent*>(found);
}

// A missing model, selection or set of edit properties throws; a selection that merely does not
// fit returns a nonzero code. The group is written only on 0.
int CZylRecordQueue::GetSelectedGroup(CZylReportGroupComponent** group) {
    if (!m_model) repThrowError(kMissing, kNoModel);
    CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!selection) repThrowError(kMissing, kNoSelection);
    const CODEditProperties* edit = repGetEditProperties(TRUE);
    if (!edit) repThrowError(kMissing, kNoEditProperties);
    // A locked model is accepted only while its edit flag is set.
    if (selection->GetSize() != 1 || (m_model->IsLocked() && !m_model->GetEditFlag())) return kNotOneGroup;
    CODComponent* component = selection->GetAt(0);
    if (!component) repThrowError(kMissing, kNoComponent);
    auto* found = dynamic_cast<CZylReportGroupComponent*>(component);
    if (!found) return kNoGroupSelected;
    if (group) *group = found;
    return 0;
}

// A null group stands for the selected one. The entry goes in first because MarkGroup works on the
// newest entry and needs a count of at least 1, as 0 means unlocked.
int CZylRecordQueue::Add(CZylReportGroupComponent* group) {
    if (!group && GetSelectedGroup(&group) != 0) repThrowError(kMissing, kNoGroupToAdd);
    AddEntry(group);
    MarkGroup(group);
    return 0;
}

void CZylRecordQueue::AddEntry(CZylReportGroupComponent* group) {
    if (!group || !m_model) repThrowError(kMissing, kNoGroupToAdd);
    auto entry = std::make_unique<CZylQueuedRecord>();
    entry->m_group = group;
    group->GetTemplateType(&entry->m_templateType);
    m_entries.push_back(std::move(entry));
}

void CZylRecordQueue::MarkGroup(CZylReportGroupComponent* group) {
    if (m_entries.empty()) repThrowError(kMissing, kMarkWithoutEntry);
    CZylQueuedRecord& entry = *m_entries.back();
    m_model->CODModel::InsertComponent(makeCover(*m_model));
    // Read before the group is moved, as RestoreGroup puts it back by this index.
    entry.m_oldIndex = m_model->IndexOfChild(group);
    m_model->MoveComponentTo(group, m_model->GetComponentCount() - 1);
    for (int i = 0; i < m_model->GetComponentCount(); ++i) {
        CODComponent* component = m_model->GetComponent(i);
        // Earlier locks keep their count. With group A queued first, its surroundings carry 1;
        // queuing B then locks A and the new cover with 2. Restoring B frees only those with 2,
        // and B, now unlocked, goes into A when A is restored.
        if (component != group && lockOf(component) == 0) lock(component, GetCount());
    }
    m_model->UpdateComponent(group);
    clearSelection();
    m_model->UpdateAllViews(OD_UPDATE_ALL);
}

// What was drawn while the group waited carries no lock: it goes into the
// group. The group itself is passed by, never collected.
void CZylRecordQueue::RestoreGroup() {
    if (m_entries.empty()) repThrowError(kMissing, kRestoreWithoutEntry);
    CZylQueuedRecord& entry = *m_entries.back();
    CZylReportGroupComponent* group = entry.m_group;
    if (!group) repThrowError(kMissing, kEntryWithoutGroup);
    // Collected first, since taking components out during the walk would shift the indexes.
    std::vector<CODComponent*> drawn;
    for (int i = 0; i < m_model->GetComponentCount(); ++i) {
        CODComponent* component = m_model->GetComponent(i);
        if (component != group && lockOf(component) == 0) drawn.push_back(component);
    }
    for (CODComponent* component : drawn) {
        m_model->RemoveComponent(component);
        group->AppendChild(component);
        m_model->AssignIds(component);
    }
    if (!drawn.empty()) m_model->SetModified(TRUE);
    if (dynamic_cast<CZylReportField*>(group)) group->SetName(repLoadString(kStrFieldName));
    else if (dynamic_cast<CZylReportRecord*>(group)) group->SetName(repLoadString(kStrRecordName));
    else group->SetName("");
    CODComponent* cover = nullptr;
    for (int i = 0; i < m_model->GetComponentCount(); ++i) {
        CODComponent* component = m_model->GetComponent(i);
        // The count still includes this entry, so Pop must not run before this loop.
        if (lockOf(component) != GetCount()) continue;
        unlock(component);
        // Only remembered here, because removing it would shift the indexes of the running loop.
        if (!cover && component->GetProperty(REP_PROP_QUEUE_COVER)) cover = component;
    }
    if (cover && m_model->RemoveComponent(cover)) delete cover;
    // The page may hold fewer components than before: an old index of 5 with 4 components left
    // becomes 3.
    m_model->MoveComponentTo(group, std::min(entry.m_oldIndex, m_model->GetComponentCount() - 1));
    if (CZylReportController* controller = repGetCurrentController(TRUE)) {
        controller->ClearSelection();
        controller->Select(group, FALSE);
    }
    m_model->UpdateAllViews(OD_UPDATE_ALL);
}

CZylReportGroupComponent* CZylRecordQueue::NewestGroup() const {
    return m_entries.empty() ? nullptr : m_entries.back()->m_group;
}

// The lowest LONG stands for an empty queue.
LONG CZylRecordQueue::NewestType() const {
    return m_entries.empty() ? LONG(0x80000000) : m_entries.back()->m_templateType;
}

int CZylRecordQueue::PopAndRestore() {
    RestoreGroup();
    return Pop();
}

// Drops the entry without touching the page; PopAndRestore is the way that also puts the page
// back.
int CZylRecordQueue::Pop() {
    if (m_entries.empty()) repThrowError(kQueueEmpty, kPopEmpty);
    if (!m_entries.back()) repThrowError(kMissing, kEmptyEntry);
    m_entries.pop_back();
    return 0;
}

void CZylRecordQueue::RemoveAll() {
    while (!m_entries.empty()) m_entries.pop_back();
}

INT_PTR CZylRecordQueue::NameAndSaveNewest() {
    // Type and group are read now because PopAndRestore destroys the entry.
    const LONG type = NewestType();
    CZylReportGroupComponent* group = NewestGroup();
    INT_PTR answer = IDCANCEL;
    CString name;
    {
        CAfxResourceScope resources(repGetResourceHandle());
        CDlgRecordName dialog;
        dialog.SetModel(m_model, type);
        answer = dialog.DoModal();
        name = dialog.m_name;
    }
    // Restores whatever the answer was, and before saving, so that the saved group contains what
    // was drawn in it.
    PopAndRestore();
    if (answer == IDOK) {
        repSaveRecord(name, group);
        // A name already listed is not added twice, and types other than 1 and 2 leave the lists
        // alone.
        m_model->AddComponentTemplateName(type, name);
        m_model->SetLastComponentTemplate(type, name);
    }
    return answer;
}

// Without all, only the newest entry is handled. Without ask, entries are restored but not saved.
int CZylRecordQueue::SaveAll(BOOL all, BOOL ask) {
    if (m_entries.empty()) return 0;
    if (!m_model) repThrowError(kMissing, kNoModel);
    do {
        if (!ask) {
            PopAndRestore();
            // Goes on to the loop's condition, so a call without all still ends after one entry.
            continue;
        }
        // This entry is already restored by now; the switched flags restore the rest without
        // questions, even if the call was for one entry.
        if (NameAndSaveNewest() == INT_PTR(kLeaveAllUnsaved)) {
            all = TRUE;
            ask = FALSE;
        }
    } while (all && !m_entries.empty());
    return 0;
}

/*
 * Keeps a page of components together with a separate background, a table of ids, the views to be
 * told of changes, and the undo and redo stacks. Components that enter get ids for their whole
 * subtree, and those that leave lose their table entries. Commands move between the two stacks,
 * and each successful move marks the model modified and updates the views. Loading drops the old
 * content, reads the new, settles the ids and only then connects links, which find their ends
 * through the id table.
 */
#include "drawkit/model.h"

#include "drawkit/exception.h"
#include "drawkit/link.h"
#include "drawing.h"
#include "stored_form.h"

#include <afx/archive.h>

#include <algorithm>

IMPLEMENT_SERIAL(CODModel, CODComponent, 1)

namespace {

void serializeLong(CArchive& ar, LONG& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// Goes through the whole subtree, a parent before its children, so that members of a group hear of
// the model too.
void tellInserted(CODModel* model, CODComponent* component) {
    component->OnInsertedIntoModel(model);
    for (int i = 0; i < component->GetChildCount(); ++i) tellInserted(model, component->GetChild(i));
}

}  // namespace

void CODPageSettings::Serialize(CArchive& ar) {
    LONG orientation = m_orientation;
    // The order of this list is the stored order, for writing and reading alike; changing it makes
    // existing archives unreadable. Orientation passes through a LONG to fit the list.
    for (LONG* v : {&m_paperWidth, &m_paperHeight, &orientation, &m_marginLeft, &m_marginTop, &m_marginRight,
                    &m_marginBottom})
        serializeLong(ar, *v);
    if (ar.IsLoading() && orientation != 1 && orientation != 2) ODThrowException("Unknown page orientation.");
    m_orientation = int(orientation);
}

CODModel::CODModel() { ResetProperties(); }

CODModel::~CODModel() {
    ClearHistory();
    m_background.reset();
    m_ids.clear();
}

CString CODModel::GetType() const { return "Model"; }

// ---- top-level components ----

BOOL CODModel::InsertComponent(CODComponent* component, int index) {
    if (!InsertChild(component, index)) return FALSE;
    // Ids come first, so that a component already has its final id when it is told of the model.
    AssignIds(component);
    tellInserted(this, component);
    return TRUE;
}

// The component is taken out but not deleted: from here on it belongs to the caller, as
// RemoveAllComponents shows.
BOOL CODModel::RemoveComponent(CODComponent* component) {
    if (!component || component->GetParent() != this) return FALSE;
    ForgetIds(component);
    return RemoveChild(component);
}

void CODModel::RemoveAllComponents() {
    while (GetChildCount() > 0) {
        CODComponent* component = GetChild(GetChildCount() - 1);
        RemoveComponent(component);
        delete component;
    }
}

BOOL CODModel::MoveComponentTo(CODComponent* component, int index) {
    if (!component || component->GetParent() != this || index < 0 || index >= GetChildCount()) return FALSE;
    // RemoveChild leaves the id table alone, so the component keeps its id. The index counts in
    // the list without it: moving A to 2 in A B C gives B C A.
    RemoveChild(component);
    InsertChild(component, index);
    return TRUE;
}

// ---- background ----

void CODModel::SetBackgroundComponent(CODComponent* component, BOOL takeFromPage) {
    // A component of this page is taken out first, since the next check turns away whatever still
    // has a parent.
    if (component && takeFromPage && component->GetParent() == this) RemoveComponent(component);
    if (component && component->GetParent()) return;  // it belongs to another tree
    DeleteBackgroundComponent();
    m_background.reset(component);
    AssignIds(component);
}

void CODModel::DeleteBackgroundComponent() {
    // ForgetIds walks the component's tree, so it must run before the component is deleted.
    ForgetIds(m_background.get());
    m_background.reset();
}

// Ownership passes to the caller, and FindById no longer finds the component or its children.
CODComponent* CODModel::ReleaseBackgroundComponent() {
    ForgetIds(m_background.get());
    return m_background.release();
}

// ---- page ----

CRect CODModel::GetBounds() const {
    CRect page(m_origin.x, m_origin.y, m_origin.x + m_extent.cx, m_origin.y + m_extent.cy);
    if (GetChildCount() == 0) return page;
    const CRect content = CODComponent::GetBounds();
    return CRect(std::min(page.left, content.left), std::min(page.top, content.top),
                 std::max(page.right, content.right), std::max(page.bottom, content.bottom));
}

// Either pointer may be null, and the result tells whether a point was moved. On a page from 0 to
// 100 an x of 130 becomes 100, while 100 itself stays, as the edges count as inside.
BOOL CODModel::AdjustTwoPoints(POINT* first, POINT* second, int mode) const {
    if (mode != kKeepOnPage) return FALSE;
    const CRect page(m_origin.x, m_origin.y, m_origin.x + m_extent.cx, m_origin.y + m_extent.cy);
    BOOL moved = FALSE;
    for (POINT* point : {first, second}) {
        if (!point) continue;
        const POINT kept{std::clamp(point->x, page.left, page.right), std::clamp(point->y, page.top, page.bottom)};
        moved |= kept.x != point->x || kept.y != point->y;
        *point = kept;
    }
    return moved;
}

// ---- state ----

CODEditProperties* CODModel::GetEditProperties() const {
    return dynamic_cast<CODEditProperties*>(GetProperty(OD_PROP_EDIT));
}

void CODModel::ResetProperties() {
    AddProperty(new CODEditProperties);
    AddProperty(new CODFillProperties(OD_PROP_PAGE));
}

// ---- views ----

void CODModel::AddView(CODModelView* view) {
    // A view is listed once however often it is added, so it gets each update once.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CODModel::RemoveView(CODModelView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CODModel::UpdateAllViews(int hint, CODComponent* component) {
    // A view may leave while it is told.
    const std::vector<CODModelView*> views = m_views;
    // The copy keeps the loop valid while the list changes, and the search skips a view that left
    // during an earlier view's update.
    for (CODModelView* view : views)
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end()) view->OnModelUpdate(this, hint, component);
}

void CODModel::UpdateComponents(const CODComponentSet& set) {
    for (int i = 0; i < set.GetSize(); ++i) UpdateComponent(set.GetAt(i));
}

// ---- identifiers ----

void CODModel::AssignIds(CODComponent* component) {
    if (!component) return;
    const DWORD id = component->GetId();
    auto taken = m_ids.find(id);
    // A component keeps its id unless that is 0 or held by another one. The search for a fresh id
    // also steps over 0, which stands for no id should the counter wrap round.
    if (id == 0 || (taken != m_ids.end() && taken->second != component)) {
        while (m_nextId == 0 || m_ids.count(m_nextId)) ++m_nextId;
        component->SetId(m_nextId++);
    }
    m_ids[component->GetId()] = component;
    // The counter stays above ids that came with a component: after an id of 41 it is at least 42.
    m_nextId = std::max(m_nextId, component->GetId() + 1);
    for (int i = 0; i < component->GetChildCount(); ++i) AssignIds(component->GetChild(i));
}

void CODModel::ForgetIds(CODComponent* component) {
    if (!component) return;
    auto it = m_ids.find(component->GetId());
    // The entry goes only if it points to this component; a different one may hold the same id.
    if (it != m_ids.end() && it->second == component) m_ids.erase(it);
    for (int i = 0; i < component->GetChildCount(); ++i) ForgetIds(component->GetChild(i));
}

CODComponent* CODModel::FindById(DWORD id) const {
    auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : it->second;
}

// ---- grouping ----

CODComponent* CODModel::GroupComponents(const CODComponentSet& components, CODComponent* group) {
    // Members are collected in page order, not in the order of the set, so their stacking is kept.
    // Only direct children of the model are found.
    std::vector<CODComponent*> members;
    for (int i = 0; i < GetChildCount(); ++i)
        if (components.Find(GetChild(i)) >= 0) members.push_back(GetChild(i));
    // A group passed in must be empty, without a parent and not the model itself; otherwise
    // nothing is changed.
    if (members.empty() || (group && (group->GetParent() || group->GetChildCount() > 0 || group == this)))
        return nullptr;
    // Taken before the members are removed. No member lies in front of this one, so the index
    // stays right: grouping B and D in A B C D gives A, group, C.
    const int at = IndexOfChild(members.front());
    if (!group) group = new CODComponent;
    for (CODComponent* member : members) {
        RemoveChild(member);  // ids stay in the table: the members stay in the model
        group->AppendChild(member);
    }
    InsertChild(group, at);
    AssignIds(group);
    SetModified(TRUE);
    return group;
}

BOOL CODModel::UngroupComponents(CODComponent* group, CODComponentSet* members) {
    if (!group || group->GetParent() != this || group->GetChildCount() == 0) return FALSE;
    int at = IndexOfChild(group);
    // This drops the ids of the members along with that of the group; AssignIds below enters each
    // member again under the id it carries.
    RemoveComponent(group);
    // Taking child 0 each time while `at` grows keeps the members' order in the group's old place.
    // The emptied group is not deleted here.
    while (group->GetChildCount() > 0) {
        CODComponent* member = group->GetChild(0);
        group->RemoveChild(member);
        InsertChild(member, at++);
        AssignIds(member);
        if (members) members->Add(member);
    }
    SetModified(TRUE);
    return TRUE;
}

// ---- commands ----

BOOL CODModel::isLocked() const {
    const CODEditProperties* edit = GetEditProperties();
    // The edit flag lifts the read-only switch; without edit properties the model is not locked.
    return edit && edit->IsReadOnly() && !GetEditFlag();
}

BOOL CODModel::ExecuteCommand(CODCommand* command) {
    // When this returns FALSE the command has not been put on the undo stack. The lock is tested
    // before Execute, so a locked page is not touched.
    if (!command || isLocked() || !command->Execute()) return FALSE;
    m_undo.emplace_back(command);
    // Undone commands were made for a state that the new command has just replaced.
    m_redo.clear();
    SetModified(TRUE);
    UpdateAllViews(OD_UPDATE_ALL);
    return TRUE;
}

BOOL CODModel::Undo() {
    // A command that cannot be taken back stays on the undo stack, and both stacks remain as they
    // were.
    if (m_undo.empty() || isLocked() || !m_undo.back()->Unexecute()) return FALSE;
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    SetModified(TRUE);
    UpdateAllViews(OD_UPDATE_ALL);
    return TRUE;
}

BOOL CODModel::Redo() {
    if (m_redo.empty() || isLocked() || !m_redo.back()->Execute()) return FALSE;
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    SetModified(TRUE);
    UpdateAllViews(OD_UPDATE_ALL);
    return TRUE;
}

void CODModel::ClearHistory() {
    // Newest first: a later command may hold what an earlier one made.
    while (!m_redo.empty()) m_redo.pop_back();
    while (!m_undo.empty()) m_undo.pop_back();
}

// ---- drawing ----

void CODModel::DrawPage(HDC dc) const {
    if (const auto* page = dynamic_cast<const CODFillProperties*>(GetProperty(OD_PROP_PAGE)); page && page->m_filled) {
        HBRUSH brush = CreateSolidBrush(page->m_color);
        const RECT area{m_origin.x, m_origin.y, m_origin.x + m_extent.cx, m_origin.y + m_extent.cy};
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    // The background covers the page colour, and the components drawn next cover the background.
    if (m_background) m_background->Draw(dc);
    Draw(dc);
}

// ---- stored form ----

void CODModel::bindLinks(CODComponent* component) {
    if (auto* link = dynamic_cast<CODLinkComponent*>(component)) {
        CODComponent* source = FindById(link->GetSourceId());
        CODComponent* target = FindById(link->GetTargetId());
        // A link is connected only if both ends are found and neither is the link itself;
        // otherwise it keeps its stored ids. FALSE keeps the stored points instead of moving them
        // to the centres of the ends.
        if (source && target && source != link && target != link) link->Connect(source, target, FALSE);
    }
    // Links inside groups are reached as well.
    for (int i = 0; i < component->GetChildCount(); ++i) bindLinks(component->GetChild(i));
}

void CODModel::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CODComponent::Serialize(ar);
        m_page.Serialize(ar);
        ar << LONG(m_extent.cx) << LONG(m_extent.cy) << LONG(m_origin.x) << LONG(m_origin.y);
        ar << DWORD(m_background ? 1 : 0);
        if (m_background) drawkit::writeComponent(ar, m_background.get());
        return;
    }
    // The history goes before the components, since its commands may refer to them.
    ClearHistory();
    RemoveAllComponents();
    m_background.reset();
    m_ids.clear();
    m_nextId = 1;
    m_dragSourceMark = m_samePageMark = 0;
    CODComponent::Serialize(ar);
    m_page.Serialize(ar);
    LONG cx, cy, x, y;
    ar >> cx >> cy >> x >> y;
    if (cx < 0 || cy < 0) ODThrowException("A negative page extent.");
    m_extent = CSize(cx, cy);
    m_origin = CPoint(x, y);
    DWORD hasBackground;
    ar >> hasBackground;
    if (hasBackground > 1) ODThrowException("Unknown background mark.");
    if (hasBackground) m_background.reset(drawkit::readComponent(ar));
    // The model's own records 40 and 50 are always there.
    if (!GetEditProperties()) AddProperty(new CODEditProperties);
    if (!dynamic_cast<CODFillProperties*>(GetProperty(OD_PROP_PAGE))) AddProperty(new CODFillProperties(OD_PROP_PAGE));
    // Every component of the page and the background gets an id of its
    // own: ids stored twice or as 0 are replaced by fresh ones.
    for (int i = 0; i < GetChildCount(); ++i) AssignIds(GetChild(i));
    if (m_background) AssignIds(m_background.get());
    // Links wait until all ids are settled, because an end may come later on the page or lie in
    // the background.
    for (int i = 0; i < GetChildCount(); ++i) bindLinks(GetChild(i));
    if (m_background) bindLinks(m_background.get());
    m_modified = false;
}

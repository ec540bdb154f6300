/*
 * Handles the window messages of a viewport, keeps the selection and sends edits to the model as
 * commands. HandleMessage first makes sure the controller is registered as a view of the current
 * model, then routes commands through handleCommand and other messages through the message map.
 * Edits go through ExecuteCommand, which drops components no longer in the tree from the selection
 * and redraws. Model updates prune the selection as well.
 */
#include "drawkit/controller.h"

#include "drawkit/command_transform.h"
#include "drawkit/model.h"
#include "drawkit/text.h"
#include "drawkit/viewport.h"
#include "drop_target.h"

#include <afx/frame.h>
#include <afx/module_state.h>
#include <afx/wnd.h>

#include <algorithm>

BEGIN_MESSAGE_MAP(CODController, CCmdTarget)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_COMMAND(ID_EDIT_COPY, &CODController::OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CODController::OnUpdateEditCopy)
ON_COMMAND(ID_EDIT_CUT, &CODController::OnEditCut)
ON_COMMAND(ID_EDIT_CLEAR, &CODController::OnEditClear)
ON_COMMAND_RANGE(ID_OD_DRAW_FIRST, ID_OD_DRAW_LAST, &CODController::OnDrawTool)
AFX_WM_ENTRY(WM_CANCELMODE, self->OnCancelMode(); return 0)
AFX_WM_ENTRY(WM_CTLCOLOREDIT,
             return reinterpret_cast<LRESULT>(self->OnCtlColorEdit(reinterpret_cast<HDC>(call.wParam),
                                                                   reinterpret_cast<HWND>(call.lParam))))
END_MESSAGE_MAP()

CODController::CODController(CODViewport* viewport, CODModel* model) : m_viewport(viewport), m_model(model) {
    // The viewport keeps a pointer to this controller's own set, which is why the destructor has
    // to withdraw it.
    if (m_viewport) m_viewport->SetSelection(&m_selection);
    observe();
}

CODController::~CODController() {
    if (m_dropTarget) m_dropTarget->Revoke();
    // Uses m_observed rather than GetKitModel, because the viewport may have been given another
    // model since the controller registered.
    if (m_observed) m_observed->RemoveView(this);
    // Another controller may have put its own selection into the viewport; that one is left in
    // place.
    if (m_viewport && m_viewport->GetSelection() == &m_selection) m_viewport->SetSelection(nullptr);
    delete m_prototype;
}

// The viewport may be given its model after the controller was made.
void CODController::observe() {
    CODModel* model = GetKitModel();
    // HandleMessage calls this for every message, so an unchanged model has to end here; otherwise
    // the view would be removed and added each time.
    if (model == m_observed) return;
    if (m_observed) m_observed->RemoveView(this);
    m_observed = model;
    if (m_observed) m_observed->AddView(this);
}

// The kind of update and the component are not needed, since pruning checks the whole selection
// against the tree.
void CODController::OnModelUpdate(CODModel*, int, CODComponent*) { PruneSelection(); }

// A model given to the constructor wins over the viewport's.
CODModel* CODController::GetKitModel() const {
    if (m_model) return m_model;
    return m_viewport ? m_viewport->GetModel() : nullptr;
}

HWND CODController::GetWindow() const { return m_viewport ? m_viewport->GetWindow() : nullptr; }

// Returns TRUE if the message was handled; result may be null. A command that handleCommand does
// not know goes on to the message map.
BOOL CODController::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    observe();
    // Commands from menus, keys and the controller itself (no control).
    if (message == WM_COMMAND && lParam == 0 && handleCommand(LOWORD(wParam))) {
        if (result) *result = 0;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
    if (!entry) return FALSE;
    AfxMsgCall call{message, wParam, lParam, 0, 0, nullptr};
    const LRESULT answer = entry->pfn(this, call);
    if (result) *result = answer;
    return TRUE;
}

// A menu or accelerator command with a handler of the controller's own; as
// from a menu, a command its update handler disables is not carried out.
BOOL CODController::handleCommand(UINT id) {
    if (!FindCommandEntry(WM_COMMAND, CN_COMMAND, id)) return FALSE;
    CTestCmdUI state;
    // The test object starts out enabled, so a command without an update handler is carried out.
    // With an empty selection OnUpdateEditCopy disables it, and Copy does nothing.
    state.m_nID = id;
    OnCmdMsg(id, int(CN_UPDATE_COMMAND_UI), &state, nullptr);
    if (state.m_bEnabled) OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    // A disabled command still counts as handled, so HandleMessage does not look any further for
    // it.
    return TRUE;
}

HBRUSH CODController::OnCtlColorEdit(HDC dc, HWND edit) {
    // Another edit control of the window keeps the default ground (null).
    if (!m_editedText || !edit || m_editedText->GetEditWindow() != edit) return nullptr;
    return m_editedText->GetEditBrush(dc);
}

// Without a viewport the point is left unchanged, here and in LPtoDP.
void CODController::DPtoLP(POINT* point) const {
    if (m_viewport) *point = m_viewport->DeviceToLogical(*point);
}

void CODController::LPtoDP(POINT* point) const {
    if (m_viewport) *point = m_viewport->LogicalToDevice(*point);
}

// ---- selection ----

void CODController::Select(CODComponent* component, BOOL add) {
    if (!component) return;
    // Collects the components whose look may change, those losing their selection included. With A
    // and B selected, selecting C without add leaves C selected and reports A, B and C.
    CODComponentSet changed;
    if (!add) {
        changed = m_selection;
        m_selection.RemoveAll();
    }
    if (m_selection.Find(component) < 0) m_selection.Add(component);
    if (changed.Find(component) < 0) changed.Add(component);
    OnSelectionChange(changed);
}

void CODController::Deselect(CODComponent* component) {
    if (!m_selection.Remove(component)) return;
    CODComponentSet changed;
    changed.Add(component);
    OnSelectionChange(changed);
}

void CODController::ClearSelection() {
    if (m_selection.GetSize() == 0) return;
    // Copied before the set is emptied, since afterwards there would be nothing left to report.
    const CODComponentSet changed = m_selection;
    m_selection.RemoveAll();
    OnSelectionChange(changed);
}

CRect CODController::GetSetBounds(const CODComponentSet& set) {
    CRect bounds;
    for (int i = 0; i < set.GetSize(); ++i) {
        const CRect r = set.GetAt(i)->GetBounds();
        // The first rectangle is taken as it is. Joined with the empty starting rectangle, edges
        // of 10 to 20 would become 0 to 20. An empty set gives an empty rectangle.
        if (i == 0)
            bounds = r;
        else
            bounds = CRect(std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                           std::max(bounds.bottom, r.bottom));
    }
    return bounds;
}

// Whether the tree below `root` holds the component, comparing addresses only.
static bool holds(const CODComponent* root, const CODComponent* component) {
    for (int i = 0; i < root->GetChildCount(); ++i) {
        const CODComponent* child = root->GetChild(i);
        if (child == component || holds(child, component)) return true;
    }
    return false;
}

// A selected component may already be deleted, so its pointer is only looked for in the tree and
// not followed. Without a model everything is dropped. OnSelectionChange is not called from here.
void CODController::PruneSelection() {
    const CODModel* model = GetKitModel();
    // Runs backwards so that removing an entry does not shift those still to be checked.
    for (int i = m_selection.GetSize() - 1; i >= 0; --i)
        if (!model || !holds(model, m_selection.GetAt(i))) m_selection.RemoveAt(i);
    if (m_editedText && (!model || !holds(model, static_cast<const CODComponent*>(m_editedText))))
        m_editedText = nullptr;
}

void CODController::OnSelectionChange(const CODComponentSet& changed) { UpdateSelectionDisplay(changed); }

void CODController::UpdateSelectionDisplay(const CODComponentSet&) {
    if (m_viewport) m_viewport->Redraw();
}

void CODController::OnEditCopy() { CopySelection(); }

void CODController::OnUpdateEditCopy(CCmdUI* ui) { ui->Enable(m_selection.GetSize() > 0); }

void CODController::OnEditCut() {
    if (m_tracking || m_editedText || !CanDeleteComponents(m_selection)) return;
    // Deletes only after a successful copy; otherwise the components would be gone with no copy of
    // them.
    if (CopySelection()) DeleteSelection();
}

void CODController::OnEditClear() { DeleteSelection(); }

BOOL CODController::DeleteSelection() {
    if (m_tracking || m_editedText || !CanDeleteComponents(m_selection)) return FALSE;
    // Deleting can prune m_selection while it is still running, so the work is done on a copy.
    CODComponentSet deleted = m_selection;
    return DeleteComponents(deleted) != nullptr;
}

// ---- commands ----

CODCommand* CODController::ExecuteCommand(CODCommand* command) {
    // Takes ownership: a command that is null, has no model or is refused is deleted and null
    // returned. After success the model owns the command, and the returned pointer is only for
    // looking at it.
    CODModel* model = GetKitModel();
    if (!command || !model || !model->ExecuteCommand(command)) {
        delete command;
        return nullptr;
    }
    OnCommandExecuted(command);
    return command;
}

// Pruning comes first, so the old selection reported below holds no component that the command
// removed from the tree.
void CODController::OnCommandExecuted(CODCommand* command) {
    PruneSelection();
    const auto* insert = dynamic_cast<const CODInsertCommand*>(command);
    if (insert && insert->GetFlag() == CODInsertCommand::kSelectInserted) {
        // The report covers old and new: with A selected and B inserted, the selection becomes B,
        // and A and B are both reported.
        CODComponentSet changed = m_selection;
        m_selection = insert->GetComponents();
        for (int i = 0; i < m_selection.GetSize(); ++i)
            if (changed.Find(m_selection.GetAt(i)) < 0) changed.Add(m_selection.GetAt(i));
        OnSelectionChange(changed);
    }
    if (m_viewport) m_viewport->Redraw();
}

// The command receives its own copy of the set, so later changes to the caller's set do not affect
// it.
CODCommand* CODController::MoveComponents(CODComponentSet& set, int dx, int dy) {
    auto* command = new CODMoveCommand(GetKitModel(), dx, dy);
    command->GetComponents() = set;
    return ExecuteCommand(command);
}

CODCommand* CODController::ScaleComponents(CODComponentSet& set, float sx, float sy, int handle) {
    const CRect bounds = GetSetBounds(set);
    POINT points[8];
    GetHandlePoints(bounds, points);
    // The point opposite the dragged handle stays fixed: handle 1 is anchored at point 5, handle 6
    // at point 2. This relies on GetHandlePoints numbering the points round the bounds. The clamp
    // keeps the index inside the array even for kCentreHandle, which uses the middle of the bounds
    // instead.
    const POINT anchor = points[(std::clamp(handle, 0, 7) + 4) % 8];
    const float anchorX = handle == kCentreHandle ? (bounds.left + bounds.right) / 2.f : float(anchor.x);
    const float anchorY = handle == kCentreHandle ? (bounds.top + bounds.bottom) / 2.f : float(anchor.y);
    auto* command = new CODScaleCommand(GetKitModel(), sx, sy, anchorX, anchorY);
    command->GetComponents() = set;
    return ExecuteCommand(command);
}

// ---- cursor and slots ----

void CODController::SetCursorById(UINT id) {
    // The system's own cursors have ids of their own range.
    const bool system = id >= 32512 && id <= 32651;
    // LoadCursor finds the system's cursors, such as the arrow with id 32512, only with a null
    // module; the others come from the program's resources.
    HCURSOR cursor = ::LoadCursor(system ? nullptr : AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    if (cursor) ::SetCursor(cursor);
    m_cursorId = id;
}

// The controller owns the prototype and deletes the one it replaces. Setting the same pointer
// again must not delete it, hence the comparison; null just discards the old one.
void CODController::SetPrototype(CODComponent* prototype) {
    if (prototype != m_prototype) delete m_prototype;
    m_prototype = prototype;
}

// Ownership passes to the caller. The member is cleared so that neither the destructor nor the
// next SetPrototype deletes the component.
CODComponent* CODController::ReleasePrototype() {
    CODComponent* prototype = m_prototype;
    m_prototype = nullptr;
    return prototype;
}

#pragma once
// The controller: takes the mouse, timer and key messages of a viewport's
// window and turns them into selection, moving and sizing of the model's
// components. A press on a component selects it (Shift or Ctrl adds it to
// the selection) and starts moving the selection; a press on one of the
// eight handles around the selection starts sizing it; a press on empty
// page starts a rubber band that selects what lies wholly inside. Moves
// and sizes become undoable commands of the model. Programs derive from it
// and replace the virtual steps; the window's owner hands it the messages
// (HandleMessage) before its own handling.
#include "drawkit/command.h"
#include "drawkit/component_set.h"
#include "drawkit/model.h"

#include <afx/cmdtarget.h>
#include <afx/geometry.h>
#include <com/ole_data.h>

#include <memory>
#include <vector>

class CODComponent;
class CODDropTarget;
class CODInsertCommand;
class CODTextComponent;
class CODViewport;

// State codes of the controller.
enum : int {
    OD_STATE_IDLE = 0,
    OD_STATE_RUBBER_BAND = 5,  // selecting by a rectangle
    OD_STATE_MOVE = 6,
    OD_STATE_DRAG_DROP = 7,  // the selection is dragged through the drag loop
    OD_STATE_SIZE = 8,
    OD_STATE_MOVE_POINT = 35,     // dragging one point of a line
    OD_STATE_MOVE_LINK_END = 46,  // dragging the first or last point of a link
    // The drawing tools: armed, pressed (first point) and dragging
    // (collecting points) for each shape.
    OD_STATE_RECT_ARMED = 0x0A,
    OD_STATE_RECT_PRESSED = 0x0B,
    OD_STATE_RECT_DRAGGING = 0x0C,
    OD_STATE_POLYLINE_ARMED = 0x10,
    OD_STATE_POLYLINE_PRESSED = 0x11,
    OD_STATE_POLYLINE_COLLECTING = 0x12,
    OD_STATE_POLYGON_ARMED = 0x13,
    OD_STATE_POLYGON_PRESSED = 0x14,
    OD_STATE_POLYGON_COLLECTING = 0x15,
    OD_STATE_CURVE_ARMED = 0x16,
    OD_STATE_CURVE_PRESSED = 0x17,
    OD_STATE_CURVE_COLLECTING = 0x18,
    OD_STATE_CLOSED_CURVE_ARMED = 0x19,
    OD_STATE_CLOSED_CURVE_PRESSED = 0x1A,
    OD_STATE_CLOSED_CURVE_COLLECTING = 0x1B,
    OD_STATE_ELLIPSE_ARMED = 0x1C,
    OD_STATE_ELLIPSE_PRESSED = 0x1D,
    OD_STATE_ELLIPSE_DRAGGING = 0x1E,
};

// The controller's standard commands (WM_COMMAND ids): each arms a drawing
// tool or goes back to selecting. The ids of the range that name no tool
// select as the select command does.
enum : UINT {
    ID_OD_DRAW_FIRST = 44512,
    ID_OD_DRAW_CLOSED_CURVE = 44514,
    ID_OD_DRAW_ELLIPSE = 44516,
    ID_OD_DRAW_CURVE = 44520,
    ID_OD_DRAW_POLYGON = 44521,
    ID_OD_DRAW_POLYLINE = 44522,
    ID_OD_DRAW_RECT = 44524,
    ID_OD_DRAW_SELECT = 44525,
    ID_OD_DRAW_LAST = 44527,
};

// Key flags of the mouse messages.
inline constexpr UINT kODShift = MK_SHIFT, kODControl = MK_CONTROL;

// The controller watches its model: components that leave the page leave
// the selection (and stop being edited) before anything else reads them.
class CODController : public CCmdTarget, public CODModelView {
public:
    // Pixels from a handle's or a line's middle that still hit it.
    static constexpr int kHitPixels = 4;
    // Half the side of a selection handle in pixels.
    static constexpr int kHandlePixels = 3;
    // Pixels from the window's edge where dragging scrolls.
    static constexpr int kScrollMargin = 8;
    // The system arrow's resource id.
    static constexpr UINT kArrowCursor = 32512;
    // The system crosshair, shown while a drawing tool is armed.
    static constexpr UINT kCrossCursor = 32515;

    // The model is the viewport's unless one is given.
    explicit CODController(CODViewport* viewport, CODModel* model = nullptr);
    ~CODController() override;
    CODController(const CODController&) = delete;
    CODController& operator=(const CODController&) = delete;

    CODViewport* GetViewport() const { return m_viewport; }
    CODModel* GetKitModel() const;
    HWND GetWindow() const;

    // Offers a message of the viewport's window to the message map; TRUE
    // when a handler took it (its answer in *result). A menu command goes
    // to the controller's command handlers when it has one.
    BOOL HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // ---- state ----
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    CPoint GetAnchorDevice() const { return m_anchorDevice; }
    CPoint GetAnchorLogical() const { return m_anchorLogical; }
    CPoint GetLastPoint() const { return m_lastPoint; }

    // ---- conversions (in place, through the viewport) ----
    void DPtoLP(POINT* point) const;
    void LPtoDP(POINT* point) const;

    // ---- hit tests (logical points) ----
    // The topmost visible top-level component at the point: a line by its
    // segments, anything else by its bounds; null when none.
    virtual CODComponent* HitTestComponent(POINT logical) const;
    // FALSE for a component whose record 42 is 0: presses and rubber bands
    // pass it by (and reach what lies under it).
    static BOOL IsHitTested(const CODComponent* component);
    // The handle at the device point, -1 when none. A set of one line
    // whose points can be edited has a handle on each point (its number is
    // the point's); any other selection has the eight of its bounds (0 NW,
    // 1 N, 2 NE, 3 E, 4 SE, 5 S, 6 SW, 7 W). `component` receives the line,
    // or the primary (last) selected component.
    int HitTestHandle(POINT device, CODComponent** component = nullptr) const;
    // The index of the first point of the line's segment nearest to the
    // logical point within the hit distance; -1 when none.
    int HitTestSegment(const CODComponent* component, POINT logical) const;
    // The topmost visible line with a segment at the logical point; its
    // segment's first point in `segment`. Null when none.
    CODComponent* HitTestLineSegment(POINT logical, int* segment) const;
    // The handle points of a rectangle, in handle order.
    static void GetHandlePoints(const RECT& bounds, POINT points[8]);
    // The handle points of a selection on the page (see HitTestHandle).
    static std::vector<POINT> GetHandlePoints(const CODComponentSet& selection);

    // ---- selection ----
    CODComponentSet& GetSelection() { return m_selection; }
    const CODComponentSet& GetSelection() const { return m_selection; }
    BOOL IsSelected(const CODComponent* component) const { return m_selection.Find(component) >= 0; }
    void Select(CODComponent* component, BOOL add);
    void Deselect(CODComponent* component);
    void ClearSelection();
    // The bounds of the set's components together; empty when none.
    static CRect GetSetBounds(const CODComponentSet& set);
    CRect GetSelectionBounds() const { return GetSetBounds(m_selection); }
    // Forgets selected components that left the model (found by address:
    // one that left may be gone already).
    void PruneSelection();
    void OnModelUpdate(CODModel* model, int hint, CODComponent* component) override;
    // After the selection changed: its display is brought up to date.
    virtual void OnSelectionChange(const CODComponentSet& changed);
    // The window is drawn again with the new selection's handles.
    virtual void UpdateSelectionDisplay(const CODComponentSet& changed);

    // ---- points ----
    // The point moved onto the horizontal, vertical or diagonal line
    // through the anchor that lies nearest to it.
    static POINT ConstrainPoint(POINT anchor, POINT point);
    // The logical point snapped by the viewport's grid while it snaps.
    POINT SnapPoint(POINT logical) const;
    // The direction (-1, 0 or 1 per axis) in which a drag scrolls with the
    // pointer at the device point: towards the edge it is near or beyond.
    SIZE GetAutoScrollDirection(POINT device) const;
    // Scrolls the window one line that way through its scroll messages;
    // TRUE when the viewport's scroll position changed.
    virtual BOOL AutoScroll(POINT device, UINT flags);

    // ---- commands ----
    // Moves (scales) the set by an undoable command of the model; the
    // command, or null when it did not run. Scaling keeps the handle
    // opposite to `handle` in place, or the middle for kCentreHandle.
    static constexpr int kCentreHandle = 8;
    virtual CODCommand* MoveComponents(CODComponentSet& set, int dx, int dy);
    virtual CODCommand* ScaleComponents(CODComponentSet& set, float sx, float sy, int handle);
    // Takes the set off the page as one undoable command; the Delete key
    // hands it the selection when CanDeleteComponents allows it.
    virtual CODCommand* DeleteComponents(CODComponentSet& set);
    // Deletion by the key: every component and the page give their delete
    // switch and none is read-only.
    virtual BOOL CanDeleteComponents(const CODComponentSet& set) const;
    // Dissolves every group of the set (a component with children) as one
    // undoable command; the members become the selection.
    virtual CODCommand* UngroupComponents(CODComponentSet& set);
    // Groups the set's top-level components into one new group, which
    // becomes the selection.
    CODCommand* GroupComponents(CODComponentSet& set);
    // Edges or middles lined up with those of the set's last component
    // (the primary one, selected last), as one undoable command of moves.
    enum AlignMode { AlignLeft = 0, AlignCentre = 1, AlignRight = 2, AlignTop = 3, AlignMiddle = 4, AlignBottom = 5 };
    virtual CODCommand* AlignComponents(CODComponentSet& set, int mode);
    // Spacing and sizing, as one undoable command; null when nothing had
    // to change. Spacing evenly keeps the outermost components (by their
    // left or top edges) where they are and makes the gaps between
    // neighbours equal. Sizing gives every other component the width, the
    // height or both of the anchor component (the primary one, selected
    // last), keeping its top left corner in place.
    enum LayoutMode { SpaceAcross = 0, SpaceDown = 1, SameWidth = 2, SameHeight = 3, SameSize = 4 };
    virtual CODCommand* LayoutComponents(CODComponentSet& set, int mode);
    // The stacking order: mode 0 to the front, 1 to the back, 2 one place
    // forward, 3 one place backward.
    virtual CODCommand* ExecuteOrderCommand(CODComponentSet& set, int mode);
    static CODOrderCommand::Mode OrderCommandMode(int mode);
    // Runs the command through the model; it is deleted when it did not run.
    CODCommand* ExecuteCommand(CODCommand* command);
    // After a command ran: the selection forgets what left the page and the
    // window is drawn again.
    virtual void OnCommandExecuted(CODCommand* command);

    // ---- feedback while the button is held ----
    // A rubber band (rectangle) or rubber line from the drag's anchor to
    // the device point, drawn inverted over the window in place of what was
    // drawn before; EraseFeedback takes it away.
    void DrawRubberBand(POINT device);
    void DrawRubberLine(POINT device);
    void EraseFeedback();

    // ---- presses ----
    // The steps of a press, asked in this order; each TRUE when it took
    // the press. `press` counts the clicks (1, or 2 for a double click).
    // A step that leaves the state at sizing, moving or moving a point
    // starts the drag. On a handle: sizing the selection, or moving the
    // point of a line.
    virtual BOOL StartHandleDrag(UINT flags, POINT device, int press);
    // On a line's segment: nothing in the kit.
    virtual BOOL InsertPointOnSegment(UINT flags, POINT device, int press);
    // On a component: selection by the key flags, then the move state.
    virtual BOOL SelectAtPoint(UINT flags, POINT device, int press);
    // A press on the selection without keys: a click that does not move
    // keeps this one alone.
    void SetPressedOnSelection(CODComponent* component) { m_pressedOnSelection = component; }
    int GetHandle() const { return m_handle; }
    void SetHandle(int handle) { m_handle = handle; }

    // ---- points of lines ----
    // A line whose points can be moved one by one (its handles are its points).
    static BOOL CanEditPoints(const CODComponent* component);
    // A line that takes a new point on a segment (not a curve, whose
    // segments are made of control points).
    static BOOL AcceptsNewPoints(const CODComponent* component);
    // The point operation a line offers with Ctrl on a point handle: taking
    // the point away, as long as the line keeps its shape's least points.
    static BOOL OffersPointOperation(const CODComponent* component);
    // Undoable changes of a line's points; the logical point is on the page.
    CODCommand* MovePoint(CODComponent* line, int index, POINT logical);
    CODCommand* InsertPoint(CODComponent* line, int index, POINT logical);
    CODCommand* RunPointOperation(CODComponent* line, int index);

    // ---- copy and paste ----
    // The clipboard format under which the kit passes components.
    static UINT GetClipboardFormat();
    // The components in the kit's stored form, and read back from it (the
    // caller owns what was read; CODException or CArchiveException for
    // bytes that hold no such form, with nothing read).
    static std::vector<BYTE> StoreComponents(const CODComponentSet& components);
    static void ReadComponents(const std::vector<BYTE>& bytes, CODComponentSet& components);
    static void StoreComponents(CArchive& ar, const CODComponentSet& components);
    static void ReadComponents(CArchive& ar, CODComponentSet& components);
    // The selected components go to the clipboard in the kit's stored form.
    BOOL CopySelection();
    // The selection leaves the page when the page lets it go, not while a
    // drag or an in-place edit is under way (the Delete key, the edit
    // commands Delete and Cut). TRUE when it went.
    BOOL DeleteSelection();
    // The clipboard's components are put onto the page as one undoable
    // insert and selected: first InsertReceivedComponents, then the insert.
    // A copy pasted onto its original is moved aside. The insert command,
    // or null when nothing came.
    CODCommand* PasteComponents();
    // The components of the insert command (read from the clipboard or a
    // drop) go onto the page as one undoable insert and are selected:
    // first InsertReceivedComponents, then the insert. The command, or null
    // when it did not run (it is then deleted with the components).
    virtual CODCommand* PlaceReceivedComponents(CODInsertCommand* command);
    // Components that arrived by a paste or a drop, before they go onto the page;
    // they still carry the identifiers they had where they came from. The
    // kit binds the links among them.
    virtual void InsertReceivedComponents(CODComponentSet& received);

    // ---- pointer feedback (the mouse moves while no button is held) ----
    // Each returns TRUE when it chose the pointer; the kit asks them in
    // this order: over a selection handle, over a line's outline, over a
    // point of the page.
    virtual BOOL SetHandleCursor(UINT flags, POINT device);
    virtual BOOL SetPointCursor(UINT flags, POINT device);
    virtual BOOL SetCursorForPoint(UINT flags, POINT device);
    void UpdatePointer(UINT flags, POINT device);
    // The system sizing arrow of a bounds handle (0-7); 0 for others.
    static UINT GetSizingCursor(int handle);

    // ---- cursor ----
    // A cursor of the resource instance by id; from kArrowCursor on, the
    // system's cursors (the arrow, the crosshair).
    void SetCursorById(UINT id);
    UINT GetCursorId() const { return m_cursorId; }

    // ---- slots of derived tools ----
    // The component a tool places next (owned by the controller).
    CODComponent* GetPrototype() const { return m_prototype; }
    void SetPrototype(CODComponent* prototype);
    // Hands the waiting component to the caller; the slot is then empty.
    CODComponent* ReleasePrototype();
    // The text component edited in place, or null.
    CODTextComponent* GetEditedText() const { return m_editedText; }

    // ---- drawing tools ----
    // Arms the tool of a standard command (state, crosshair pointer);
    // the select command and the ids that name no tool end any tool, the
    // rotate command arms the rotate mode.
    void OnDrawTool(UINT id);
    // The armed state of the command's tool; idle for the others.
    static int GetArmedState(UINT id);
    // TRUE in any of a drawing tool's states (IsDrawingState), in its
    // armed state only (IsArmedState).
    static BOOL IsDrawingState(int state);
    static BOOL IsArmedState(int state);
    // TRUE in the states of a tool that collects points by clicks.
    static BOOL IsCollectingState(int state);
    // Ends a drawing tool without inserting: tracking and points are
    // given up, state idle and the arrow.
    void EndDrawingTool();
    // The logical points collected so far by a point-collecting tool.
    const std::vector<CPoint>& GetDrawnPoints() const { return m_drawnPoints; }
    // Gives a new shape the kit's own records (line and fill) before it
    // is inserted.
    virtual void PrepareNewComponent(CODComponent* component);
    // Inserts a new shape as one undoable command of the model; the
    // command, or null when it did not run (the shape is then deleted).
    virtual CODCommand* InsertNewComponent(CODComponent* component);

    // ---- drag and drop ----
    // The switch: while on, the view's window takes drops of components
    // (outlined at the pointer while over it) and a program may drag its
    // selection through the drag loop. Off in the kit.
    void EnableDragDrop(BOOL on);
    BOOL IsDragDropEnabled() const { return m_dragDropEnabled; }
    // Whether a press on the selection drags it through the drag loop.
    virtual BOOL CanDragDrop() const { return m_dragDropEnabled; }
    // The picture switch: while on, a drag offers the set's picture too.
    void SetDragPicture(BOOL on) { m_dragPicture = on != 0; }
    BOOL IsDragPicture() const { return m_dragPicture; }
    // The drag set: the selection in page order.
    void BuildDragSet();
    CODComponentSet& GetDragSet() { return m_dragSet; }
    void ClearDragSet() { m_dragSet.RemoveAll(); }
    // The set drawn into an enhanced metafile (the caller owns it); null
    // when the set is empty.
    static HENHMETAFILE DrawSetPicture(const CODComponentSet& set);
    // A new drop source for the drag (the caller owns it): it notes whether
    // the pointer left the start rectangle.
    COleDropSource* CreateDropSource();
    // After the drag loop: what the drag drew is gone, and a drag that
    // dropped forgets the component pressed (it may have left the page).
    void EndDrag(DROPEFFECT effect);
    // A drag that dropped nothing: when it never left the start rectangle
    // it was a click, which keeps the pressed component alone selected.
    void CancelDrag();
    // The system's drag rectangle around the device point, on the screen.
    CRect GetDragStartRect(POINT device) const;

    // The steps of a drag over the view's window (client points): the
    // components offered, outlined where they would land; the effect the
    // page takes (Ctrl: copy, else move; none while the page is locked).
    // A drop puts them there: this page's own drag, moved, moves the
    // components themselves as one undoable move (the page model's
    // same-page mark tells the source); otherwise they are inserted.
    DROPEFFECT OnDragEnterPage(COleDataObject* data, DWORD keys, CPoint client);
    DROPEFFECT OnDragOverPage(DWORD keys, CPoint client);
    void OnDragLeavePage();
    BOOL OnDropOnPage(COleDataObject* data, DROPEFFECT effect, CPoint client);

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnCancelMode();
    // The edit command Copy: the selection goes to the clipboard; Cut:
    // there and off the page; Delete (clear): off the page.
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* ui);
    afx_msg void OnEditCut();
    afx_msg void OnEditClear();
    // The ground of the edit window of the text edited in place.
    HBRUSH OnCtlColorEdit(HDC dc, HWND edit);

    // Tracking: the window captures the mouse; the feedback drawn last is
    // erased when it ends.
    void BeginTracking();
    void EndTracking();
    BOOL IsTracking() const { return m_tracking; }
    // Moves the drag's anchor (a tool that snaps where the button went down).
    void SetAnchorLogical(POINT logical);
    // The outline of the moved or sized selection, or the rubber band, for
    // the pointer at the device point.
    void DrawFeedback(POINT device);
    void setEditedText(CODTextComponent* text) { m_editedText = text; }

    // ---- steps of the drawing tools ----
    // The release of the rectangle tool: a rectangle of the dragged
    // bounds (nothing for an empty one).
    virtual void EndRectangleTool(UINT flags, POINT device);
    // The right button while a tool collects points (states 18, 21, 24,
    // 27): the shape of the points collected; the polyline's has a step
    // of its own.
    virtual void OnDrawingRightButtonUp(UINT flags, POINT device);
    virtual void OnPolylineRightButtonUp(UINT flags, POINT device);
    // A double click while a tool collects points: its point ends the
    // shape.
    virtual void OnDrawingDoubleClick(UINT flags, POINT device);
    // Ends the drag of the rectangle or ellipse tool: tracking ends, the
    // release point is Shift-constrained and grid-snapped, and the logical
    // rectangle of it and the anchor comes back normalised.
    CRect EndDraggedRect(UINT flags, POINT device);
    // Ends the tool, then prepares the new shape, inserts it and selects
    // it alone.
    void PlaceDrawnComponent(CODComponent* component);

private:
    BOOL handleCommand(UINT id);
    void finishMove(UINT flags, POINT device);
    void finishSize(UINT flags, POINT device);
    void finishRubberBand(POINT device);
    void finishPoint(UINT flags, POINT device);
    void beginDrag();
    CPoint movedDelta(UINT flags, POINT device) const;
    void scaleFactors(POINT logical, float* sx, float* sy) const;
    void observe();
    void showFeedback(const CRect& device, bool line);
    void drawInverted(HDC dc) const;
    void showPath(std::vector<POINT> device);
    void drawNewFeedback();  // draws the feedback just set, inverted
    // Drawing tools (controller_draw.cpp).
    void pressDrawingTool(UINT flags);
    void moveDrawingTool(UINT flags, POINT device);
    void releaseDrawingTool(UINT flags, POINT device);
    POINT drawnPoint(UINT flags, POINT device) const;
    void addDrawnPoint(POINT logical);
    void finishPoints();
    void drawPointsFeedback(POINT logical);

    CODViewport* m_viewport;
    CODModel* m_model;
    CODModel* m_observed = nullptr;  // the model this controller is a view of
    int m_state = OD_STATE_IDLE;
    CPoint m_anchorDevice, m_anchorLogical, m_lastPoint;
    CODComponentSet m_selection;
    CRect m_startBounds;  // the selection's bounds when the drag began
    int m_handle = -1;    // the handle being dragged
    CODComponent* m_pressedOnSelection = nullptr;  // pressed without keys, selected already
    bool m_tracking = false;
    bool m_feedbackShown = false;
    CRect m_feedback;  // device rectangle (or line's ends) drawn last
    bool m_feedbackLine = false;
    std::vector<POINT> m_feedbackPath;  // device polyline drawn last, when not empty
    std::vector<CPoint> m_drawnPoints;  // logical points of the tool collecting them
    CODComponent* m_prototype = nullptr;
    CODTextComponent* m_editedText = nullptr;
    UINT m_cursorId = kArrowCursor;
    // Drag and drop (controller_dragdrop.cpp, controller_drop.cpp).
    friend class CODDropSource;
    CPoint snappedDelta(POINT anchor, const CRect& bounds, UINT flags, POINT device) const;
    bool readOffer(COleDataObject* data);
    DROPEFFECT dropEffect(DWORD keys) const;
    bool m_dragDropEnabled = false;
    bool m_dragPicture = false;
    bool m_dragLeftStart = false;  // the last drag left its start rectangle
    CODComponentSet m_dragSet;
    std::unique_ptr<CODDropTarget> m_dropTarget;
    std::vector<BYTE> m_offer;  // the components offered by the drag over the window
    CPoint m_offerAnchor;       // the press that began that drag, logical
    CRect m_offerBounds;        // the bounds of the offered components
    DWORD m_offerKeys = 0;      // the keys of its last step

    DECLARE_MESSAGE_MAP()

    // ---- turning by the mouse ----
public:
    // The rotate mode, armed by its command and ended by any other tool
    // command: while the pointer is over a component the state is
    // kStateRotateReady, and a press there turns the selection about the
    // middle of its bounds while the button is held (kStateRotate).
    static constexpr UINT kRotateCommand = 44526;
    static constexpr int kStateRotateReady = 3, kStateRotate = 4;
    // The angle's step while the viewport's angle snap is on.
    static constexpr int kAngleSnapStep = 150;  // tenths of a degree
    void SetRotateMode(BOOL on);
    BOOL IsRotateMode() const { return m_rotateMode; }
    // The turn from the drag's anchor to the device point about the middle
    // of the selection's bounds when the drag began: tenths of a degree
    // clockwise on the screen, in (-1800, 1800], in whole steps.
    int GetDragAngle(POINT device) const;
    // The step of a turn by the mouse: kAngleSnapStep while the viewport's
    // angle snap is on, else a tenth of a degree.
    virtual int GetDragAngleStep() const;
    // Turns the set clockwise on the screen about the middle of its bounds
    // as one undoable command; the command, or null when it did not run.
    virtual CODCommand* RotateComponents(CODComponentSet& set, int angle);

private:
    // In the rotate mode the state follows what lies under the pointer.
    void followRotateMode(POINT device);
    void finishRotate(POINT device);
    void drawRotateFeedback(POINT device);
    bool m_rotateMode = false;
};

#pragma once
// The controller of the page viewport: the kit's selecting, moving and
// sizing, with what the report adds to it: in-place editing of a text
// that is clicked again once selected, the report's context menu on the
// right button, the component properties on a double click, the pointer
// confined to a picture (grid snapping off meanwhile), a check after every
// release that undoes an edit which left the one selected component
// without any extent, and the selection read-out of the report window.
#include <drawkit/drawkit.h>

class CZylReportGroupComponent;
class CZylReportImage;
class CZylReportModel;
class CZylReportRecord;
class CZylReportTextComponent;
class CZylReportViewport;
class CZylReportZoomComponent;
struct RepInsertTool;

class CZylReportController : public CODController {
public:
    // The context menu the host shows on the right button.
    static constexpr UINT kContextMenu = 104;
    // The command that opens the component properties.
    static constexpr UINT kPropertiesCommand = 1571;
    static constexpr UINT kDefaultClickDelay = 400;  // milliseconds

    // The controller of a viewport's page.
    explicit CZylReportController(CZylReportViewport* viewport);
    // A controller of a page shown in no viewport.
    explicit CZylReportController(CZylReportModel* model);
    ~CZylReportController() override;

    // The page model the controller edits.
    CZylReportModel* GetModel() const;

    // ---- in-place text editing ----
    // The text component now edited in the edit window (which shows its
    // text); a text edited before is ended first.
    void BeginTextEdit(CODTextComponent* component, HWND editWindow);
    // Ends the editing: the edit window's text becomes the component's as
    // an undoable change of the model (none when the text stayed the same).
    // A variable text's new text is stored under the variable's name, and
    // every text of that variable on the page changes with it. The
    // arguments are those the edit window passes (0, 0, 0). TRUE when the
    // text changed.
    BOOL EndTextEdit(WPARAM, LPARAM, int);
    // The edit window of the text being edited in place, or null.
    HWND GetEditWindow() const { return GetEditedText() ? m_editWindow : nullptr; }
    // Starts editing the text at the device point in its own edit window:
    // the page counts as changed. Nothing on a locked page or off a text.
    BOOL StartTextEdit(UINT flags, POINT device);
    // Starts editing the text in its own edit window (F2 on the one
    // selected text): the page counts as changed. Nothing on a locked page,
    // for no text or the text already edited.
    BOOL EditInPlace(CZylReportTextComponent* text);

    // ---- the delayed click on a selected text ----
    UINT_PTR GetClickTimer() const { return m_clickTimer; }
    UINT GetClickDelay() const { return m_clickDelay; }
    void SetClickDelay(UINT milliseconds) { m_clickDelay = milliseconds; }

    // ---- pointer confinement ----
    // Keeps the pointer inside the part of the logical rectangle that the
    // window shows (less its scroll bars and rulers); grid snapping is off
    // until the confinement ends. When the window shows none of it, the
    // component `shown` (if given) is scrolled into view first. The screen
    // rectangle given to the system.
    RECT ConfinePointer(const RECT& logical, CODComponent* shown = nullptr);
    // Frees the pointer and gives snapping back its former setting.
    void ReleasePointer();
    BOOL IsPointerConfined() const { return m_confined; }
    RECT GetConfinement() const { return m_confinement; }

    // ---- moving and sizing ----
    // A detail zoom goes with its source frame: one whose frame is in the
    // set is taken out of it before the kit moves (scales) the rest.
    CODCommand* MoveComponents(CODComponentSet& set, int dx, int dy) override;
    CODCommand* ScaleComponents(CODComponentSet& set, float sx, float sy, int handle) override;
    // While the pointer is confined, the window scrolls only with the
    // pointer on the source picture, which then keeps it anew.
    BOOL AutoScroll(POINT device, UINT flags) override;

    // ---- after a release ----
    // When the selection is one component of no extent at all on a page
    // that is not locked, the last command of the history is undone.
    void UndoCollapsedComponent(const CODComponentSet& selection);

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);

    // Ends in-place editing when the selection changes.
    void OnSelectionChange(const CODComponentSet& changed) override;

private:
    void startClickTimer(UINT flags, CPoint point);
    void killClickTimer();
    void showSelectionStatus() const;

    CZylReportViewport* m_reportViewport = nullptr;
    HWND m_editWindow = nullptr;
    BOOL m_confined = FALSE;
    RECT m_confinement{0, 0, 0, 0};  // screen coordinates
    BOOL m_savedSnap = FALSE;
    UINT_PTR m_clickTimer = 0;
    UINT m_clickFlags = 0;
    UINT m_clickDelay = kDefaultClickDelay;
    CPoint m_clickPoint;
    const CODCommand* m_lastCommandAtPress = nullptr;

    DECLARE_MESSAGE_MAP()

public:
    // The model's next command to undo (redo) taken back (made again)
    // through its history; FALSE for any other command. The components
    // it changed that are on the page become the selection.
    BOOL Undo(CODCommand* command);
    BOOL Redo(CODCommand* command);

    // ---- insert tools ----
    // While on, pointing at the picture of a selected image frame that does
    // not show its whole image offers the pan tool.
    void SetPanOffer(BOOL on) { m_panOffer = on; }
    BOOL IsPanOffered() const { return m_panOffer; }
    // Each component gets a name of its own on the page; the set goes onto
    // the page as one undoable command, with the insert command's flag
    // (CODInsertCommand::kSelectInserted: what it inserted becomes the
    // selection). The command, or null when the page refused it (the
    // components are then gone).
    CODCommand* InsertComponents(CODComponentSet& set, int flag = CODInsertCommand::kKeepSelection);
    CODCommand* InsertComponent(CODComponent* component, int flag = CODInsertCommand::kKeepSelection);
    // Moves a new component inside the page less the print margins (its
    // right and bottom edges win when it is larger); one that fits is
    // snapped to the grid while the grid snaps.
    void KeepInsidePage(CODComponent* component);
    // A tool ends without inserting: idle state and the arrow; the insert
    // tools' variant also deletes the waiting prototype, the detail zoom's
    // frees the pointer and forgets the zoom sources.
    void EndTool();
    void EndInsertTool();
    void CancelZoomTool();
    CZylReportImage* GetZoomSourceFrame() const { return m_zoomSourceFrame; }

    // ---- the kit's drawing tools ----
    // The rectangle tool's release: while the grid is shown, a zero width
    // (height) becomes one grid step of the report options; the kit's
    // rectangle goes onto the page even when empty (the check after the
    // release takes one without any extent back).
    void EndRectangleTool(UINT flags, POINT device) override;
    // The polyline ended by the right button becomes a report line of the
    // collected points; with fewer than two the double click's step runs.
    void OnPolylineRightButtonUp(UINT flags, POINT device) override;
    // The kit's other shapes go onto the page as the report's insertion.
    CODCommand* InsertNewComponent(CODComponent* component) override;

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnInsertTool(UINT id);
    afx_msg void OnUpdateInsertTool(CCmdUI* ui);

private:
    // The steps of the tools behind the mouse messages.
    void pressInsertTool(CPoint point);
    void moveInsertTool(UINT flags, CPoint point);
    void releaseInsertTool(int state, UINT flags, CPoint point);
    void endTool(const RepInsertTool& tool);
    void BeginInsertRect(int draggingState);
    void TrackInsertRect(UINT flags, CPoint point);
    CRect dragRectangle(UINT flags, CPoint point);
    void placeInRectangle(const RepInsertTool& tool, const CRect& rectangle);
    void placeText(const CRect& rectangle);
    void placeLine(UINT flags, CPoint point);
    // The record tool's prototype at the point, laid out by the report's
    // record template (the one there is, or the one chosen), else by the
    // default layout.
    void placeGroup(CPoint point);
    // The field tool's prototype, a field of the image database chosen
    // first when the tool asks again; false when the person cancelled.
    BOOL armField();
    void LoadComponentTemplate(CZylReportGroupComponent* group);
    BOOL armDetailZoom();
    void OnZoomToolDown(CPoint point);
    void placeZoom(const CRect& rectangle);

    BOOL m_panOffer = FALSE;
    CZylReportImage* m_zoomSourceFrame = nullptr;
    CZylReportRecord* m_zoomSourceRecord = nullptr;

public:
    // ---- arranging: delete, ungroup, align, order, rotate, fit ----
    // The set goes with its detail zooms' chains and connectors, and a
    // connector line takes its zoom along: error 1001 when the line names
    // no zoom of the page (5140061) or something else (5140062).
    CODCommand* DeleteComponents(CODComponentSet& set) override;
    // The Delete key deletes what the page lets go (delete right, fixed rule).
    BOOL CanDeleteComponents(const CODComponentSet& set) const override;
    CODCommand* UngroupComponents(CODComponentSet& set) override;
    // A detail zoom moves with its source frame when both are in the set.
    CODCommand* AlignComponents(CODComponentSet& set, int mode) override;
    // The stacking order keeps frames with their zooms (modes as the kit's).
    CODCommand* ExecuteOrderCommand(CODComponentSet& set, int mode) override;
    // Turns the set clockwise by tenths of a degree (on the screen) about
    // the middle of its bounds.
    CODCommand* ExecuteRotate(CODComponentSet& set, int angle);
    // Fits the frame's outline to its parts.
    CODCommand* ExecuteFitFrame(CZylReportImage* frame);

private:
    // After an undo or redo: what the step changed on the page is selected.
    void selectChanged(const CODCommand& command);

public:
    // ---- editing rules: pointer shapes, presses, points, pan, paste ----
    // Cursors of the report's editing.
    static constexpr UINT kCursorInsertPoint = 1011, kCursorPanning = 1012, kCursorPanArmed = 1013,
                          kCursorRotate = 1014, kCursorComponent = 1023, kCursorPoint = 1024,
                          kCursorPointOperation = 1025, kCursorOutline = 1027;
    static constexpr UINT kPanCommand = 1611;
    static constexpr UINT kPasteCommand = 57637;
    static constexpr int kStatePanArmed = 67, kStatePanPressed = 68, kStatePanDragging = 69;

    // The pointer over the page, a selection handle and a line's outline,
    // by the state, the keys and the rights of what lies under it. Over a
    // selected frame whose picture shows part of its image, while panning
    // is offered, the pan tool arms itself.
    BOOL SetCursorForPoint(UINT flags, POINT device) override;
    BOOL SetHandleCursor(UINT flags, POINT device) override;
    BOOL SetPointCursor(UINT flags, POINT device) override;
    // A press on a handle moves a point of a line (Ctrl: the line's point
    // operation) or sizes the selection; a detail zoom being sized keeps
    // the pointer on its source picture.
    BOOL StartHandleDrag(UINT flags, POINT device, int press) override;
    // Ctrl and Shift on a line's segment add a point there.
    BOOL InsertPointOnSegment(UINT flags, POINT device, int press) override;
    // The selection rules of a press on a component, then moving (a detail
    // zoom kept on its source picture), each as the rights allow.
    BOOL SelectAtPoint(UINT flags, POINT device, int press) override;
    // The selection read-out is shown before the window is drawn again.
    void UpdateSelectionDisplay(const CODComponentSet& changed) override;
    // The pointer kept where the tracked zoom stays on its source picture:
    // while it is moved (`moving`) the whole zoom, else the pointer alone.
    void ClipCursorToZoomSource(POINT device, BOOL moving);
    CZylReportZoomComponent* GetTrackedZoom() const { return m_trackedZoom; }

    // The pan tool: armed by command 1611; a drag moves the image inside
    // its frame's picture, recorded as one undoable step.
    void OnPanTool();
    void PanButtonDown(UINT flags, CPoint point);
    void PanMouseMove(UINT flags, CPoint point);
    void PanButtonUp(UINT flags, CPoint point);
    CODCommand* ExecutePan(CZylReportImage* frame, int oldX, int oldY);

    // Paste (57637): the kit's paste, then the pasted detail zooms store
    // the identifiers their frames have on this page.
    void OnEditPaste();
    // Paste is offered while the clipboard holds components and the page
    // takes them.
    void OnUpdateEditPaste(CCmdUI* ui);
    // Received components: frames whose image the report no longer holds
    // are cleared; detail zooms are bound to the received frames and
    // connectors by the identifiers they came with.
    void InsertReceivedComponents(CODComponentSet& received) override;

private:
    BOOL moveAllowedForSelection(const CODComponent& component) const;
    BOOL pointsEditable(const CODComponent& component, BOOL fixedRule) const;
    void trackZoom(CODComponent* component, BOOL moving, POINT device);
    // Keeps the pointer in the screen rectangle, clipped to the visible
    // client area; snapping is off until the pointer is released.
    void confineToScreen(RECT screen);
    CZylReportZoomComponent* m_trackedZoom = nullptr;
    BOOL m_trackedZoomMoving = FALSE;
    RECT m_zoomGrip{0, 0, 0, 0};  // device distances from the press to the zoom's edges
    CPoint m_panStart;
    CZylReportImage* m_panFrame = nullptr;

    // ---- turning by the mouse; the detail-zoom tool's pointer ----
public:
    static constexpr int kStateZoomArmed = 58;
    // The turn goes through the report's rotate command, which keeps image
    // frames with their detail zooms; a turn that would carry the
    // selection's bounds off the page shows message 430 and changes
    // nothing. The rotate right with the fixed rule over the selection is
    // asked when the press starts the turn.
    CODCommand* RotateComponents(CODComponentSet& set, int angle) override;
    // Image frames turn by quarters only (their pictures know no other
    // turn): a selection holding one, also inside a group or record, turns
    // in steps of 90 degrees.
    int GetDragAngleStep() const override;

private:
    BOOL rotateAllowedForSelection(const CODComponent& component) const;

public:
    // ---- drag and drop ----
    // A press on the selection (not on a detail zoom, which moves inside
    // its source picture) drags it through the drag loop: dropped on this
    // page it moves (Ctrl: copies), on another page it goes there (a copy
    // stays with Ctrl). A selection with a detail zoom only moves. A
    // release before the pointer left the drag rectangle is a click.
    void StartDragDrop();
    // Pasted or dropped detail zooms store the identifiers their frames and
    // connectors have on this page.
    CODCommand* PlaceReceivedComponents(CODInsertCommand* command) override;
};

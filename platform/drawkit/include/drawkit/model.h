#pragma once
// The model: one drawing. Its children are the page's top-level
// components; besides them it keeps a background component drawn below
// them, the page settings and extent, records 40 (edit switches with the
// read-only flag) and 50 (the page's background fill), the identifier
// table, the views to tell about changes and the command history.
#include "drawkit/command.h"
#include "drawkit/component.h"

#include <map>
#include <memory>
#include <vector>

class CODModel;

// Update hints sent to views.
enum : int {
    OD_UPDATE_COMPONENT = 0,  // a component (or all when none) changed
    OD_UPDATE_ALL = 3,        // redraw everything
    OD_UPDATE_RESET = 5,      // the model was emptied
};

class CODModelView {
public:
    virtual ~CODModelView() = default;
    virtual void OnModelUpdate(CODModel* model, int hint, CODComponent* component) = 0;
};

// Paper and margins in 0.01 mm; orientation 1 portrait, 2 landscape.
struct CODPageSettings {
    LONG m_paperWidth = 21000;
    LONG m_paperHeight = 29700;
    int m_orientation = 1;
    LONG m_marginLeft = 1000, m_marginTop = 1000, m_marginRight = 1000, m_marginBottom = 1000;
    bool operator==(const CODPageSettings&) const = default;
    void Serialize(CArchive& ar);
};

class CODModel : public CODComponent {
    DECLARE_SERIAL(CODModel)
public:
    CODModel();
    ~CODModel() override;

    CString GetType() const override;

    // ---- top-level components ----
    int GetComponentCount() const { return GetChildCount(); }
    CODComponent* GetComponent(int index) const { return GetChild(index); }
    // Takes the component (index -1: at the end), gives it an id and tells
    // it and everything below it (OnInsertedIntoModel).
    BOOL InsertComponent(CODComponent* component, int index = -1);
    // Gives the component back to the caller, ids and all.
    BOOL RemoveComponent(CODComponent* component);
    void RemoveAllComponents();  // deletes them
    BOOL MoveComponentTo(CODComponent* component, int index);

    // ---- background ----
    CODComponent* GetBackgroundComponent() const { return m_background.get(); }
    // Takes the component; with `takeFromPage` it is first taken out of the
    // top-level list. The one held before is deleted.
    void SetBackgroundComponent(CODComponent* component, BOOL takeFromPage);
    void DeleteBackgroundComponent();
    // Hands the background component to the caller; the model keeps none.
    CODComponent* ReleaseBackgroundComponent();

    // ---- page ----
    const CODPageSettings& GetPageSettings() const { return m_page; }
    void SetPageSettings(const CODPageSettings& settings) { m_page = settings; }
    CSize GetPageExtent() const { return m_extent; }
    void SetPageExtent(CSize extent) { m_extent = extent; }
    CPoint GetLogOrigin() const { return m_origin; }
    void SetLogOrigin(CPoint origin) { m_origin = origin; }
    // The page extent from the origin, grown to hold every component.
    CRect GetBounds() const override;
    // The two ends of a drawn rectangle or line adjusted to the page:
    // `kKeepOnPage` moves each onto the page's edge where it lies beyond
    // it; `kAsGiven` leaves them. TRUE when a point moved.
    enum TwoPointMode { kAsGiven = 0, kKeepOnPage = 1 };
    BOOL AdjustTwoPoints(POINT* first, POINT* second, int mode) const;

    // ---- state ----
    BOOL IsModified() const { return m_modified; }
    virtual void SetModified(BOOL modified) { m_modified = modified != 0; }
    CODEditProperties* GetEditProperties() const;
    // The edit flag: while set, the page's and the components' edit
    // switches hold nothing back (the page's read-only switch included).
    virtual BOOL GetEditFlag() const { return m_editFlag; }
    virtual void SetEditFlag(BOOL on) { m_editFlag = on != 0; }
    // Records 40 and 50 with their defaults.
    void ResetProperties();

    // ---- views ----
    void AddView(CODModelView* view);
    void RemoveView(CODModelView* view);
    void UpdateAllViews(int hint, CODComponent* component = nullptr);
    void UpdateComponent(CODComponent* component) { UpdateAllViews(OD_UPDATE_COMPONENT, component); }
    void UpdateComponents(const CODComponentSet& set);

    // ---- identifiers ----
    // Gives the component (and its children) fresh ids where theirs are 0
    // or taken by another component, and enters them in the table.
    void AssignIds(CODComponent* component);
    // Takes the component and its children out of the table.
    void ForgetIds(CODComponent* component);
    CODComponent* FindById(DWORD id) const;

    // ---- grouping ----
    // Puts the top-level components of the set, in their page order, into a
    // group that takes the place of the first: `group` when one is given
    // (an empty component of no tree, which the model then takes), else a
    // new plain component. Null when the set holds none of them.
    virtual CODComponent* GroupComponents(const CODComponentSet& components, CODComponent* group = nullptr);
    // Puts the group's children, in order, where the group was; `members`
    // receives them. The empty group is given back to the caller.
    virtual BOOL UngroupComponents(CODComponent* group, CODComponentSet* members = nullptr);

    // ---- commands ----
    // Runs the command; when it ran, the history keeps it (and forgets what
    // was undone) and TRUE is returned; otherwise the caller keeps it. A
    // page locked by its read-only switch (record 40) runs, undoes and
    // redoes nothing.
    BOOL ExecuteCommand(CODCommand* command);
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo() const { return !m_undo.empty(); }
    BOOL CanRedo() const { return !m_redo.empty(); }
    CODCommand* GetLastCommand() const { return m_undo.empty() ? nullptr : m_undo.back().get(); }
    CODCommand* GetNextRedoCommand() const { return m_redo.empty() ? nullptr : m_redo.back().get(); }
    void ClearHistory();

    // ---- drag and drop ----
    // The drag-source mark: a drag of this page's components is under way.
    // The same-page mark: that drag was dropped on this page. Both are
    // cleared when the page is read anew.
    int GetDragSourceMark() const { return m_dragSourceMark; }
    void SetDragSourceMark(int on) { m_dragSourceMark = on; }
    int GetSamePageMark() const { return m_samePageMark; }
    void SetSamePageMark(int on) { m_samePageMark = on; }

    // ---- drawing and stored form ----
    // The page fill (record 50), the background component, the components.
    void DrawPage(HDC dc) const;
    // The page, then the components and the background component; after a
    // load every component has an id of its own and links are bound.
    void Serialize(CArchive& ar) override;

private:
    BOOL isLocked() const;
    void bindLinks(CODComponent* component);
    std::unique_ptr<CODComponent> m_background;
    CODPageSettings m_page;
    CSize m_extent{2100, 2970};
    CPoint m_origin;
    bool m_modified = false;
    bool m_editFlag = false;
    std::vector<CODModelView*> m_views;
    std::map<DWORD, CODComponent*> m_ids;
    DWORD m_nextId = 1;
    int m_dragSourceMark = 0;
    int m_samePageMark = 0;
    std::vector<std::unique_ptr<CODCommand>> m_undo;
    std::vector<std::unique_ptr<CODCommand>> m_redo;
};

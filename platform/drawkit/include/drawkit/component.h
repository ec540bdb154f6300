#pragma once
// The component: the base of every shape, of groups (a plain component
// with children is a group) and of the model. A component has an id
// given by its model, a name, property records, a transformation from its
// own coordinates to the page, children it owns, and the links that end
// at it. Coordinates are the page's logical units (0.1 mm).
#include "drawkit/component_set.h"
#include "drawkit/property_container.h"
#include "drawkit/transform.h"

#include <afx/geometry.h>

#include <vector>

class CODLinkComponent;
class CODModel;

class CODComponent : public CObject {
    DECLARE_SERIAL(CODComponent)
public:
    CODComponent();
    ~CODComponent() override;
    CODComponent(const CODComponent&) = delete;
    CODComponent& operator=(const CODComponent&) = delete;

    // ---- identity ----
    DWORD GetId() const { return m_id; }
    void SetId(DWORD id) { m_id = id; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    // The kind of component as shown to people: "Group" here.
    virtual CString GetType() const;

    // ---- properties ----
    CODPropertyContainer& GetProperties() { return m_properties; }
    const CODPropertyContainer& GetProperties() const { return m_properties; }
    CODProperty* GetProperty(DWORD id) const { return m_properties.GetProperty(id); }
    void AddProperty(CODProperty* property) { m_properties.AddProperty(property); }
    BOOL GetValue(DWORD id, int& value) const { return m_properties.GetValue(id, value); }
    BOOL GetValue(DWORD id, CString& value) const { return m_properties.GetValue(id, value); }
    void SetValue(DWORD id, int value) { m_properties.SetValue(id, value); }
    void SetValue(DWORD id, const CString& value) { m_properties.SetValue(id, value); }
    // The component's record or a default one (line, fill, font).
    CODLineProperties GetLineProperties() const;
    CODFillProperties GetFillProperties() const;
    CODFontProperties GetFontProperties() const;

    // ---- geometry ----
    // The smallest rectangle around the component on the page.
    virtual CRect GetBounds() const;
    CPoint GetPosition() const { return GetBounds().TopLeft(); }
    void MoveTo(CPoint topLeft);
    const CODTransform& GetTransform() const { return m_transform; }
    // Replaces the transformation; children keep theirs.
    void SetTransform(const CODTransform& transform) { m_transform = transform; }
    // Applies `change` after the present transformation, to the children too.
    virtual void Transform(const CODTransform& change);
    void Translate(int dx, int dy);
    void Rotate(int angle, float centreX, float centreY);
    void Rotate(int angle);  // about the centre of the bounds
    // Shapes that hold more than geometry (a picture, say) follow a
    // scaling here after the kit has scaled them.
    virtual void Scale(float sx, float sy, float anchorX, float anchorY);
    int GetRotation() const { return m_transform.GetAngle(); }
    float GetScaleX() const { return m_transform.GetScaleX(); }
    float GetScaleY() const { return m_transform.GetScaleY(); }
    // Position and transformation hold only finite values.
    BOOL IsTransformValid() const;

    // ---- children ----
    int GetChildCount() const { return int(m_children.size()); }
    CODComponent* GetChild(int index) const;
    CODComponent* GetParent() const { return m_parent; }
    int IndexOfChild(const CODComponent* child) const;  // -1: none
    // Takes the child (index -1: at the end); refused (FALSE) for a child
    // that has a parent already, for the component itself and its ancestors.
    BOOL InsertChild(CODComponent* child, int index = -1);
    BOOL AppendChild(CODComponent* child) { return InsertChild(child, -1); }
    // Gives the child back to the caller.
    BOOL RemoveChild(CODComponent* child);
    // The model at the root of the tree, or null.
    CODModel* GetModel() const;

    // ---- switches ----
    BOOL IsVisible() const { return m_visible; }
    void SetVisible(BOOL on) { m_visible = on != 0; }
    // Set on a tree while its window is being sized; the window draws it in
    // full once the sizing ends.
    BOOL IsSizing() const { return m_sizing; }
    void SetSizing(BOOL on);
    BOOL IsTracking() const { return m_tracking; }
    void SetTracking(BOOL on) { m_tracking = on != 0; }
    // Only the outline is drawn (while a shape is dragged, say).
    BOOL IsOutlineOnly() const { return m_outlineOnly; }
    void SetOutlineOnly(BOOL on) { m_outlineOnly = on != 0; }

    // ---- links that end here ----
    const CODComponentSet& GetLinks() const { return m_links; }
    // Kept by the links themselves (CODLinkComponent::Connect).
    void AddLink(CODLinkComponent* link);
    void RemoveLink(CODLinkComponent* link);

    // ---- notifications ----
    // The model put the component onto its page (CODModel::InsertComponent:
    // an insertion, a paste, an undo that brings it back). Every component
    // of the inserted tree is told, parents before children.
    virtual void OnInsertedIntoModel(CODModel*) {}

    // ---- drawing ----
    // Draws the component and its children when it is visible.
    void Draw(HDC dc) const;

    // ---- stored form ----
    // Identity, switches, transformation, records, children, then each
    // class's own fields.
    void Serialize(CArchive& ar) override;

protected:
    // Draws the component's own shape (not its children).
    virtual void OnDraw(HDC dc) const;
    // The points around the component's own shape on the page; none for a
    // plain group (its bounds are those of its children).
    virtual std::vector<POINT> GetOutline() const { return {}; }

private:
    DWORD m_id = 0;
    CString m_name;
    CODPropertyContainer m_properties;
    CODTransform m_transform;
    std::vector<CODComponent*> m_children;
    CODComponent* m_parent = nullptr;
    bool m_visible = true;
    bool m_sizing = false;
    bool m_tracking = false;
    bool m_outlineOnly = false;
    CODComponentSet m_links;
};

/*
 * Implements the node of the drawing tree: a component owns its children, points back to its
 * parent and knows the links that end at it. Each node holds its complete transformation, so a
 * change is passed down to all descendants and nothing has to be combined when drawing. The model
 * is found by climbing to the root. Serialize stores a component with its subtree and rebuilds it
 * through InsertChild.
 */
#include "drawkit/component.h"

#include "drawkit/exception.h"
#include "drawkit/link.h"
#include "drawkit/model.h"
#include "stored_form.h"

#include <afx/archive.h>

#include <algorithm>
#include <cmath>
#include <limits>

IMPLEMENT_SERIAL(CODComponent, CObject, 1)

namespace {
// The switches in the stored form.
constexpr DWORD kVisible = 1, kTracking = 2, kOutlineOnly = 4, kKnownSwitches = 7;
}  // namespace

CODComponent::CODComponent() = default;

// The loop over the links ends only if ForgetEnd takes the link out of m_links; a ForgetEnd that
// left it there would keep the loop running forever.
CODComponent::~CODComponent() {
    // Links that end here let go of this end.
    while (m_links.GetSize() > 0) static_cast<CODLinkComponent*>(m_links.GetAt(0))->ForgetEnd(this);
    // A component deleted in its tree leaves it first.
    if (m_parent) {
        // Must come before RemoveChild, because GetModel climbs through m_parent, which
        // RemoveChild clears.
        if (CODModel* model = GetModel()) model->ForgetIds(this);
        m_parent->RemoveChild(this);
    }
    for (CODComponent* child : m_children) {
        // Without this the child's destructor would call RemoveChild on this component and erase
        // from m_children while the loop is walking it.
        child->m_parent = nullptr;
        delete child;
    }
}

CString CODComponent::GetType() const { return "Group"; }

// Null and duplicates are ignored. A link must be listed only once because RemoveLink takes out a
// single entry.
void CODComponent::AddLink(CODLinkComponent* link) {
    if (link && m_links.Find(link) < 0) m_links.Add(link);
}

void CODComponent::RemoveLink(CODLinkComponent* link) { m_links.Remove(link); }

// Returns a copy, or default values when there is no record, so changing the result does not
// change the component. The fill and font getters work the same way.
CODLineProperties CODComponent::GetLineProperties() const {
    const auto* record = dynamic_cast<const CODLineProperties*>(GetProperty(OD_PROP_LINE));
    return record ? *record : CODLineProperties();
}

CODFillProperties CODComponent::GetFillProperties() const {
    const auto* record = dynamic_cast<const CODFillProperties*>(GetProperty(OD_PROP_FILL));
    return record ? *record : CODFillProperties();
}

CODFontProperties CODComponent::GetFontProperties() const {
    const auto* record = dynamic_cast<const CODFontProperties*>(GetProperty(OD_PROP_FONT));
    return record ? *record : CODFontProperties();
}

// Joins the outline points with the bounds of the children. The edges start inverted, so left >
// right at the end means that nothing was taken and the result is an empty rectangle.
CRect CODComponent::GetBounds() const {
    constexpr LONG kMax = std::numeric_limits<LONG>::max(), kMin = std::numeric_limits<LONG>::min();
    LONG left = kMax, top = kMax, right = kMin, bottom = kMin;
    auto take = [&](const RECT& r) {
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    };
    for (const POINT& p : GetOutline()) take(RECT{p.x, p.y, p.x, p.y});
    for (const CODComponent* child : m_children) {
        const CRect r = child->GetBounds();
        // A child with children of its own but no extent gives an all-zero rectangle; taking it
        // would stretch bounds of 10 to 20 into 0 to 20. A childless child is taken even at zero,
        // as for a single point at the origin.
        if (!r.IsRectNull() || child->GetChildCount() == 0) take(r);
    }
    if (left > right) return CRect();
    return CRect(left, top, right, bottom);
}

// Turned into a relative move so that the children go along: from (10, 20) to (15, 18) is a
// Translate by 5, -2.
void CODComponent::MoveTo(CPoint topLeft) {
    const CPoint now = GetPosition();
    Translate(topLeft.x - now.x, topLeft.y - now.y);
}

// The change comes after the transformation already there. Children do not inherit their parent's
// transformation, so each must receive the same change or it would stay behind.
void CODComponent::Transform(const CODTransform& change) {
    m_transform = m_transform.Then(change);
    for (CODComponent* child : m_children) child->Transform(change);
}

void CODComponent::Translate(int dx, int dy) { Transform(CODTransform::Translation(float(dx), float(dy))); }

void CODComponent::Rotate(int angle, float centreX, float centreY) {
    Transform(CODTransform::Rotation(angle, centreX, centreY));
}

// Turns about the middle of the whole subtree. Dividing by 2.0f keeps the half: edges 0 and 5 give
// 2.5, where whole-number division would give 2.
void CODComponent::Rotate(int angle) {
    const CRect r = GetBounds();
    Rotate(angle, (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
}

void CODComponent::Scale(float sx, float sy, float anchorX, float anchorY) {
    Transform(CODTransform::Scaling(sx, sy, anchorX, anchorY));
}

BOOL CODComponent::IsTransformValid() const {
    // The shape's own points are whole numbers: its place on the page is
    // finite exactly when the transformation is.
    return m_transform.IsFinite();
}

CODComponent* CODComponent::GetChild(int index) const {
    return index >= 0 && index < GetChildCount() ? m_children[size_t(index)] : nullptr;
}

int CODComponent::IndexOfChild(const CODComponent* child) const {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    return it == m_children.end() ? -1 : int(it - m_children.begin());
}

// On TRUE this component owns the child and its destructor will delete it; on FALSE the caller
// still does. The position in the list is also the drawing order.
BOOL CODComponent::InsertChild(CODComponent* child, int index) {
    if (!child || child->m_parent) return FALSE;
    // Refuses the component itself and its ancestors. A cycle would make the climb in GetModel and
    // the recursion in Draw endless.
    for (const CODComponent* c = this; c; c = c->m_parent)
        if (c == child) return FALSE;
    // An index out of range, such as -1, appends.
    if (index < 0 || index > GetChildCount()) index = GetChildCount();
    m_children.insert(m_children.begin() + index, child);
    child->m_parent = this;
    return TRUE;
}

// Hands the child back to the caller without deleting it. Only direct children are found; anything
// else, null included, gives FALSE.
BOOL CODComponent::RemoveChild(CODComponent* child) {
    const int index = IndexOfChild(child);
    if (index < 0) return FALSE;
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    return TRUE;
}

// Null when the root of the tree is not a model, as for a component not yet inserted. A model
// asked for its model gives itself.
CODModel* CODComponent::GetModel() const {
    const CODComponent* root = this;
    while (root->m_parent) root = root->m_parent;
    return dynamic_cast<CODModel*>(const_cast<CODComponent*>(root));
}

// A hidden component hides its whole subtree. The parent is drawn first, so children appear on top
// of it.
void CODComponent::Draw(HDC dc) const {
    if (!m_visible) return;
    OnDraw(dc);
    for (const CODComponent* child : m_children) child->Draw(dc);
}

void CODComponent::OnDraw(HDC) const {}

// Both branches must handle the same fields in the same order.
void CODComponent::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_id << m_name;
        ar << DWORD((m_visible ? kVisible : 0) | (m_tracking ? kTracking : 0) | (m_outlineOnly ? kOutlineOnly : 0));
        m_transform.Serialize(ar);
        m_properties.Serialize(ar);
        ar.WriteCount(m_children.size());
        for (const CODComponent* child : m_children) drawkit::writeComponent(ar, child);
        return;
    }
    DWORD switches;
    ar >> m_id >> m_name >> switches;
    // The mask 7 covers 1, 2 and 4: a value of 5 means visible and outline only, while 8 throws. A
    // new switch needs its bit in the mask too, or stored drawings that use it are refused.
    if (switches & ~DWORD(kKnownSwitches)) ODThrowException("Unknown component switches.");
    m_visible = switches & kVisible;
    m_tracking = switches & kTracking;
    m_outlineOnly = switches & kOutlineOnly;
    m_transform.Serialize(ar);
    m_properties.Serialize(ar);
    // A child takes at least its class tag, its id, name, switches,
    // transformation, record count and child count.
    const DWORD count = drawkit::readCount(ar, 2 + 4 + 1 + 4 + 24 + 2 + 2);
    // Children are appended in stored order, which keeps the drawing order.
    for (DWORD i = 0; i < count; ++i) {
        CODComponent* child = drawkit::readComponent(ar);
        InsertChild(child);  // a new object: never refused
    }
}

void CODComponent::SetSizing(BOOL on) {
    m_sizing = on != 0;
    for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->SetSizing(on);
}

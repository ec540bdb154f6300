// The utilities that work on components: reading and repairing their
// transformations, tri-state questions and property changes over a set of
// components, links between components, and whole trees.
#include "rep_util.h"

#include "detail_zoom.h"
#include "field_component.h"
#include "image_frame.h"
#include "report_errors.h"
#include "report_frame.h"
#include "record_component.h"
#include "report_property_ids.h"

#include <afx/winapp.h>
#include <drawkit/drawkit.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kEmptySet = -1;
constexpr int kMixed = 2;
constexpr LONG kNoTreeRoot = 5070081;
constexpr LONG kNoTreeChild = 5070083;

// The components linked to one: the links that end at it and, for a link,
// the two components it joins.
std::vector<CODComponent*> linkedTo(CODComponent* component) {
    std::vector<CODComponent*> linked;
    const CODComponentSet& links = component->GetLinks();
    for (int i = 0; i < links.GetSize(); ++i) linked.push_back(links.GetAt(i));
    if (auto* link = dynamic_cast<CODLinkComponent*>(component)) {
        if (link->GetSource()) linked.push_back(link->GetSource());
        if (link->GetTarget()) linked.push_back(link->GetTarget());
    }
    return linked;
}

// The connector lines of a detail zoom carry the id of their partner.
bool isZoomConnector(const CODComponent* component) {
    return dynamic_cast<const CODLineComponent*>(component) && component->GetProperty(REP_PROP_OTHER_CONNECTOR);
}

bool isZoom(const CODComponent* component) { return dynamic_cast<const CZylReportZoomComponent*>(component); }

// The zoom whose area the component shows when it is an image frame.
CZylReportZoomComponent* shownZoom(CODComponent* component) {
    auto* frame = dynamic_cast<CZylReportImage*>(component);
    return frame ? static_cast<CZylReportZoomComponent*>(frame->GetZoomLink()) : nullptr;
}

// A record is linked through its frames: one that shows a zoom or has
// zooms taken from it.
bool recordWithZooms(const CODComponent* component) {
    const auto* record = dynamic_cast<const CZylReportRecord*>(component);
    for (int i = 0; record && i < record->GetChildCount(); ++i) {
        auto* frame = dynamic_cast<CZylReportImage*>(record->GetChild(i));
        if (frame && (frame->GetZoomLink() || frame->GetDetailZoomCount())) return true;
    }
    return false;
}

void addOnce(CODComponentSet& set, CODComponent* component) {
    if (component && set.Find(component) < 0) set.Add(component);
}

}  // namespace

void CRepUtil::GetTransformScale(const CODTransform& transform, float& x, float& y) {
    x = std::sqrt(transform.m_a * transform.m_a + transform.m_c * transform.m_c);
    if (transform.m_a < 0) x = -x;
    y = std::sqrt(transform.m_b * transform.m_b + transform.m_d * transform.m_d);
    if (transform.m_d < 0) y = -y;
    if (x == 0) x = 1.0f;
    if (y == 0) y = 1.0f;
}

// The turn is read with the kit's sense of angles: a component the kit
// turned by an angle reads that angle (the kit keeps minus the sine where
// the x axis meets y). Rounding can carry the cosine just beyond 1; it is
// held to the range the arc functions take, so that a turn never reads as
// not-a-number. A turn beyond a quarter may read as both scales mirrored
// and the turn that is left.
int CRepUtil::GetTransformRotation(const CODComponent* component) {
    const CODTransform& transform = component->GetTransform();
    float x = 1, y = 1;
    GetTransformScale(transform, x, y);
    const float cosine = std::clamp(transform.m_a / x, -1.0f, 1.0f);
    const float sine = std::clamp(-transform.m_b / y, -1.0f, 1.0f);
    float angle = std::acos(cosine);
    if (std::asin(sine) < 0) angle = -angle;
    constexpr float kDegreesPerRadian = 180.0f / 3.14159f;
    const float tenths = angle * kDegreesPerRadian * 10.0f;
    return std::isfinite(tenths) ? int(std::lround(tenths)) : 0;
}

int CRepUtil::RepairTransform(CODComponent* component) {
    CODTransform transform = component->GetTransform();
    bool repaired = false;
    const auto keepFinite = [&repaired](float& element, float identity) {
        if (std::isfinite(element)) return;
        element = identity;
        repaired = true;
    };
    keepFinite(transform.m_a, 1.0f);
    keepFinite(transform.m_b, 0.0f);
    keepFinite(transform.m_c, 0.0f);
    keepFinite(transform.m_d, 1.0f);
    keepFinite(transform.m_tx, 0.0f);
    keepFinite(transform.m_ty, 0.0f);
    component->SetTransform(transform);
    return repaired ? 0 : 1;
}

int CRepUtil::GetPredicateState(const CODComponentSet& set, const std::function<int(CODComponent*)>& test) {
    int state = kEmptySet;
    for (int i = 0; i < set.GetSize(); ++i) {
        const int answer = test(set.GetAt(i)) != 0 ? 1 : 0;
        if (state == kEmptySet) state = answer;
        else if (state != answer) return kMixed;
    }
    return state;
}

int CRepUtil::IsImageFrame(const CODComponent* component) {
    return dynamic_cast<const CZylReportImage*>(component) ? 1 : 0;
}

int CRepUtil::GetImageFrameState(const CODComponentSet& set) { return GetPredicateState(set, IsImageFrame); }

// Graphs empty themselves here once they exist; every other component
// holds no contents to clear.
int CRepUtil::ClearComponentContents(const CODComponentSet& set) {
    return GetPredicateState(set, [](CODComponent* component) {
        if (auto* frame = dynamic_cast<CZylReportImage*>(component))
            frame->ClearImage(TRUE);
        else if (auto* record = dynamic_cast<CZylReportRecord*>(component))
            record->ClearContents();
        else if (auto* field = dynamic_cast<CZylReportField*>(component))
            field->ClearContents();
        return 1;
    });
}

int CRepUtil::GetPropertyPresence(const CODComponentSet& set, DWORD id) {
    return GetPredicateState(set, [id](CODComponent* c) { return c->GetProperties().HasProperty(id) ? 1 : 0; });
}

int CRepUtil::GetPropertyValueState(const CODComponentSet& set, DWORD id, int value) {
    return GetPredicateState(set, [id, value](CODComponent* c) {
        int held = 0;
        return c->GetValue(id, held) && held == value ? 1 : 0;
    });
}

void CRepUtil::EnsureProperty(const CODComponentSet& set, DWORD id, int value) {
    for (int i = 0; i < set.GetSize(); ++i)
        if (!set.GetAt(i)->GetProperties().HasProperty(id)) set.GetAt(i)->SetValue(id, value);
}

void CRepUtil::EnsureEditProperties(const CODComponentSet& set, BOOL templateContext) {
    EnsureProperty(set, REP_PROP_FIXED, templateContext ? 1 : 0);
    EnsureProperty(set, REP_PROP_TEMPLATE_FIXED, 0);
}

void CRepUtil::SetPropertyValue(const CODComponentSet& set, DWORD id, int value) {
    for (int i = 0; i < set.GetSize(); ++i) set.GetAt(i)->SetValue(id, value);
}

int CRepUtil::HasLinkedComponents(const CODComponentSet& set) {
    for (int i = 0; i < set.GetSize(); ++i) {
        CODComponent* component = set.GetAt(i);
        if (shownZoom(component) || isZoom(component) || isZoomConnector(component) || recordWithZooms(component))
            return 1;
    }
    return 0;
}

void CRepUtil::ResolveZoomLinks(CODComponentSet& components) {
    CODComponentSet resolved;
    for (int i = 0; i < components.GetSize(); ++i) {
        CODComponent* component = components.GetAt(i);
        if (isZoom(component) || isZoomConnector(component)) continue;
        addOnce(resolved, component);
        // Records holding the source come later.
        CZylReportZoomComponent* zoom = shownZoom(component);
        if (!zoom || components.Find(zoom->GetSource()) < 0) continue;
        addOnce(resolved, zoom->GetConnector(0));
        addOnce(resolved, zoom->GetConnector(1));
        addOnce(resolved, zoom);
    }
    components = resolved;
}

void CRepUtil::ExpandImageFrames(CODComponentSet& components) {
    CODComponentSet expanded;
    for (int i = 0; i < components.GetSize(); ++i) {
        CODComponent* component = components.GetAt(i);
        if (isZoom(component) || isZoomConnector(component)) continue;
        auto* frame = dynamic_cast<CZylReportImage*>(component);
        if (frame && (frame->GetZoomLink() || frame->GetDetailZoomCount()))
            frame->AddWithParts(&expanded);
        else
            addOnce(expanded, component);
    }
    components = expanded;
}

void CRepUtil::AddLinkedComponents(CODComponentSet& components) {
    std::vector<CODComponent*> work;
    for (int i = 0; i < components.GetSize(); ++i) work.push_back(components.GetAt(i));
    std::vector<CODComponent*> examined;
    const auto wasExamined = [&examined](CODComponent* c) {
        return std::find(examined.begin(), examined.end(), c) != examined.end();
    };
    for (size_t next = 0; next < work.size(); ++next) {
        CODComponent* component = work[next];
        if (wasExamined(component)) continue;
        examined.push_back(component);
        for (CODComponent* linked : linkedTo(component)) {
            if (components.Find(linked) < 0) components.Add(linked);
            if (!wasExamined(linked)) work.push_back(linked);
        }
    }
}

void CRepUtil::CollectComponentTree(CODComponent* component, CODComponentSet* set, BOOL clear) {
    if (!component || !set) repThrowError(1001, kNoTreeRoot);
    if (clear) set->RemoveAll();
    else set->Add(component);
    for (int i = 0; i < component->GetChildCount(); ++i) {
        CODComponent* child = component->GetChild(i);
        if (!child) repThrowError(1001, kNoTreeChild);
        CollectComponentTree(child, set, FALSE);
    }
}

void CRepUtil::SetTreeFlag(CODComponent* component, BOOL value) {
    if (!component) return;
    for (int i = 0; i < component->GetChildCount(); ++i) SetTreeFlag(component->GetChild(i), value);
    component->SetVisible(value);
}

CZylReportFrame* repGetActiveReportFrame() {
    CWnd* main = AfxGetMainWnd();
    auto* mainFrame = dynamic_cast<CFrameWnd*>(main);
    return mainFrame ? dynamic_cast<CZylReportFrame*>(mainFrame->GetActiveFrame()) : nullptr;
}

/*
 * Builds a zoom between two image frames and carries the marked area across. CreateFromImage links
 * the source and makes target and connectors; LinkFrames, which needs both connectors, then binds
 * them and calls Update. Update copies what lies under the zoom's rectangle into the target's
 * picture, rescales the calibration and calls on the target to update its own zooms, so that a
 * change can run down a chain. Links are plain pointers known to both sides, which the setters,
 * ForgetFrame and the destructor keep in agreement.
 */
#include "detail_zoom.h"

#include "image_frame.h"
#include "report_accessors.h"
#include "rep_util.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Each code marks the place that raised the error; it is passed to repThrowError as the location.
constexpr LONG kZoomBadConnectorIndex = 5210021;
constexpr LONG kZoomNoCalibrationLinks = 5210041;
constexpr LONG kZoomEmptySourcePicture = 5210042;
constexpr LONG kZoomNoCalibrationTarget = 5210061;
constexpr LONG kZoomNoSource = 5210081;
constexpr LONG kZoomNoUpdateLinks = 5210101;
constexpr LONG kZoomNoSourcePicture = 5210102;
constexpr LONG kZoomNoConnectors = 5210181;

// A marked area narrower or lower than this is widened by kWiden each side.
constexpr int kSmallestArea = 10;
constexpr int kWiden = 25;
// Gap between the source frame and the target placed beside it.
constexpr int kTargetGap = 5;

int fixedMark(const CODComponent* component) {
    int value = 1;
    if (!component || !component->GetValue(REP_PROP_FIXED, value)) return 1;
    return value;
}

// Printable page in logical units: width, height and the four margins.
struct PrintablePage {
    // A width or height of 0 means that the page size is unknown; placeTarget then skips the size
    // limit in that direction.
    int width = 0, height = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
};

PrintablePage printablePage(const CODModel* page) {
    PrintablePage p;
    if (page) {
        p.width = page->GetPageExtent().cx;
        p.height = page->GetPageExtent().cy;
    }
    double left = 0, right = 0, top = 0, bottom = 0;
    repGetModule().m_options.GetPrintMargins(&left, &right, &top, &bottom);
    // Margins come in units ten times as large as the page's: 12.5 becomes 125. Fractions left
    // after that are cut off.
    p.left = int(left * 10);
    p.right = int(right * 10);
    p.top = int(top * 10);
    p.bottom = int(bottom * 10);
    return p;
}

// T beside B on the side nearer to the area A, twice as large as A, then
// kept on the printable page.
CRect placeTarget(const CRect& a, const CRect& b, const PrintablePage& page) {
    CRect t;
    // The narrower gap decides the side. With A = (120,150)-(220,200) in B = (100,100)-(500,400)
    // the left gap 20 is less than 280 and the top gap 50 less than 200, so T becomes
    // (-105,-5)-(95,95). Margins of 10 at the left and top then shift it to (10,10)-(210,110).
    if (a.left - b.left < b.right - a.right) {
        t.right = b.left - kTargetGap;
        t.left = t.right - 2 * a.Width();
    } else {
        t.left = b.right + kTargetGap;
        t.right = t.left + 2 * a.Width();
    }
    if (a.top - b.top < b.bottom - a.bottom) {
        t.bottom = b.top - kTargetGap;
        t.top = t.bottom - 2 * a.Height();
    } else {
        t.top = b.bottom + kTargetGap;
        t.bottom = t.top + 2 * a.Height();
    }
    // A target wider than the printable span takes exactly that span, so its proportions may no
    // longer match those of the area.
    if (page.width > 0 && t.Width() > page.width - page.right - page.left) {
        t.left = page.left;
        t.right = page.width - page.right;
    }
    if (page.height > 0 && t.Height() > page.height - page.bottom - page.top) {
        t.top = page.top;
        t.bottom = page.height - page.bottom;
    }
    if (t.left < page.left) t.OffsetRect(page.left - t.left, 0);
    if (t.top < page.top) t.OffsetRect(0, page.top - t.top);
    return t;
}

// Point 0 is the target's end and point 1 the zoom's end; UpdateConnectors relies on this order.
// The line stays hidden until it has been routed there.
CODLineComponent* hiddenConnector(CPoint from, CPoint to, int fixed) {
    auto* line = new CODLineComponent({from, to});
    line->SetVisible(FALSE);
    line->SetValue(REP_PROP_FIXED, fixed);
    return line;
}

// Pixels of the marked area, rounded; a zoom reaching beyond its picture
// (a damaged page) cannot count more than a pixel count holds.
WORD scaledPixels(double share, WORD pixels) {
    // Clamped before the cast, since a double outside the range of WORD has no defined conversion.
    // A share of 0.25 of 1023 pixels is 255.75 and gives 256.
    return WORD(std::clamp(std::floor(share * pixels + 0.5), 0.0, 65535.0));
}

}  // namespace

CString CZylReportZoomComponent::GetType() const { return "DetailZoom"; }

int CZylReportZoomComponent::CreateFromImage(CZylReportImage* source, RECT area, CODComponentSet& created) {
    if (!source) repThrowError(1001, kZoomNoSource);
    // A source that is not on a page yet is measured against the current model instead.
    const PrintablePage page = printablePage(source->GetModel() ? source->GetModel() : repGetCurrentModel(TRUE));
    SetSource(source);

    CRect a(area);
    a.NormalizeRect();
    // One short side is enough to widen both directions: an area of 4 x 40 becomes 54 x 90.
    if (a.Width() < kSmallestArea || a.Height() < kSmallestArea) a.InflateRect(kWiden, kWiden);

    // The target is the caller's once it is listed; until then a failure
    // frees it here.
    auto target = std::make_unique<CZylReportImage>();
    const CRect t = placeTarget(a, source->GetBounds(), page);
    const int fixed = fixedMark(source);
    target->CreateParts(t.left, t.top, t.right, t.bottom);
    target->SetValue(REP_PROP_FIXED, fixed);
    target->NotifyParts();
    SetTarget(target.get());
    // From here on the set holds the target, and m_target is only a link to it.
    created.Add(target.release());

    // Clipping comes after the placement, so the target's size follows the unclipped area, while
    // the zoom's rectangle and the connectors use the clipped one.
    if (CZylReportImageComponent* picture = source->GetPicture()) a.IntersectRect(a, picture->GetBounds());
    SetRect(a);

    created.Add(hiddenConnector(CPoint(t.left, t.bottom), CPoint(a.left, a.bottom), fixed));
    created.Add(hiddenConnector(CPoint(t.right, t.top), CPoint(a.right, a.top), fixed));
    m_connectors[0] = static_cast<CODLineComponent*>(created.GetAt(created.GetSize() - 2));
    m_connectors[1] = static_cast<CODLineComponent*>(created.GetAt(created.GetSize() - 1));
    return 1;
}

void CZylReportZoomComponent::Create() {
    auto* fill = new CODFillProperties;
    fill->m_filled = FALSE;
    AddProperty(fill);
    auto* line = new CODLineProperties;
    line->m_style = PS_DOT;
    line->m_color = RGB(255, 0, 0);
    line->m_width = 1;
    AddProperty(line);
    // Without a source the mark becomes 1, the fallback of fixedMark.
    SetValue(REP_PROP_FIXED, fixedMark(m_source));
}

// The two links are tested separately because one frame may fill both.
void CZylReportZoomComponent::ForgetFrame(const CZylReportImage* frame) {
    if (m_source == frame) m_source = nullptr;
    if (m_target == frame) m_target = nullptr;
}

CZylReportZoomComponent::~CZylReportZoomComponent() {
    if (m_source) m_source->ForgetZoom(this);
    // A frame that is source and target at once is told only once.
    if (m_target && m_target != m_source) m_target->ForgetZoom(this);
}

void CZylReportZoomComponent::LinkFrames() {
    if (!m_connectors[0] || !m_connectors[1]) repThrowError(1001, kZoomNoConnectors);
    // Setting the same target again takes its present identifier, which may differ from the one
    // read at creation, and registers the zoom with it once more.
    if (m_target) SetTarget(m_target);
    for (int i = 0; i < 2; ++i) {
        m_connectors[i]->SetValue(REP_PROP_CONNECTOR_ZOOM, int(GetId()));
        auto* edit = new CODEditProperties;
        edit->Set(CODEditProperties::ReadOnly, FALSE);
        edit->Set(CODEditProperties::CanSelect, FALSE);
        edit->Set(CODEditProperties::CanMove, FALSE);
        m_connectors[i]->AddProperty(edit);
        m_connectorIds[i] = m_connectors[i]->GetId();
    }
    // Each connector names the other, so this has to wait until the loop has read both
    // identifiers.
    m_connectors[0]->SetValue(REP_PROP_OTHER_CONNECTOR, int(m_connectorIds[1]));
    m_connectors[1]->SetValue(REP_PROP_OTHER_CONNECTOR, int(m_connectorIds[0]));
    // Update throws when a frame is missing, so the connectors are routed only with both frames
    // bound.
    Update(0, 0);
    UpdateConnectors();
}

// ---- links ----

// A frame the zoom points to always knows the zoom, so that whichever of
// them goes first can tell the other.
void CZylReportZoomComponent::SetSource(CZylReportImage* frame) {
    // The old source is left alone when it is still the target, because ForgetZoom would drop a
    // link that remains in use.
    if (m_source && m_source != frame && m_source != m_target) m_source->ForgetZoom(this);
    m_source = frame;
    m_sourceId = frame ? frame->GetId() : 0;
    if (frame) frame->AddDetailZoom(this);
}

void CZylReportZoomComponent::SetTarget(CZylReportImage* frame) {
    if (m_target && m_target != frame && m_target != m_source) m_target->ForgetZoom(this);
    m_target = frame;
    m_targetId = frame ? frame->GetId() : 0;
    if (frame) frame->SetZoomLink(this);
}

void CZylReportZoomComponent::SetConnector(int index, CODLineComponent* line) {
    // A bad index is an error when storing, while the two getters answer it with null or 0.
    if (index != 0 && index != 1) repThrowError(1001, kZoomBadConnectorIndex);
    m_connectors[index] = line;
    m_connectorIds[index] = line ? line->GetId() : 0;
}

CODLineComponent* CZylReportZoomComponent::GetConnector(int index) const {
    return index == 0 || index == 1 ? m_connectors[index] : nullptr;
}

DWORD CZylReportZoomComponent::GetConnectorId(int index) const {
    return index == 0 || index == 1 ? m_connectorIds[index] : 0;
}

void CZylReportZoomComponent::RefreshLinkIds() {
    // With only one frame bound, neither identifier is touched, so the stored one of the missing
    // frame remains available for binding.
    if (!m_source || !m_target) return;
    m_sourceId = m_source->GetId();
    m_targetId = m_target->GetId();
}

// ---- keeping the target in step ----

CZylReportImageComponent* CZylReportZoomComponent::sourcePicture(LONG location) const {
    // The caller passes its own location code, so the error tells which operation lacked the
    // picture. Callers may use the result without a null test.
    CZylReportImageComponent* picture = m_source ? m_source->GetPicture() : nullptr;
    if (!picture) repThrowError(1001, location);
    return picture;
}

void CZylReportZoomComponent::Update(int relayout, int pictureChanged) {
    if (!m_source || !m_target) repThrowError(1001, kZoomNoUpdateLinks);
    CZylReportImageComponent* source = sourcePicture(kZoomNoSourcePicture);
    CZylReportImageComponent* target = m_target->GetPicture();
    if (!target) repThrowError(1001, kZoomNoUpdateLinks);
    CRepWaitCursor wait;
    // A target shows no Z scale unless the chain's root source has one; a
    // root that has one keeps the target's Z scale as it is.
    if (pictureChanged && !rootHasZScale()) m_target->SetValue(REP_PROP_SHOW_Z_SCALE, 0);

    const CRect z = GetBounds();
    HGLOBAL picture = nullptr;
    source->CopyDIBRect(&picture, z.left, z.top, z.right, z.bottom);
    if (picture) {
        // A changed picture starts afresh in the target's present size, without panning; a fixed
        // magnification is given up for fitting to the frame.
        if (pictureChanged) {
            const CRect bounds = target->GetBounds();
            target->SetPictureSize(bounds.Width(), bounds.Height(), FALSE);
            target->SetPanOffset(0, 0);
            int fixed = 0;
            if (m_target->GetValue(REP_PROP_FIXED_MAGNIFICATION, fixed) && fixed) {
                m_target->SetValue(REP_PROP_FIT_TO_FRAME, 1);
                m_target->SetValue(REP_PROP_FIXED_MAGNIFICATION, 0);
            }
        }
        target->SetDIB(picture);
        UpdateTargetCalibration();
    }
    // Done even when no picture could be copied, so that the follow operations compare with the
    // bounds of this update.
    rememberBounds();
    const CODComponent* parent = GetParent();
    // Only a zoom lying directly on the page passes the relayout request down; one nested in
    // another component passes 0.
    m_target->UpdateDetailZooms(parent && parent == GetModel() ? relayout : 0, 0);
}

bool CZylReportZoomComponent::rootHasZScale() const {
    const CZylReportImage* root = m_source;
    // Climbs from frame to frame through the zoom that each one is the target of, and ends at a
    // frame without such a zoom or without a source above it.
    for (int steps = 0; root && steps < kLongestChain; ++steps) {
        const auto* link = static_cast<const CZylReportZoomComponent*>(const_cast<CZylReportImage*>(root)->GetZoomLink());
        if (!link || !link->GetSource()) break;
        root = link->GetSource();
    }
    // A root that lacks the property counts as having no Z scale.
    int noZScale = 1;
    return root && root->GetValue(REP_PROP_NO_Z_SCALE, noZScale) && noZScale == 0;
}

void CZylReportZoomComponent::ComputeTargetCalibration(WORD* pixelWidth, WORD* pixelHeight, double* sizeX,
                                                       double* sizeY, KPXUNIT* unitX, KPXUNIT* unitY,
                                                       double* recorded) {
    if (!m_source || !m_target) repThrowError(1001, kZoomNoCalibrationLinks);
    // Starts from the source's full calibration; below, only the pixel counts shrink to the zoom's
    // share, while pixel sizes and units pass through unchanged.
    m_source->GetCalibration().GetCalibration(pixelWidth, pixelHeight, sizeX, sizeY, unitX, unitY, recorded);
    RECT p{};
    sourcePicture(kZoomNoCalibrationLinks)->GetSourceRect(&p, TRUE);
    const double pw = p.right - p.left, ph = p.bottom - p.top;
    if (pw == 0 || ph == 0) repThrowError(1001, kZoomEmptySourcePicture);
    const CRect z = GetBounds();
    double wide = z.Width() / pw, high = z.Height() / ph;
    const int rotation = m_source->GetRotation();
    // At these rotations the page's horizontal runs along the picture's height. A zoom of 100 x 50
    // on a picture of 400 x 100 has the shares 0.25 and 0.5; from 1000 x 800 pixels that gives 250
    // x 400, or 500 x 200 once swapped.
    if (rotation == 900 || rotation == 2700) std::swap(wide, high);
    *pixelWidth = scaledPixels(wide, *pixelWidth);
    *pixelHeight = scaledPixels(high, *pixelHeight);
}

void CZylReportZoomComponent::UpdateTargetCalibration() {
    if (!m_target) repThrowError(1001, kZoomNoCalibrationTarget);
    // An uncalibrated source has nothing to pass on: the target would
    // otherwise count as calibrated with pixels of size 0.
    if (m_source && !m_source->GetCalibration().valid) return;
    // Begins with the target's own calibration, so fields that the computation does not write keep
    // their values.
    RepFrameCalibration c = m_target->GetCalibration();
    ComputeTargetCalibration(&c.width, &c.height, &c.pixelSizeX, &c.pixelSizeY, &c.unitX, &c.unitY,
                             &c.recordedMagnification);
    m_target->SetCalibration(c);
}

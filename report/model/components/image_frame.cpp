/*
 * Builds an image frame out of its parts and keeps its marks, rotation and mirroring in step with
 * the picture. CreateParts makes the parts, gives them defaults through NotifyParts, then has
 * RecalcLayout load the scale-bar pictures and place things before UpdatePartTexts writes the
 * texts. Rotation and mirroring live both in members and in kit properties; the methods that
 * change them write the property and read it back, raising an error when the two differ. The part
 * pointers only borrow from the component tree, and most methods accept a missing part. The
 * default scale-bar style is shared by all frames of the process.
 */
#include "image_frame.h"

#include "report_errors.h"
#include "report_module.h"
#include "report_property_ids.h"

#include <zylutil/profile.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kImageFrameSchema = 3;
constexpr LONG kFrameNoTextShape = 5060521;
constexpr LONG kFrameNoBarPictures = 5060021;
constexpr LONG kFrameRotationNotStored = 5060080;
constexpr LONG kFrameMirrorXNotStored = 5060081;
constexpr LONG kFrameMirrorYNotStored = 5060082;

// Scale-bar pictures of the module: horizontal 134, 154, 156, 157;
// vertical 133, 155, 158, 159.
struct BarPictures {
    UINT x, y;
};

// A quarter turn exchanges the two directions: style 1 gives 154 and 155 at 0, but 155 and 154 at
// 900. The rotation must already be normalised, as GetRotation returns it.
BarPictures barPictures(int style, int rotation) {
    const bool upright = rotation == 0 || rotation == 1800;
    if (style == 1) return upright ? BarPictures{154, 155} : BarPictures{155, 154};
    // Style 2 has a pair of its own for each of the four turns; the default branch is the one for
    // 900.
    if (style == 2) {
        switch (rotation) {
            case 0: return {157, 158};
            case 1800: return {156, 159};
            case 2700: return {158, 156};
            default: return {159, 157};
        }
    }
    return upright ? BarPictures{134, 133} : BarPictures{133, 134};
}

int& heldScaleBarStyle() {
    // The profile is read on the first call only. Later changes must go through
    // repSetDefaultScaleBarStyle, which updates both this value and the profile.
    static int style = appGetProfileInt("Report", "DefaultScalebar", 0, 0);
    return style;
}

}  // namespace

// VERSIONABLE_SCHEMA lets MFC hand frames stored with another schema number to Serialize; without
// it, reading them would raise an archive error.
IMPLEMENT_SERIAL(CZylReportImage, CZylReportGroupComponent, kImageFrameSchema | VERSIONABLE_SCHEMA)

int repGetDefaultScaleBarStyle() { return heldScaleBarStyle(); }

void repSetDefaultScaleBarStyle(int style) {
    heldScaleBarStyle() = style;
    appWriteProfileInt("Report", "DefaultScalebar", style, 0);
}

CZylReportImage::CZylReportImage() = default;

// The parts are children, owned and freed by the component tree.
CZylReportImage::~CZylReportImage() { forgetZooms(); }

CString CZylReportImage::GetType() const { return "Image"; }

int CZylReportImage::IsEmpty() {
    // A frame without a picture part does not count as empty, so a caller that goes on to use
    // m_picture has to test the pointer as well.
    if (!m_picture) return 0;
    HGLOBAL picture = nullptr;
    m_picture->GetDIB(&picture);
    return picture ? 0 : 1;
}

// ---- parts ----

void CZylReportImage::setUpText(CODTextComponent* text, int role) {
    text->SetValue(REP_PROP_KIT_TEXT_EDIT, 1);
    // Marks are one line each, as wide as their text.
    text->SetFormat(CODTextComponent::SingleLine);
    // Relies on the margin ids being consecutive from left to bottom.
    for (DWORD margin = REP_PROP_TEXT_MARGIN_LEFT; margin <= REP_PROP_TEXT_MARGIN_BOTTOM; ++margin)
        text->SetValue(margin, 0);
    const CRect shape(0, 0, 10, 10);
    text->SetRect(shape);
    if (text->GetBounds() != shape) repThrowError(1001, kFrameNoTextShape);
    text->SetValue(REP_PROP_PART_FLAG, 0);
    text->SetValue(REP_PROP_PART_ROLE, role);
}

int CZylReportImage::CreateParts(int left, int top, int right, int bottom) {
    // This only forgets the pointers. Parts made by an earlier call would stay in the tree as
    // children, so the frame should have none yet.
    clearParts();
    m_frameRect = new CODRectComponent;
    m_picture = new CZylReportImageComponent;
    m_xBar = new CODMetafileComponent;
    m_yBar = new CODMetafileComponent;
    m_zBar = new CODMetafileComponent;
    m_magnificationText = new CODTextComponent;
    m_zText = new CODTextComponent;
    m_xText = new CODTextComponent;
    m_yText = new CODTextComponent;
    // Members from the start, so that the tree owns them whatever follows.
    for (CODComponent* part : {static_cast<CODComponent*>(m_frameRect), static_cast<CODComponent*>(m_picture),
                               static_cast<CODComponent*>(m_xBar), static_cast<CODComponent*>(m_yBar),
                               static_cast<CODComponent*>(m_zBar), static_cast<CODComponent*>(m_xText),
                               static_cast<CODComponent*>(m_yText), static_cast<CODComponent*>(m_magnificationText),
                               static_cast<CODComponent*>(m_zText)})
        AppendChild(part);
    m_picture->SetHolder(this);

    setUpText(m_xText, REP_ROLE_X_TEXT);
    setUpText(m_yText, REP_ROLE_Y_TEXT);
    setUpText(m_magnificationText, REP_ROLE_MAGNIFICATION_TEXT);
    setUpText(m_zText, REP_ROLE_Z_TEXT);

    SetValue(REP_PROP_FIXED_MAGNIFICATION_RECORDED, 1);
    SetValue(REP_PROP_FIXED_MAGNIFICATION, 0);
    SetValue(REP_PROP_FIT_TO_FRAME, 1);
    for (DWORD id = REP_PROP_STANDARD_MAGNIFICATION; id <= REP_PROP_SHOW_OUTLINE; ++id) SetValue(id, 0);
    SetValue(REP_PROP_FRAME_ROTATION, m_rotation);
    SetValue(REP_PROP_FRAME_MIRROR_X, m_mirrorX);
    SetValue(REP_PROP_FRAME_MIRROR_Y, m_mirrorY);
    SetValue(REP_PROP_SCALE_BAR_STYLE, heldScaleBarStyle());
    SetValue(REP_PROP_NO_Z_SCALE, 0);

    m_frameRect->SetRect(CRect(left, top, right, bottom));
    m_frameRect->SetValue(REP_PROP_PART_FLAG, 0);
    m_frameRect->SetValue(REP_PROP_PART_ROLE, REP_ROLE_FRAME_RECT);
    const std::pair<CODMetafileComponent*, int> bars[] = {
        {m_xBar, REP_ROLE_X_BAR}, {m_yBar, REP_ROLE_Y_BAR}, {m_zBar, REP_ROLE_Z_BAR}};
    for (const auto& [bar, role] : bars) {
        bar->SetRect(CRect(0, 0, 100, 100));
        bar->SetValue(REP_PROP_PART_FLAG, 0);
        bar->SetValue(REP_PROP_PART_ROLE, role);
    }

    // Must follow the settings above, some of which it replaces: the recorded flag of the fixed
    // magnification, for one, goes from 1 to 0.
    NotifyParts();

    CRect area;
    GetImageArea(&area);
    m_picture->Create(area.left, area.top, area.right, area.bottom);
    m_picture->SetValue(REP_PROP_PART_FLAG, 0);
    m_picture->SetValue(REP_PROP_PART_ROLE, REP_ROLE_PICTURE);

    // The kit counts against the frame's clockwise sense, so 2700 here is a quarter turn clockwise
    // as RotateFrame would count it.
    m_yText->Rotate(2700);
    m_zText->Rotate(2700);

    SetValue(REP_PROP_FIXED, 0);
    RecalcLayout(0);
    // Comes after the layout because the texts are derived from the bars' bounds.
    UpdatePartTexts(0);
    return 1;
}

void CZylReportImage::NotifyParts() {
    // Texts in order: magnification, Z scale, X scale, Y scale.
    for (CODTextComponent* text : {m_magnificationText, m_zText, m_xText, m_yText}) {
        if (!text) continue;
        applyPartTextSettings(text);
        text->SetText(kRepNoScaleText);
        FitText(text);
    }
    for (CODMetafileComponent* bar : {m_xBar, m_yBar, m_zBar}) {
        if (!bar) continue;
        bar->SetValue(12, 1);
        bar->SetValue(22, 1);
    }
    SetValue(REP_PROP_FIXED_MAGNIFICATION_RECORDED, 0);
    SetValue(REP_PROP_FIT_TO_FRAME, 1);
    SetValue(REP_PROP_STANDARD_MAGNIFICATION, 0);
    SetValue(REP_PROP_SHOW_MAGNIFICATION, 0);
    SetValue(REP_PROP_SHOW_X_SCALE, 0);
    SetValue(REP_PROP_SHOW_OUTLINE, 0);
    SetValue(44, 1);
    SetValue(46, 1);
    SetValue(45, 1);
    // These three write the properties alone. In a new frame the members already hold the same 0,
    // 1 and 1.
    SetValue(REP_PROP_FRAME_ROTATION, 0);
    SetValue(REP_PROP_FRAME_MIRROR_X, 1);
    SetValue(REP_PROP_FRAME_MIRROR_Y, 1);
    SetValue(REP_PROP_FIXED_MAGNIFICATION, 0);
}

void CZylReportImage::applyPartTextSettings(CODTextComponent* text) {
    text->SetValue(12, 1);
    text->SetValue(22, 1);
    // Starts from a copy of the text's present font, so that only the face and the size change.
    // The copy is passed to AddProperty and not deleted here.
    auto* font = new CODFontProperties(text->GetFontProperties());
    font->m_faceName = "Arial";
    font->m_pointSize = 9;
    text->AddProperty(font);
    text->SetValue(210, 1);
}

int CZylReportImage::RecalcLayout(int picturesOnly) {
    int style = 0;
    GetValue(REP_PROP_SCALE_BAR_STYLE, style);
    const BarPictures ids = barPictures(style, GetRotation());
    // Both bars are required here, unlike in UpdatePartTexts, which skips a missing one.
    if (!m_xBar || !m_yBar) repThrowError(1001, kFrameNoBarPictures);
    const HINSTANCE module = repGetModule().GetResourceHandle();
    if (!m_xBar->LoadFromResource(module, ids.x) || !m_yBar->LoadFromResource(module, ids.y))
        repThrowError(1001, kFrameNoBarPictures);
    // A nonzero argument exchanges the bar pictures only and leaves the placement as it is.
    if (!picturesOnly) {
        FitImage(nullptr);
        LayoutParts(1);
    }
    return 1;
}

int CZylReportImage::UpdatePartTexts(double magnification) {
    // Without a calibration there is no length to show, so the texts get their placeholders and
    // the bars keep their size. The Z scale text is not written by this method in either case.
    if (!m_calibration.valid) {
        if (m_magnificationText) m_magnificationText->SetText(kRepNoMagnificationText);
        if (m_xText) m_xText->SetText(kRepNoScaleText);
        if (m_yText) m_yText->SetText(kRepNoScaleText);
        return 1;
    }
    const CZylFrameScale frameScale = scale();
    // A bar of 5 units or less keeps its text.
    if (m_xBar && m_xText && m_xBar->GetBounds().Width() > 5) {
        RECT bar = m_xBar->GetBounds();
        double length = 0;
        frameScale.FitXScaleBar(&bar, m_rotation, &length);
        // The bounds the bar ends up with can differ from those asked for, so the text is made
        // from the bounds read back and not from this rectangle.
        SetPartBounds(m_xBar, bar);
        CString text;
        frameScale.FormatXScaleText(text, m_xBar->GetBounds(), length);
        m_xText->SetText(text);
    }
    if (m_yBar && m_yText && m_yBar->GetBounds().Width() > 5) {
        RECT bar = m_yBar->GetBounds();
        double length = 0;
        frameScale.FitYScaleBar(&bar, m_rotation, &length);
        SetPartBounds(m_yBar, bar);
        CString text;
        frameScale.FormatYScaleText(text, m_yBar->GetBounds(), length);
        m_yText->SetText(text);
    }
    if (m_magnificationText) {
        CString text;
        frameScale.FormatMagnification(text, magnification, TRUE, TRUE);
        m_magnificationText->SetText(text);
    }
    return 1;
}

void CZylReportImage::SetCalibration(const RepFrameCalibration& calibration) {
    // Replaces the whole record, including the fixed magnification, so SetFixedMagnification has
    // to be called after this and not before.
    m_calibration = calibration;
    m_calibration.valid = 1;
}

CZylFrameScale CZylReportImage::scale() {
    static const CODUnitConverter converter;
    // Stays all zero when there is no picture part. The scale is built anew on each call, so it
    // follows the picture's present rectangle and the current rotation.
    RECT picture{};
    if (m_picture) m_picture->GetSourceRect(&picture, FALSE);
    return CZylFrameScale(m_calibration, GetRotation(), picture, converter);
}

double CZylReportImage::GetShownMagnification() {
    // Here 0 means that no magnification is known, which is also the answer when the computation
    // below fails.
    if (!m_calibration.valid || IsEmpty()) return 0;
    double magnification = 0;
    return scale().GetMagnification(&magnification, nullptr, nullptr) ? magnification : 0;
}

CString CZylReportImage::FormatMagnification(double magnification, BOOL check, BOOL round) {
    CString text;
    scale().FormatMagnification(text, magnification, check, round);
    return text;
}

POINT CZylReportImage::frameTopLeft() const {
    const CRect bounds = m_frameRect ? m_frameRect->GetBounds() : GetBounds();
    return POINT{bounds.left, bounds.top};
}

// ---- rotation and mirroring ----

int CZylReportImage::GetRotation() const {
    // Brings a negative remainder into range, then rounds down to a quarter turn: -900 becomes
    // 2700, and 1000 becomes 900.
    int rotation = m_rotation % 3600;
    if (rotation < 0) rotation += 3600;
    return rotation - rotation % 900;
}

void CZylReportImage::AddRotation(int delta, BOOL store) {
    // The remainder keeps the sign of the sum, as the stored value does.
    m_rotation = (m_rotation + delta) % 3600;
    // With store off, only the member changes and the property keeps the older value. As for the
    // sum above, 2700 + 1800 gives 900, while 0 - 900 stays -900 and is read as 2700 by
    // GetRotation.
    if (!store) return;
    SetValue(REP_PROP_FRAME_ROTATION, m_rotation);
    int stored = 0;
    if (!GetValue(REP_PROP_FRAME_ROTATION, stored) || stored != m_rotation) repThrowError(1001, kFrameRotationNotStored);
}

void CZylReportImage::RotateFrame(int angle) {
    // The frame and its picture count clockwise, the kit the other way.
    Rotate(-angle);
    AddRotation(angle, TRUE);
    // The picture turns its pixels now, so that a mirroring that follows
    // flips what the page shows.
    if (m_picture) m_picture->ApplyRotation();
}

void CZylReportImage::Scale(float sx, float sy, float anchorX, float anchorY) {
    CODComponent* parent = GetParent();
    // Inside a group the frame scales as a whole like other components. Directly on a page, or
    // without a parent, only the frame rectangle is scaled, and the factors go on to the
    // mirroring.
    if (parent && !parent->IsKindOf(RUNTIME_CLASS(CODModel))) {
        CODComponent::Scale(sx, sy, anchorX, anchorY);
        return;
    }
    if (m_frameRect) m_frameRect->Scale(sx, sy, anchorX, anchorY);
    ApplyMirror(sx, sy);
}

void CZylReportImage::ApplyMirror(float fx, float fy) {
    if (IsEmpty() || !m_picture) return;
    // A factor of -1 turns 1 into -1, and a second one brings back 1.
    m_mirrorX = int(float(m_mirrorX) * fx);
    m_mirrorY = int(float(m_mirrorY) * fy);
    // The picture follows a factor of -1 by turning its pixels over; its
    // place on the page stays as it is.
    if (fx < 0 || fy < 0) {
        // The transformation is saved first because the flip about the centre changes it.
        // Restoring it afterwards keeps the place, and an axis that is not flipped gets a factor
        // of 1.
        const CODTransform place = m_picture->GetTransform();
        const CRect bounds = m_picture->GetBounds();
        m_picture->Scale(fx < 0 ? -1.0f : 1.0f, fy < 0 ? -1.0f : 1.0f, float(bounds.CenterPoint().x),
                         float(bounds.CenterPoint().y));
        m_picture->SetTransform(place);
    }
    m_picture->SetMirror(m_mirrorX, m_mirrorY);
    SetValue(REP_PROP_FRAME_MIRROR_X, m_mirrorX);
    int stored = 0;
    // When this check raises its error, the members and the picture already have the new
    // mirroring.
    if (!GetValue(REP_PROP_FRAME_MIRROR_X, stored) || stored != m_mirrorX) repThrowError(1001, kFrameMirrorXNotStored);
    SetValue(REP_PROP_FRAME_MIRROR_Y, m_mirrorY);
    if (!GetValue(REP_PROP_FRAME_MIRROR_Y, stored) || stored != m_mirrorY) repThrowError(1001, kFrameMirrorYNotStored);
}

// ---- Z labels ----

void CZylReportImage::SetZLabels(int count) {
    for (CODTextComponent* label : m_zLabels) {
        // Taken out of the tree before it is deleted, since the tree frees the children it still
        // holds.
        RemoveChild(label);
        delete label;
    }
    m_zLabels.clear();
    for (int i = 0; i < count; ++i) {
        auto* label = new CODTextComponent;
        // Joined to the frame before it is set up: setUpText can throw, and the tree then already
        // owns the label.
        AppendChild(label);
        setUpText(label, REP_ROLE_Z_LABEL);
        m_zLabels.push_back(label);
    }
}

CODTextComponent* CZylReportImage::GetZLabel(int index) const {
    return index >= 0 && index < int(m_zLabels.size()) ? m_zLabels[size_t(index)] : nullptr;
}

void CZylReportImage::clearParts() {
    // Nothing is deleted here, because the component tree owns the parts.
    m_frameRect = nullptr;
    m_picture = nullptr;
    m_xBar = m_yBar = m_zBar = nullptr;
    m_xText = m_yText = m_magnificationText = m_zText = nullptr;
    m_zLabels.clear();
}

// Where a frame's parts go: the image area, the picture fitted into it, the
// bars and texts around it, and what does not fit hidden. Sides are taken in
// the frame's own orientation, so the arrangement turns with the image.
#include "image_frame.h"

#include "report_errors.h"
#include "report_property_ids.h"

#include <algorithm>

namespace {

constexpr LONG kFrameNoRecordedFlag = 5060081;
constexpr LONG kFrameNoFitFlag = 5060082;
constexpr LONG kFrameNoSnapFlag = 5060083;
constexpr LONG kFrameNoRectForMagnification = 5060084;
constexpr LONG kFrameEmptyPicture = 5060093;
constexpr int kFrameBoundsRetries = 5;

enum AreaSide { AREA_LEFT, AREA_TOP, AREA_RIGHT, AREA_BOTTOM };

// The side that takes the bottom (caption) or right (Y parts) of an upright
// frame, by rotation.
AreaSide captionSide(int rotation) {
    switch (rotation) {
        case 900: return AREA_LEFT;
        case 1800: return AREA_TOP;
        case 2700: return AREA_RIGHT;
        default: return AREA_BOTTOM;
    }
}

// Caption side and Y side are adjacent at each rotation, so the strips GetImageArea cuts off never
// come from opposite sides. Other rotations count as upright.
AreaSide ySide(int rotation) {
    switch (rotation) {
        case 900: return AREA_BOTTOM;
        case 1800: return AREA_LEFT;
        case 2700: return AREA_TOP;
        default: return AREA_RIGHT;
    }
}

// Moves a side of `a` inwards; a side that would cross the opposite one
// ends 1 unit beyond it.
void moveSideIn(CRect& a, AreaSide side, int amount) {
    switch (side) {
        // With left 0, right 100 and amount 150, left becomes 101. The rectangle is inverted by
        // just one unit, whatever the amount, and GetImageArea can turn it back.
        case AREA_LEFT: a.left = a.left + amount > a.right ? a.right + 1 : a.left + amount; break;
        case AREA_TOP: a.top = a.top + amount > a.bottom ? a.bottom + 1 : a.top + amount; break;
        case AREA_RIGHT: a.right = a.right - amount < a.left ? a.left - 1 : a.right - amount; break;
        case AREA_BOTTOM: a.bottom = a.bottom - amount < a.top ? a.top - 1 : a.bottom - amount; break;
    }
}

CRect ownTextRect(const CODTextComponent* text) { return text ? text->GetRect() : CRect(); }

}  // namespace

// ---- helpers ----

int CZylReportImage::Millimetres(double mm) {
    const CODUnitConverter converter;
    return int(converter.ToLogicalX(CODMeasure(float(mm), OD_MILLIMETER)));
}

// Sets the text's own rectangle, before any turn, to the measured size and keeps its top-left
// corner. Callers run this before they read a size.
void CZylReportImage::FitText(CODTextComponent* text) {
    if (!text) return;
    const CRect own = text->GetRect();
    const CRect needed = text->MeasureText();
    text->SetRect(CRect(own.TopLeft(), needed.Size()));
}

// Brings the part's bounds to `rect`, through the own rectangle of a CODRectComponent and by
// scaling and moving for others. It measures again before each pass and stops on a match; after
// six passes it leaves the part as it is, without an error.
void CZylReportImage::SetPartBounds(CODComponent* part, CRect rect) {
    if (!part) return;
    rect.NormalizeRect();
    // No side stays zero: from a zero width or height the next call would have no ratio to scale
    // by.
    if (rect.Width() == 0) rect.right = rect.left + 1;
    if (rect.Height() == 0) rect.bottom = rect.top + 1;
    auto* shape = dynamic_cast<CODRectComponent*>(part);
    for (int attempt = 0; attempt <= kFrameBoundsRetries && part->GetBounds() != rect; ++attempt) {
        const CRect bounds = part->GetBounds();
        if (shape) {
            // A turned rectangle keeps its quarter turn about the origin; its
            // own rectangle is the page rectangle turned back.
            const int angle = shape->GetTransform().GetAngle() / 900 * 900;
            const CODTransform back = CODTransform::Rotation(-angle, 0, 0);
            const POINT a = back.Apply(POINT{rect.left, rect.top});
            const POINT b = back.Apply(POINT{rect.right, rect.bottom});
            CRect own(a.x, a.y, b.x, b.y);
            own.NormalizeRect();
            // The pure rotation replaces the whole transform and drops any shift or scale it held;
            // `own` is computed for exactly this rotation.
            shape->SetTransform(CODTransform::Rotation(angle, 0, 0));
            shape->SetRect(own);
        } else if (bounds.Width() > 0 && bounds.Height() > 0) {
            // A part 50 wide that should be 100 wide gets factor 2. Float factors can miss by a
            // unit, hence the further passes.
            part->Transform(CODTransform::Scaling(float(rect.Width()) / float(bounds.Width()),
                                                  float(rect.Height()) / float(bounds.Height()), float(bounds.left),
                                                  float(bounds.top)));
            part->MoveTo(rect.TopLeft());
        } else {
            part->MoveTo(rect.TopLeft());
        }
    }
}

BOOL CZylReportImage::isShown(DWORD property) const {
    int value = 0;
    return GetValue(property, value) && value != 0;
}

// ---- the image area ----

void CZylReportImage::GetImageArea(RECT* out) {
    const int m = Millimetres(m_margin);
    const int rotation = GetRotation();
    CRect a = m_frameRect ? m_frameRect->GetBounds() : GetBounds();
    int r1 = 0;
    // The strip sizes below come from the texts' own rectangles, so these are fitted first; asking
    // for the area therefore changes the texts.
    FitText(m_magnificationText);
    FitText(m_xText);
    FitText(m_yText);
    FitText(m_zText);
    if (isShown(REP_PROP_SHOW_MAGNIFICATION)) r1 = ownTextRect(m_magnificationText).Height() + 2 * m;
    // Magnification and X text share one strip, so the larger need counts, not the sum: with m =
    // 10 and both texts 30 high, 50 and 70 give a strip of 70.
    if (isShown(REP_PROP_SHOW_X_SCALE)) r1 = std::max(r1, ownTextRect(m_xText).Height() + 4 * m);
    moveSideIn(a, captionSide(rotation), r1);
    int r2 = isShown(REP_PROP_SHOW_Y_SCALE) ? ownTextRect(m_yText).Height() + 4 * m : 0;
    moveSideIn(a, ySide(rotation), r2);
    if (isShown(REP_PROP_SHOW_Z_SCALE) && !IsEmpty()) {
        r2 += ownTextRect(m_zText).Height() + Millimetres(10);
        moveSideIn(a, ySide(rotation), r2);
        if (!m_zLabels.empty()) {
            int widest = 0;
            for (CODTextComponent* label : m_zLabels) {
                FitText(label);
                widest = std::max(widest, label->GetRect().Width());
            }
            moveSideIn(a, ySide(rotation), widest);
        }
    }
    // Swaps back a side that crossed, so callers get no negative width or height.
    a.NormalizeRect();
    *out = a;
}

// ---- fitting the picture ----

void CZylReportImage::FitImage(double* magnification) {
    if (!m_picture) return;
    CRect area;
    GetImageArea(&area);
    int recorded = 0, fit = 0, snap = 0, fixed = 0;
    // These three properties must exist; the fixed flag may be missing and is then stored as 0.
    if (!GetValue(REP_PROP_FIXED_MAGNIFICATION_RECORDED, recorded)) repThrowError(1001, kFrameNoRecordedFlag);
    if (!GetValue(REP_PROP_FIT_TO_FRAME, fit)) repThrowError(1001, kFrameNoFitFlag);
    if (!GetValue(REP_PROP_STANDARD_MAGNIFICATION, snap)) repThrowError(1001, kFrameNoSnapFlag);
    if (!GetValue(REP_PROP_FIXED_MAGNIFICATION, fixed)) SetValue(REP_PROP_FIXED_MAGNIFICATION, fixed = 0);

    CRect target = area;
    bool cropped = false;
    double snapped = 0;
    if (m_calibration.valid && (recorded || fixed)) {
        RECT sizedRect{};
        const double shown = fixed ? m_calibration.fixedMagnification : m_calibration.recordedMagnification;
        if (!scale().GetImageRectForMagnification(shown, frameTopLeft(), &sizedRect))
            repThrowError(1001, kFrameNoRectForMagnification);
        const CRect sized(sizedRect);
        // One side too large is enough. The picture keeps its size for the magnification, and the
        // area shows a window of it.
        if (sized.Width() > area.Width() || sized.Height() > area.Height()) {
            cropped = true;
            m_picture->SetPictureSize(sized.Width(), sized.Height(), TRUE);
            CRect visible;
            m_picture->GetSourceRect(&visible, FALSE);
            const int dW = visible.Width() - area.Width(), dH = visible.Height() - area.Height();
            int panX = m_picture->GetPanX(), panY = m_picture->GetPanY();
            // A visible part narrower than the area narrows the target: area 0 to 100 and visible
            // width 80 give dW = -20 and a target from 10 to 90. Nothing is left to pan, so the
            // offset becomes 0.
            if (dW < 0) {
                target.left = area.left - dW / 2;
                target.right = area.right + dW / 2;
                panX = 0;
            } else {
                // An old offset may exceed the new overhang. X is limited to at most dW, Y further
                // down to at least -dH, as the two count in opposite directions.
                panX = std::min(panX, dW);
            }
            if (dH < 0) {
                target.top = area.top - dH / 2;
                target.bottom = area.bottom + dH / 2;
                panY = 0;
            } else {
                panY = std::max(panY, -dH);
            }
            m_picture->SetPanOffset(panX, panY);
        } else {
            target = sized;
        }
    } else if (m_calibration.valid && snap) {
        // The magnification the fitted picture would have, snapped to the
        // series, and the rectangle that shows it.
        RECT fitted{};
        m_picture->FitIntoRect(&fitted, area.left, area.top, area.right, area.bottom, TRUE);
        double computed = 0;
        scale().ComputeMagnification(fitted, &computed, nullptr, nullptr);
        RECT snappedRect{};
        scale().UpdateScaleTexts(0, computed, frameTopLeft(), &snapped, nullptr, &snappedRect);
        target = snappedRect;
    }
    // Rectangles for a magnification are asked for at the frame's top-left corner, so the target
    // is centred here: area 0 to 100 and target 0 to 60 give a shift of 20.
    target.OffsetRect((area.left + area.right) / 2 - (target.left + target.right) / 2,
                      (area.top + area.bottom) / 2 - (target.top + target.bottom) / 2);
    // A cropped picture already has its size and pan offset and needs only its bounds; otherwise
    // the picture is fitted into the target and an old offset cleared.
    if (cropped) {
        SetPartBounds(m_picture, target);
    } else {
        CRect placed;
        m_picture->FitIntoRect(&placed, target.left, target.top, target.right, target.bottom, FALSE);
        m_picture->SetPictureSize(placed.Width(), placed.Height(), FALSE);
        m_picture->SetPanOffset(0, 0);
    }
    // Without a valid calibration the caller's variable keeps its value.
    if (magnification && m_calibration.valid) {
        if (recorded) {
            *magnification = m_calibration.recordedMagnification;
        } else if (fixed) {
            *magnification = m_calibration.fixedMagnification;
        } else if (snap) {
            *magnification = snapped;
        } else {
            *magnification = 0;
            if (!IsEmpty()) {
                RECT shown{};
                m_picture->GetSourceRect(&shown, FALSE);
                scale().ComputeMagnification(shown, magnification, nullptr, nullptr);
            }
        }
    }
    // Tested last, on the bounds the picture really got, because LayoutParts places the marks from
    // them.
    const CRect after = m_picture->GetBounds();
    if (after.Width() == 0 || after.Height() == 0) repThrowError(1001, kFrameEmptyPicture);
}

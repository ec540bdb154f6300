/*
 * Two undoable changes to a lone image frame: refitting its outline to its visible parts, and
 * replaying a pan of its picture. Both look the frame up in the component set on each run and
 * return FALSE without one. The fit saves the old outline in Execute for Unexecute; the pan works
 * the other way round, since Unexecute saves the offset that a later Execute puts back.
 */
#include "report_frame_commands.h"

#include "image_frame.h"
#include "report_property_ids.h"

IMPLEMENT_DYNAMIC(CZylReportFitFrameCommand, CZylReportCommand)
IMPLEMENT_DYNAMIC(CZylReportPanCommand, CZylReportCommand)

CZylReportImage* repOnlyImageFrame(const CODComponentSet& set) {
    return set.GetSize() == 1 ? dynamic_cast<CZylReportImage*>(set.GetAt(0)) : nullptr;
}

// ---- fit frame ----

BOOL CZylReportFitFrameCommand::Execute() {
    CZylReportImage* frame = repOnlyImageFrame(m_components);
    CODRectComponent* outline = frame ? frame->GetFrameRect() : nullptr;
    if (!outline) return FALSE;
    // Read anew on each run, so a redo saves the outline as it stands then.
    m_oldRect = outline->GetBounds();
    CRect fitted;
    fitted.SetRectEmpty();
    for (int i = 0; i < frame->GetChildCount(); ++i) {
        CODComponent* part = frame->GetChild(i);
        // Counting the outline itself would keep the union at least as large as the old frame, so
        // it could never shrink.
        if (part == outline || !part->IsVisible()) continue;
        const CRect bounds = part->GetBounds();
        if (bounds.IsRectEmpty()) continue;
        if (fitted.IsRectEmpty()) fitted = bounds;
        else fitted.UnionRect(fitted, bounds);
    }
    if (fitted.IsRectEmpty()) return FALSE;
    int magnification = 0, xScale = 0;
    frame->GetValue(REP_PROP_SHOW_MAGNIFICATION, magnification);
    frame->GetValue(REP_PROP_SHOW_X_SCALE, xScale);
    if (magnification || xScale) {
        // Room for the texts below the picture, on the side the turn puts them.
        const int spacing = CZylReportImage::Millimetres(frame->GetPartSpacing());
        switch (frame->GetRotation()) {
            // With a spacing of 5 and parts from 20 to 80 across, a turn of 900 gives 15 to 80; a
            // value not listed widens the bottom.
            case 900: fitted.left -= spacing; break;
            case 1800: fitted.top -= spacing; break;
            case 2700: fitted.right += spacing; break;
            default: fitted.bottom += spacing; break;
        }
    }
    CZylReportImage::SetPartBounds(outline, fitted);
    m_model->UpdateComponent(frame);
    m_done = true;
    return TRUE;
}

BOOL CZylReportFitFrameCommand::Unexecute() {
    CZylReportImage* frame = repOnlyImageFrame(m_components);
    if (!frame || !frame->GetFrameRect()) return FALSE;
    CZylReportImage::SetPartBounds(frame->GetFrameRect(), m_oldRect);
    m_model->UpdateComponent(frame);
    m_done = false;
    return TRUE;
}

// ---- pan ----

void CZylReportPanCommand::moveTo(CZylReportImage* frame, CPoint offset) {
    if (CZylReportImageComponent* picture = frame->GetPicture()) {
        picture->SetPanOffset(offset.x, offset.y);
        m_model->UpdateComponent(picture);
    }
}

BOOL CZylReportPanCommand::Execute() {
    CZylReportImage* frame = repOnlyImageFrame(m_components);
    if (!frame) return FALSE;
    if (m_newKnown) moveTo(frame, m_new);
    m_done = true;
    return TRUE;
}

BOOL CZylReportPanCommand::Unexecute() {
    CZylReportImage* frame = repOnlyImageFrame(m_components);
    if (!frame || !frame->GetPicture()) return FALSE;
    // Must be read before moveTo overwrites it: redo takes its offset from here.
    m_new = CPoint(frame->GetPicture()->GetPanX(), frame->GetPicture()->GetPanY());
    m_newKnown = TRUE;
    moveTo(frame, m_old);
    m_done = false;
    return TRUE;
}

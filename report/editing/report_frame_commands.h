#pragma once
// Undoable changes of one image frame: its outline fitted to its parts,
// and the part of its image it shows (pan).
#include "report_command.h"

class CZylReportImage;

class CZylReportFitFrameCommand : public CZylReportCommand {
    DECLARE_DYNAMIC(CZylReportFitFrameCommand)
public:
    static constexpr UINT kTypeID = 1028;
    explicit CZylReportFitFrameCommand(CODModel* model)
        : CZylReportCommand(model, "CZylReportFitFrameCommand", kTypeID) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    CRect m_oldRect;
};

// Recorded after the pan tool moved the image: the first Execute changes
// nothing, undo goes back to the old offset, redo to the panned one.
class CZylReportPanCommand : public CZylReportCommand {
    DECLARE_DYNAMIC(CZylReportPanCommand)
public:
    static constexpr UINT kTypeID = 1029;
    explicit CZylReportPanCommand(CODModel* model) : CZylReportCommand(model, "CZylReportPanCommand", kTypeID) {}
    // The offset the image had before the pan.
    void SetOldPosition(int x, int y) { m_old = CPoint(x, y); }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    void moveTo(CZylReportImage* frame, CPoint offset);
    CPoint m_old;
    CPoint m_new;
    BOOL m_newKnown = FALSE;
};

// The one image frame the set holds, or null.
CZylReportImage* repOnlyImageFrame(const CODComponentSet& set);

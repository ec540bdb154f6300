#pragma once
// The "Adjust Curves" dialog: a channel list and a curve display in which
// the current curve is drawn over its channel's histogram and edited with
// the mouse; the preview follows when a drag ends or pauses.
#include <pixutil/adjust.h>

namespace pixutil {

class CBmpxCurvesAdjust;

class CBmpxCurvesDlg : public CBmpxAdjustDlg {
public:
    explicit CBmpxCurvesDlg(CBmpxCurvesAdjust* curves, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void ParametersToControls() override;
    BOOL ControlsToParameters() override;

private:
    // The display frame's window rectangle in client coordinates.
    RECT DisplayFrame() const;
    void OnChannelChange();
    void OnPaint();
    // True when the press was the dialog's (inside the display, a curve
    // current), which then needs no default handling.
    bool OnButtonDown(POINT client);
    void OnMouseMove(POINT client);
    void OnButtonUp(POINT client);
    // Whether the current curve is being dragged.
    bool Dragging() const;

    CBmpxCurvesAdjust* m_curves;
};

}  // namespace pixutil

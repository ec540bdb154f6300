#pragma once
// The "Zoom image" dialog: the new width and height, whether the aspect
// ratio stays (and which ratio) and whether the kit interpolates.
#include <afx/dialog.h>

namespace pixutil {

// What the dialog was confirmed with: the fields as they stood (the side
// not edited last not yet completed) and the two switches.
struct ZoomBitmapChoice {
    int width = 0, height = 0;
    double ratio = 1.0;  // width / height
    int lastSide = 0;  // 0 width, 1 height
    bool keepRatio = true;
    bool interpolation = false;

    // The side not edited last follows the other through the ratio when
    // the ratio is kept.
    void completeSize();
};

class CBmpxZoomBitmapDlg : public CDialog {
public:
    CBmpxZoomBitmapDlg(const ZoomBitmapChoice& start, CWnd* parent = nullptr);

    const ZoomBitmapChoice& Choice() const { return m_choice; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // Reads both check boxes and the window's place, then ends.
    void finish(int result);
    void enableRatio();

    ZoomBitmapChoice m_choice;
};

// The place the dialog was last closed at.
RECT& zoomBitmapDialogPlace();

}  // namespace pixutil

#pragma once
// The "Rotate Image" dialog, which also shears: an angle, a switch (enlarge
// to the whole rotated image when rotating, horizontal when shearing) and
// a fill colour for the uncovered areas, each change turned anew from the
// unprocessed bitmap and drawn into the preview window.
#include <afx/dialog.h>
#include <imgkit/imgkit.h>

#include "preview_run.h"

namespace pixutil {

// One rotation or shear: the source's bitmap, the turned result and the
// preview window opened for it.
class CBmpxRotatePreview : public PreviewRun {};

// What the dialog last closed with, OK or Cancel.
struct RotateDialogValues {
    double angle = 0.0;
    DWORD adjustOrHorizontal = 0;
    COLORREF fill = 0x00FFFFFF;
};
const RotateDialogValues& lastRotateDialogValues();

class CBmpxRotateDlg : public CDialog {
public:
    CBmpxRotateDlg(CBmpxRotatePreview* run, HWND previewWindow, bool shear, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

    // Turns the unprocessed bitmap into the result with the current angle,
    // switch and fill colour and draws it.
    void Preview();
    // Offers the fill colour for change with a live preview; unless the
    // choice is confirmed the former colour (and palette) comes back.
    void SelectFillColour();
    // A colour offered while choosing: for 8 bits a pixel it becomes the
    // palette entry `index` of both bitmaps; it becomes the fill colour and
    // is previewed.
    void TakeFillColour(COLORREF colour, int index);

    double m_angle = 0.0;
    COLORREF m_fill;
    DWORD m_switch = 1;
    DWORD m_shear;

private:
    void close(int id);

    HWND m_previewWindow;
    CBmpxRotatePreview* m_run;
};

}  // namespace pixutil

#pragma once
// The "Change Color Depth" dialog: method, dithering and number of colours,
// each change converted into the working bitmap and drawn into the preview
// window.
#include <afx/dialog.h>
#include <imgkit/imgkit.h>

namespace pixutil {

class CBmpxColorDepth;

class CBmpxColorDepthDlg : public CDialog {
public:
    CBmpxColorDepthDlg(CBmpxColorDepth* conversion, HWND previewWindow, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // Method or dithering value of the selected entry; false when none is.
    bool selected(int box, const unsigned* values, unsigned* value) const;
    void enableControls();
    void preview();
    void rememberPlace();

    DWORD m_colours = 256;
    DWORD m_inputColours = 0;
    HWND m_previewWindow;
    CBmpxColorDepth* m_conversion;
};

}  // namespace pixutil

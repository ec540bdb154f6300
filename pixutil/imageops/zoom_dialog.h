#pragma once
// The "Resize" dialog: factors and size of the resized image, kept in step
// with each other from the field edited last, the interpolation and whether
// the X/Y ratio stays.
#include <afx/dialog.h>

#include "zoom_settings.h"

namespace pixutil {

class CBmpxZoomDlg : public CDialog {
public:
    // `values` are the dialog's starting values (its last edited field among
    // them); `flags` the resize record's.
    CBmpxZoomDlg(
        const ZoomSettings& values, DWORD sourceWidth, DWORD sourceHeight, DWORD flags, CWnd* parent = nullptr);

    // The values as the dialog ends with them.
    ZoomSettings Values() const;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    // The other fields follow the field `id`; then the fields show their
    // values (`id` itself only with `showSource`) and "&Resize" is enabled
    // while a factor differs from 1.
    void recompute(unsigned id, bool showSource);
    void readInterpolation();

    ZoomSettings m_values;
    int m_width = 0, m_height = 0;  // the fields' variables
    DWORD m_sourceWidth, m_sourceHeight;
    DWORD m_flags;
    bool m_focusSet = false;
};

}  // namespace pixutil

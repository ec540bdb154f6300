#pragma once
// The "Resize" dialog of stacks: factors and sizes of the three axes, kept
// in step from the field set last by the axes mode, and the interpolation.
#include <afx/dialog.h>
#include <pixutil/zoom3d.h>

namespace pixutil {

class CBmpxZoom3DDlg : public CDialog {
public:
    // `values` holds the source sizes, the starting sizes, factors, mode,
    // interpolation and the five field ids; `flags` the record's.
    CBmpxZoom3DDlg(const tagBMPX_ZOOMINFO3D& values, DWORD flags, CWnd* parent = nullptr);

    // The values as the dialog ends with them.
    const tagBMPX_ZOOMINFO3D& Values() const { return m_values; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    // The other fields follow the field `id`; then the fields show their
    // values (`id` itself only with `showSource`) and "&Resize" is enabled
    // while a factor differs from 1.
    void recompute(DWORD id, bool showSource);

    tagBMPX_ZOOMINFO3D m_values;
    int m_size[3] = {0, 0, 0};  // the size fields' variables
    DWORD m_flags;
    bool m_focusSet = false;
};

}  // namespace pixutil

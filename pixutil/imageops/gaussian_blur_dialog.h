#pragma once
// The "Gaussian Blur" dialog: standard deviation and radius in numeric
// fields, the blur bound from the outside filter library at construction.
#include "preview_roi_dialog.h"

namespace pixutil {

class CBmpxGaussianBlurDlg : public CBmpxPreviewRoiDlg {
public:
    explicit CBmpxGaussianBlurDlg(CWnd* parent = nullptr);
    ~CBmpxGaussianBlurDlg() override;
    CBmpxGaussianBlurDlg(const CBmpxGaussianBlurDlg&) = delete;
    CBmpxGaussianBlurDlg& operator=(const CBmpxGaussianBlurDlg&) = delete;

    // True when the filter library's blur is bound.
    bool IsBound() const { return m_blur != nullptr; }

    DWORD GetHelpContext() override;
    void LoadParameters() override;
    void SaveParameters() override;
    void ResetParameters() override;
    int Compute(WORD srcRef, int srcFrame, WORD dstRef, int dstFrame) override;
    void ParametersToControls() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    using GaussianBlur = int (*)(unsigned srcRef, unsigned dstRef, double* standardDeviation, double* radius,
                                 int srcFrame, int dstFrame);

    double m_standardDeviation = 2.0;
    double m_radius = 1.5;
    DWORD m_mode = 0;  // kept with the settings, not shown
    HMODULE m_zylvtk = nullptr;
    GaussianBlur m_blur = nullptr;
};

}  // namespace pixutil

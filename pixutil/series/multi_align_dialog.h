#pragma once
// The "Align Images" dialog: the transformations allowed, the sampling of
// the coarse stage and the output kind; "&Align..." runs the interactive
// alignment into a result image, "&Toggle" compares it with the reference,
// OK accepts it.
#include <afx/dialog.h>
#include <pixutil/multi_align.h>

namespace pixutil {

// Control ids of the dialog.
constexpr int kAlignZoomBox = 1374;
constexpr int kAlignRotateBox = 1375;
constexpr int kAlignRunButton = 1376;
constexpr int kAlignAlignedOutput = 1378;
constexpr int kAlignRedGreenOutput = 1379;
constexpr int kAlignToggleButton = 1381;
constexpr int kAlignSamplingList = 1385;
constexpr int kAlignCorrelationText = 1386;
constexpr int kAlignHelpButton = 9;

class CBmpxMultiAlignDlg : public CDialog {
public:
    // Aligns `source` to `source2` into `result` (a buffer of the caller's)
    // starting from `record`.
    CBmpxMultiAlignDlg(const tagBMPX_MULTIALIGN& record, WORD source, WORD source2, WORD result,
                       CWnd* parent = nullptr);

    // The working record: the last result's transformation and the choices.
    const tagBMPX_MULTIALIGN& Record() const { return m_align; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    static void showProgress(double correlation, void* dialog);
    void showCorrelation(double correlation);
    void fillSampling();
    void readSampling();
    void showSampling();
    void updateEnabled();
    void align();
    void chooseOutput(bool redGreen);
    void toggle();
    // OK and Cancel wait a second after an alignment or toggle, so that the
    // Escape or click that ended it does not close the dialog.
    bool closing(int result);

    tagBMPX_MULTIALIGN m_align;
    DWORD m_hasResult = 0;
    WORD m_source2;
    WORD m_source;
    WORD m_result;
    DWORD m_lastTick = 0;
};

}  // namespace pixutil

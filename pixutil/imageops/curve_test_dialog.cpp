// The curve control test dialog: one curve in a curve control, its reset
// and its file, and a beep for every change the control tells.
#include <afx/dialog.h>
#include <afx/module_state.h>
#include <pixutil/curve_control.h>

#include "library.h"
#include "resource.h"

namespace pixutil {
namespace {

constexpr int kTestCurveControl = 1153;
constexpr int kTestReset = 1372;
constexpr int kTestFile = 1373;
constexpr UINT kTestFileFlags = 112;  // the user chooses the file and whether to load or save
constexpr WORD kCurveChangedToo = 101;
// The colours of the curves adjustment's intensity curve.
constexpr COLORREF kTestCurveColour = 0x000000;
constexpr COLORREF kTestEndPointColour = 0xFF8888;
constexpr COLORREF kTestSelectedColour = 0x88FF88;
constexpr COLORREF kTestInnerPointColour = 0x8888FF;

class CBmpxCurveTestDlg : public CDialog {
public:
    CBmpxCurveTestDlg() : CDialog(IDD_PIX_CURVE_TEST) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        HWND control = ::GetDlgItem(m_hWnd, kTestCurveControl);
        const int curve = crvctlAddCurve(control, CRVCTL_IDENTITY, kTestCurveColour, kTestCurveColour, kTestEndPointColour,
                                         kTestSelectedColour, kTestInnerPointColour);
        crvctlSetCurrentCurve(control, unsigned(curve));
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const int id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        HWND control = ::GetDlgItem(m_hWnd, kTestCurveControl);
        if (id == kTestCurveControl && (code == CRVCTL_CHANGED || code == kCurveChangedToo)) {
            ::MessageBeep(0);
            return TRUE;
        }
        if (id == kTestReset) {
            crvctlResetCurve(control, CRVCTL_DEFAULT_TYPE);
            return TRUE;
        }
        if (id == kTestFile) {
            crvctlUseFileIO(control, m_fileName, kTestFileFlags, "Load/Save Curve");
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

private:
    char m_fileName[MAX_PATH] = "";
};

}  // namespace
}  // namespace pixutil

extern "C" INT_PTR bmpxTestSliderEdit(void)
{
    CAfxResourceScope resources(pixutil::moduleInstance());
    pixutil::CBmpxCurveTestDlg dialog;
    return dialog.DoModal();
}

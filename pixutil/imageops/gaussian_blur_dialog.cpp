// The "Gaussian Blur" dialog: its parameters in the profile and the
// numeric fields, and the blur of the filter library.
#include "gaussian_blur_dialog.h"

#include <pixutil/frame.h>
#include <wem.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/profile.h>

#include <cstdio>

#include "library.h"
#include "resource.h"

namespace pixutil {
namespace {

// Keeps the blur's two parameters in step between the profile, the numeric fields and the external
// blur function. Construction loads the settings and binds the function; ParametersToControls then
// hands the fields pointers to the members. A changed field reaches OnCommand, which asks the base
// class for a new preview, and Compute passes the current members to the bound function.
constexpr int kStandardDeviationField = 1437;
constexpr int kRadiusField = 1439;
constexpr DWORD kTypingPause = 200;
constexpr double kStep = 0.1, kPage = 0.5;
constexpr LPCSTR kSection = "System";
constexpr LPCSTR kKey = "GaussianBlur";
constexpr int kReadBothProfiles = 3;
constexpr int kUserProfile = 1;

// The field is given the address of `value`, so the variable must outlive the control; here it is
// a member of the dialog object.
void bindField(HWND dialog, int id, double* value, double minimum, double maximum)
{
    HWND field = ::GetDlgItem(dialog, id);
    nedInit(field, value, minimum, maximum);
    nedSetPropDouble(field, NED_PROP_INCREMENT, kStep);
    nedSetPropDouble(field, NED_PROP_PAGE, kPage);
    nedUpdate(field);
}

}  // namespace

bool readGaussianBlurSetting(const char* text, DWORD* mode, double* radius, double* standardDeviation)
{
    // Parsing goes into locals, so text with fewer than three values leaves the caller's variables
    // untouched. "0, 1.500000, 2.000000" gives mode 0, radius 1.5 and deviation 2.
    unsigned readMode = 0;
    double readRadius = 0, readDeviation = 0;
    if (std::sscanf(text, "%u , %lf , %lf", &readMode, &readRadius, &readDeviation) != 3)
        return false;
    *mode = readMode;
    *radius = readRadius;
    *standardDeviation = readDeviation;
    return true;
}

CBmpxGaussianBlurDlg::CBmpxGaussianBlurDlg(CWnd* parent)
    : CBmpxPreviewRoiDlg(bmpxGetLangResId(IDD_PIX_GAUSSIAN_BLUR), parent)
{
    LoadParameters();
    // The module handle is kept because m_blur points into that library and is usable only while
    // it stays loaded.
    m_zylvtk = WEM_Register(moduleInstance(), "zylvtk.dll", 1, "zvtkGaussianBlur", &m_blur);
}

CBmpxGaussianBlurDlg::~CBmpxGaussianBlurDlg()
{
    if (m_zylvtk != nullptr)
        FreeLibrary(m_zylvtk);
    m_zylvtk = nullptr;
    m_blur = nullptr;
}

DWORD CBmpxGaussianBlurDlg::GetHelpContext() { return 0; }

void CBmpxGaussianBlurDlg::LoadParameters()
{
    // A missing entry and one that cannot be parsed both end in the defaults.
    char text[260] = "";
    if (appGetProfileString(kSection, kKey, "", text, sizeof text, kReadBothProfiles) == 0 ||
        !readGaussianBlurSetting(text, &m_mode, &m_radius, &m_standardDeviation))
        ResetParameters();
}

void CBmpxGaussianBlurDlg::SaveParameters()
{
    char text[260];
    // Radius comes before standard deviation, as readGaussianBlurSetting expects; swapping them
    // here alone would exchange the two values at the next load.
    std::snprintf(text, sizeof text, "%u, %lf, %lf", unsigned(m_mode), m_radius, m_standardDeviation);
    appWriteProfileString(kSection, kKey, text, kUserProfile);
}

void CBmpxGaussianBlurDlg::ResetParameters()
{
    m_mode = 0;
    m_standardDeviation = 2.0;
    m_radius = 1.5;
}

int CBmpxGaussianBlurDlg::Compute(WORD srcRef, int srcFrame, WORD dstRef, int dstFrame)
{
    // The blur takes the deviation before the radius, the reverse of the profile order. An unbound
    // function gives 0.
    return m_blur != nullptr ? m_blur(srcRef, dstRef, &m_standardDeviation, &m_radius, srcFrame, dstFrame) : 0;
}

void CBmpxGaussianBlurDlg::ParametersToControls()
{
    bindField(m_hWnd, kStandardDeviationField, &m_standardDeviation, 0.01, 20);
    bindField(m_hWnd, kRadiusField, &m_radius, 0.01, 200);
    CBmpxPreviewRoiDlg::ParametersToControls();
}

BOOL CBmpxGaussianBlurDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // Notifications from both fields end here with TRUE and do not reach the base class, whatever
    // their code.
    if (id == kStandardDeviationField || id == kRadiusField) {
        if (HIWORD(wParam) == NEDN_CHANGED)
            ComputeOrPreview(TRUE);
        else if (HIWORD(wParam) == NEDN_TYPED && ::GetFocus() == ::GetDlgItem(m_hWnd, id))
            Sleep(kTypingPause);  // the user types; the fields this dialog fills need no pause
        return TRUE;
    }
    return CBmpxPreviewRoiDlg::OnCommand(wParam, lParam);
}

}  // namespace pixutil

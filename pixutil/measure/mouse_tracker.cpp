// The mouse tracker as an object: construction, the bound image (its
// protection, existence and size), unit texts and names, mark colours,
// input sessions and the one settings word.
#include "mouse_tracker.h"

#include <kpx/buffers.h>
#include <kpx/mouse.h>
#include <pixutil/frame.h>
#include <win/user.h>
#include <zylbase/application.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylbase/operation_checks.h>
#include <zylmath/matrix4.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>
#include <zylutil/windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kSection[] = "GeometricMeasurements";
constexpr char kKey[] = "MouseTrackerFB";

// Message and string ids of the library's language blocks.
constexpr UINT kPixelText = 540;
constexpr UINT kImageResized = 616;
constexpr UINT kImageDeleted = 617;
constexpr UINT kProtectedImage = 645;

// Base library options: the mark colour cycles unless option 203 is 0, in
// which case option 200 gives the one colour.
constexpr int kOptionCycleColours = 203;
constexpr int kOptionMarkColour = 200;

// Tells the operator why the measurement stops (when warnings are on).
void warnStop(UINT messageId)
{
    if (!utlWarningsEnabled()) return;
    MessageBox(utlGetActiveFrameChild(), bmpxLoadString(messageId), appGetName(), MB_ICONSTOP);
}

}  // namespace

// ---- CMouseTracker ----------------------------------------------------------

CMouseTracker::CMouseTracker()
{
    matLoadIdentityMatrix4(m_matrix);
    matLoadIdentityMatrix4(m_inverse);
}

CMouseTracker::~CMouseTracker() = default;

int CMouseTracker::Reset()
{
    m_inputState = 0;
    return 1;
}

int CMouseTracker::ResetInputState()
{
    m_inputState = 0;
    return 1;
}

int CMouseTracker::PointModeIndex(int mode)
{
    switch (mode) {
    case BMPX_POINT_SINGLE: return 1;
    case BMPX_POINT_SEGMENT_MIDDLE: return 2;
    case BMPX_POINT_CIRCLE_CENTRE: return 3;
    case BMPX_POINT_INTERSECTION: return 4;
    case BMPX_POINT_RECTANGLE_CENTRE: return 5;
    case BMPX_POINT_ELLIPSE_CENTRE: return 6;
    default: return 0;
    }
}

// ---- CMouseTrackerFB --------------------------------------------------------

CMouseTrackerFB::CMouseTrackerFB()
{
    SetYAxisDown(FALSE);
    NextMarkColour();
    LoadSettings();
    // Every tracker starts in calibrated units, whatever was saved.
    SetCalibrated(TRUE);
}

CMouseTrackerFB::~CMouseTrackerFB()
{
    SaveSettings();
    ReleaseProtection();
}

void CMouseTrackerFB::ReleaseProtection()
{
    if (m_image != 0xFFFF && m_protectedByTracker && imgGetProtection(m_image)) imgSetProtection(m_image, FALSE);
    m_protectedByTracker = FALSE;
}

int CMouseTrackerFB::SetImage(WORD buffer, DWORD flags)
{
    // Binding again the image the tracker protected itself asks nothing and
    // keeps the duty to give the protection back; another image gets back
    // the protection the tracker took from the one bound before.
    const bool rebinding = buffer == m_image && m_protectedByTracker;
    if (!rebinding) ReleaseProtection();
    m_image = buffer;
    if (flags != DWORD(-1)) m_flags = flags;
    m_scaleX = imgGetScaleX(buffer);
    m_scaleY = imgGetScaleY(buffer);
    m_width = imgGetWidth(buffer);
    m_height = imgGetHeight(buffer);
    if (rebinding) return 1;
    if (imgGetProtection(buffer)) {
        m_protectedByTracker = FALSE;
        return bmpxErrorMessage(kProtectedImage, BMPX_NO_LINE, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
    }
    imgSetProtection(buffer, TRUE);
    m_protectedByTracker = TRUE;
    return 1;
}

int CMouseTrackerFB::CheckImage(BOOL warn)
{
    if (bmpGetType(m_image) == 0) {
        if (warn) warnStop(kImageDeleted);
        return 0;
    }
    if (imgGetWidth(m_image) != m_width || imgGetHeight(m_image) != m_height || imgGetScaleX(m_image) != m_scaleX
        || imgGetScaleY(m_image) != m_scaleY) {
        if (warn) warnStop(kImageResized);
        return 0;
    }
    return 1;
}

int CMouseTrackerFB::Reset()
{
    ClearLayers(BMPX_LAYER_SCRATCH | BMPX_LAYER_INPUT);
    return CMouseTracker::Reset();
}

LPCSTR CMouseTrackerFB::GetUnitText(int axis)
{
    // The uncalibrated unit's text lives here until the next call.
    static char pixelText[20];
    if (m_image == 0xFFFF) return "";
    if (IsCalibrated()) return axis == 0 || axis == 1 ? imgGetUnitXString(m_image) : imgGetUnitZString(m_image);
    std::snprintf(pixelText, sizeof pixelText, "%s", bmpxLoadString(kPixelText));
    return pixelText;
}

LPCSTR CMouseTrackerFB::GetImageName()
{
    if (m_image == 0xFFFF) return "";
    const LPCSTR name = imgGetName(m_image);
    return name != nullptr ? name : "";
}

DWORD CMouseTrackerFB::GetMarkColour() { return m_markColour; }

int CMouseTrackerFB::NextMarkColour()
{
    if (WORD(optObjectGetSet(kOptionCycleColours, FALSE, 0)) == 0) {
        m_markColour = 0x80000000 | WORD(optObjectGetSet(kOptionMarkColour, FALSE, 0));
        return 0;
    }
    if (m_markColour < BMPX_MARK_COLOUR_FIRST || m_markColour > BMPX_MARK_COLOUR_LAST) return 0;
    m_markColour = m_markColour == BMPX_MARK_COLOUR_LAST ? BMPX_MARK_COLOUR_FIRST : m_markColour + 1;
    return 1;
}

int CMouseTrackerFB::BeginPointInput() { return 1; }
int CMouseTrackerFB::EndPointInput() { return 1; }

int CMouseTrackerFB::BeginInput()
{
    if (opGetDisplay() != m_image) opSetDisplay(m_image);
    mouSetContext(KPX_MOUSE_TAKEN);
    return 1;
}

int CMouseTrackerFB::EndInput()
{
    mouSetContext(KPX_MOUSE_GIVEN_BACK);
    return 1;
}

int CMouseTrackerFB::BeginCoordInput() { return BeginInput(); }
int CMouseTrackerFB::EndCoordInput() { return EndInput(); }

void CMouseTrackerFB::LoadSettings()
{
    char text[260] = "";
    appGetProfileString(kSection, kKey, "", text, sizeof text, 3, nullptr);
    unsigned long flags = 0;
    char rest = 0;
    // A value that is not one whole number leaves the flags as they are.
    if (std::sscanf(text, "%lu %c", &flags, &rest) == 1 && flags <= 0xFFFFFFFFul) m_flags = DWORD(flags);
}

void CMouseTrackerFB::SaveSettings() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(m_flags));
    appWriteProfileString(kSection, kKey, text, 1, nullptr);
}

// The magic wand's options: its owner's controls, the mode tool bar and the
// profile value.
#include <pixutil/frame.h>
#include <pixutil/magic_wand.h>

#include <kpx/buffers.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/profile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "library.h"
#include "resource.h"

namespace {

// Keeps the wand's mode, tolerance, smoothing and switches in step between a dialog's controls,
// the object's members and one profile string. The Do methods share an action code: 1 sets a
// control up, 2 takes the user's change and 3 shows the current state, though not every method
// handles every code. InitMagicWand stores the image and controls first and then runs actions 1
// and 3 for each option. The mode, holes and outlines live together in m_flags, and a mode change
// runs on through the tolerance range, the work image and detection.
constexpr LPCSTR kSection = "System";
constexpr LPCSTR kKey = "MagicWand";
constexpr int kReadBothProfiles = 3;
constexpr int kUserProfile = 1;
constexpr UINT kDefaultFlags = BMPX_WAND_RGB | BMPX_WAND_KEEP_HOLES | BMPX_WAND_OUTLINES;
constexpr UINT kDefaultTolerance = 50;
constexpr UINT kMaxSmoothing = 15;
constexpr UINT kMaxTolerance = 65535;
constexpr int kGreyType = 256;

constexpr UINT kModeBitmap = IDB_PIX_WAND_MODES;
constexpr tagMODE_TOOLBAR kModeEntries[] = {
    {IDS_PIX_WAND_RGB, BMPX_WAND_RGB, 0, BMPX_WAND_CMD_RGB},
    {IDS_PIX_WAND_HSI, BMPX_WAND_HSI, 1, BMPX_WAND_CMD_HSI},
    {IDS_PIX_WAND_HUE, BMPX_WAND_HUE, 2, BMPX_WAND_CMD_HUE},
    {IDS_PIX_WAND_INTENSITY, BMPX_WAND_INTENSITY, 3, BMPX_WAND_CMD_INTENSITY},
};

bool isMode(UINT mode)
{
    return std::any_of(
        std::begin(kModeEntries), std::end(kModeEntries), [mode](const tagMODE_TOOLBAR& e) { return e.nMode == mode; });
}

int pixelSize(WORD image)
{
    return bmpGetDimension(image, nullptr, nullptr);
}

bool boxChecked(HWND box)
{
    return ::SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void checkBox(HWND box, bool on)
{
    ::SendMessage(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

// The three outputs are written only after all three numbers have been read, so a null, short or
// malformed text returns false and leaves them untouched. A text ending in ",70000,20" gives
// tolerance 65535 and smoothing 15.
bool bmpxReadMagicWandSetting(const char* text, UINT* flags, UINT* tolerance, UINT* smoothing)
{
    unsigned readFlags = 0, readTolerance = 0, readSmoothing = 0;
    if (text == nullptr || std::sscanf(text, "%u,%u,%u", &readFlags, &readTolerance, &readSmoothing) != 3)
        return false;
    if (!isMode(readFlags & BMPX_WAND_MODES))
        readFlags = (readFlags & ~BMPX_WAND_MODES) | BMPX_WAND_RGB;
    *flags = readFlags;
    *tolerance = std::min<UINT>(readTolerance, kMaxTolerance);
    *smoothing = std::min<UINT>(readSmoothing, kMaxSmoothing);
    return true;
}

CBmpxMagicWand::CBmpxMagicWand()
    : m_image(0xFFFF), m_workImage(0xFFFF), m_binaryImage(0xFFFF), m_maskImage(0xFFFF), m_seedX(BMPX_WAND_NO_POINT),
      m_seedY(BMPX_WAND_NO_POINT), m_tolerance(kDefaultTolerance), m_smoothing(0), m_flags(BMPX_WAND_RGB),
      m_maskInverted(0), m_initialised(0), m_toleranceField(nullptr), m_smoothingField(nullptr), m_anchorId(UINT(-1)),
      m_modeToolBar(nullptr), m_holesBox(nullptr), m_outlinesBox(nullptr), m_dialog(nullptr), m_rebuildOnModeChange(1),
      m_holesBoxInverted(0)
{
}

CBmpxMagicWand::~CBmpxMagicWand()
{
    Exit();
}

BOOL CBmpxMagicWand::InitMagicWand(WORD image, CDialog* dialog, CBmpxToolBarCtrl* toolBar, UINT anchorId,
    UINT smoothingId, UINT toleranceId, UINT holesId, UINT outlinesId)
{
    // Everything is checked before the first member is set, so a refused call leaves the object as
    // it was; a missing outlines box is no reason to refuse.
    if (image == 0xFFFF || bmpGetType(image) == 0 || dialog == nullptr || toolBar == nullptr)
        return FALSE;
    HWND owner = dialog->GetSafeHwnd();
    HWND smoothing = ::GetDlgItem(owner, int(smoothingId));
    HWND tolerance = ::GetDlgItem(owner, int(toleranceId));
    HWND holes = ::GetDlgItem(owner, int(holesId));
    if (smoothing == nullptr || tolerance == nullptr || holes == nullptr)
        return FALSE;
    m_image = image;
    m_modeToolBar = toolBar;
    m_anchorId = anchorId;
    m_dialog = dialog;
    m_smoothingField = smoothing;
    m_toleranceField = tolerance;
    m_holesBox = holes;
    m_outlinesBox = ::GetDlgItem(owner, int(outlinesId));
    // The order counts: the members above must be set, as the Do methods read them, and DoMode's
    // action 3 comes after its action 1 because it needs the tool bar and a mode that suits the
    // image.
    DoAverage(1);
    DoAverage(3);
    DoTolerance(1);
    DoTolerance(3);
    DoHoles(1);
    DoHoles(3);
    DoMode(1, -1, nullptr);
    DoMode(3, -1, nullptr);
    DoOutlines(1);
    DoOutlines(3);
    m_initialised = 1;
    return TRUE;
}

// Only action 1 does anything: the field is bound to m_smoothing itself, so no action is needed to
// read it back or show it.
BOOL CBmpxMagicWand::DoAverage(int action)
{
    if (action == 1) {
        // The field edits the unsigned value as the int it aliases.
        nedInit(m_smoothingField, reinterpret_cast<int*>(&m_smoothing), 0, int(kMaxSmoothing));
        nedSetPropDouble(m_smoothingField, NED_PROP_INCREMENT, 1.0);
        nedSetPropDouble(m_smoothingField, NED_PROP_PAGE, 5.0);
        nedUpdate(m_smoothingField);
    }
    return TRUE;
}

BOOL CBmpxMagicWand::DoTolerance(int action)
{
    if (action == 1) {
        // The limit follows the pixel size and mode: 65535 for two bytes, 1000 for colour in an
        // HSI mode, where the tolerance counts in thousandths, and 255 otherwise. Going from HSI
        // to RGB cuts 800 to 255, and going back does not restore it.
        UINT maximum = 255;
        double step = 1.0;
        switch (pixelSize(m_image)) {
        case 2:
            maximum = 65535;
            step = 15.0;
            break;
        case 3:
            maximum = GetEnableHSI() ? 1000 : 255;
            break;
        default:
            break;
        }
        // A tolerance beyond the new range (a mode change) is shown at its
        // limit rather than refused by the field.
        m_tolerance = std::min(m_tolerance, maximum);
        nedInit(m_toleranceField, reinterpret_cast<int*>(&m_tolerance), 0, int(maximum));
        nedSetPropDouble(m_toleranceField, NED_PROP_INCREMENT, step);
        nedSetPropDouble(m_toleranceField, NED_PROP_PAGE, step);
        nedUpdate(m_toleranceField);
    }
    return TRUE;
}

// Inversion swaps the box's meaning both ways: with it on, kept holes show as an unchecked box,
// and checking the box clears the flag.
BOOL CBmpxMagicWand::DoHoles(int action)
{
    if (m_holesBox == nullptr)
        return FALSE;
    const bool inverted = m_holesBoxInverted != 0;
    if (action == 2)
        SetEnableHoles(boxChecked(m_holesBox) != inverted);
    else if (action == 3)
        checkBox(m_holesBox, (GetEnableHoles() != FALSE) != inverted);
    return TRUE;
}

BOOL CBmpxMagicWand::DoOutlines(int action)
{
    if (m_outlinesBox == nullptr)
        return FALSE;
    if (action == 2)
        SetEnableOutlines(boxChecked(m_outlinesBox));
    else if (action == 3)
        checkBox(m_outlinesBox, GetEnableOutlines() != FALSE);
    return TRUE;
}

// Action 1 makes the tool bar, 2 stores the mode of a command, 3 shows the mode and detects anew,
// and 4 fetches a command's text.
BOOL CBmpxMagicWand::DoMode(int action, int command, LPSTR text)
{
    switch (action) {
    case 1: {
        if (m_modeToolBar == nullptr || m_dialog == nullptr)
            return FALSE;
        if (!::IsWindow(m_modeToolBar->GetSafeHwnd())) {
            m_modeToolBar->InitToolBar(kModeEntries, UINT(std::size(kModeEntries)), m_dialog, BMPX_WAND_TOOLBAR_ID,
                m_anchorId, kModeBitmap, 4, CSize(20, 20), CSize(24, 23), 1, pixutil::moduleInstance());
            // Above its anchor, which would otherwise paint across it.
            ::SetWindowPos(m_modeToolBar->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        const bool colour = pixelSize(m_image) == 3;
        m_modeToolBar->EnableWindow(colour);
        // The other modes need three channels; without them the flags move to intensity whatever
        // the settings said.
        if (!colour)
            m_flags = (m_flags & ~BMPX_WAND_MODES) | BMPX_WAND_INTENSITY;
        return TRUE;
    }
    case 2: {
        const tagMODE_TOOLBAR* entry = bmpxToolOfCommand(kModeEntries, UINT(command));
        if (entry == nullptr)
            return FALSE;
        // Only the flags change here; the tool bar, tolerance range and images follow when action
        // 3 is run.
        m_flags = (m_flags & ~BMPX_WAND_MODES) | entry->nMode;
        return TRUE;
    }
    case 3: {
        if (m_modeToolBar != nullptr && ::IsWindow(m_modeToolBar->GetSafeHwnd()))
            for (const tagMODE_TOOLBAR& e : kModeEntries)
                m_modeToolBar->CheckButton(e.nCommand, (m_flags & BMPX_WAND_MODES) == e.nMode);
        // The tolerance range depends on the mode, so it is set again before detection uses the
        // value.
        DoTolerance(1);
        DoHoles(3);
        // The work image is RGB or HSI according to the mode, so a switch between the two needs a
        // new one, made before Detect reads it.
        if (m_rebuildOnModeChange)
            InitFB(m_image);
        Detect();
        if (bmpGetType(m_image) == kGreyType && m_modeToolBar != nullptr && ::IsWindow(m_modeToolBar->GetSafeHwnd()))
            for (UINT c : {BMPX_WAND_CMD_RGB, BMPX_WAND_CMD_HSI, BMPX_WAND_CMD_HUE})
                m_modeToolBar->EnableButton(c, FALSE);
        return TRUE;
    }
    case 4: {
        const tagMODE_TOOLBAR* entry = bmpxToolOfCommand(kModeEntries, UINT(command));
        if (entry == nullptr || text == nullptr)
            return FALSE;
        std::strcpy(text, bmpxLoadString(entry->nTextID));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CBmpxMagicWand::GetEnableHoles() const
{
    return (m_flags & BMPX_WAND_KEEP_HOLES) != 0;
}

void CBmpxMagicWand::SetEnableHoles(BOOL on)
{
    m_flags = on ? m_flags | BMPX_WAND_KEEP_HOLES : m_flags & ~BMPX_WAND_KEEP_HOLES;
}

BOOL CBmpxMagicWand::GetEnableOutlines() const
{
    return (m_flags & BMPX_WAND_OUTLINES) != 0;
}

void CBmpxMagicWand::SetEnableOutlines(BOOL on)
{
    m_flags = on ? m_flags | BMPX_WAND_OUTLINES : m_flags & ~BMPX_WAND_OUTLINES;
}

BOOL CBmpxMagicWand::GetEnableHSI() const
{
    const UINT mode = m_flags & BMPX_WAND_MODES;
    return pixelSize(m_image) == 3 && (mode == BMPX_WAND_HSI || mode == BMPX_WAND_HUE || mode == BMPX_WAND_INTENSITY);
}

BOOL CBmpxMagicWand::LoadSettings()
{
    char text[260] = "";
    // On failure all three members get the defaults, which include holes and outlines, unlike the
    // constructor's flags.
    if (appGetProfileString(kSection, kKey, "", text, sizeof text, kReadBothProfiles) != 0 &&
        bmpxReadMagicWandSetting(text, &m_flags, &m_tolerance, &m_smoothing))
        return TRUE;
    m_flags = kDefaultFlags;
    m_tolerance = kDefaultTolerance;
    m_smoothing = 0;
    return FALSE;
}

BOOL CBmpxMagicWand::SaveSettings()
{
    char text[64];
    // The order must match bmpxReadMagicWandSetting. Three unsigned values of at most ten digits,
    // two commas and the terminator take 33 characters, which fits.
    std::snprintf(text, sizeof text, "%u,%u,%u", m_flags, m_tolerance, m_smoothing);
    return appWriteProfileString(kSection, kKey, text, kUserProfile);
}

// The "Add Particles" dialog: its tool bar, the drawing tools with their
// Shift variants, the undo list and the display of the particles so far.
#include "add_particles_dialog.h"

#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <zylbase/image_buffers.h>
#include <zylbase/interactive_roi.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/help.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "dialog_support.h"
#include "library.h"
#include "resource.h"

namespace pixutil {
namespace add_particles_dialog_local {

// Lets the user draw particles or pick them with a magic wand, adding each to a detection at once
// and recording its key for undo. A tool bar command starts a loop that takes one figure after
// another from the mouse tool until the user ends it, redrawing in between. The key list is the
// shared state: it drives the undo button, single undo and the rollback on Cancel. The tool table
// links button, image, tips and figures, so the tool bar, the commands and the tips all read from
// it. The wand's controls are handled apart, ahead of the other commands.
constexpr UINT kToolBarId = 4000;
constexpr UINT kToolBarPlaceholder = 1154;
constexpr UINT kFittingPolygon = 4003;
constexpr UINT kRotatedEllipse = 4007;
constexpr UINT kMagicWand = 4009;
constexpr UINT kUndo = 4011;
constexpr UINT kToolImages = 11;  // the images of the tool strip, one unused
constexpr int kHelp = 9;
constexpr UINT kWandAnchor = 1149;
constexpr UINT kSmoothingField = 1168;
constexpr UINT kToleranceField = 1167;
constexpr UINT kHolesBox = 1138;
constexpr UINT kOutlinesBox = 1157;
constexpr DWORD kTypingPause = 100;
constexpr WORD kNoMask = 0xFFFF;
constexpr int kPlanesWhileDrawing = 0x8404;
constexpr int kAllPlanes = -1;
constexpr int kToolPlane = 15;
constexpr int kDrawnPlane = 2;
constexpr int kErase = 0x8000;
constexpr DWORD kDrawnColour = 0x8000000A;
constexpr DWORD kShapeAddMode = 0x11;
constexpr DWORD kAppendAddMode = 0x15;
constexpr DWORD kScaledFigure = 0x20;

// A drawing tool: its figure for the mouse tool, plain and with Shift.
struct Figure {
    DWORD kind;
    int variant;
    double tension;
    int closure;
};
// One button of the tool bar. The command finds the entry again when a click or a tip request
// arrives.
struct DrawingTool {
    UINT command;
    UINT image;
    UINT tip;
    UINT shiftTip;
    Figure plain;
    Figure shifted;
};
// The fields go to mouGetShape as they stand, so the values must suit that call.
constexpr Figure kPolygon{0x4000000, 2, 0.0, 3};
constexpr Figure kInterpolating{0x8000000, 2, 15.0, 0};
constexpr Figure kFitting{0x10000000, 2, 15.0, 3};
// Tools without a Shift variant repeat the same figure and tip. The wand and undo have empty
// figures, because neither is drawn through mouGetShape.
constexpr DrawingTool kTools[] = {
    {4001, 0, IDS_PIX_TOOL_POLYGON, IDS_PIX_TOOL_POLYGON, kPolygon, kPolygon},
    {4002, 1, IDS_PIX_TOOL_INTERPOLATING_POLYGON, IDS_PIX_TOOL_FITTING_POLYGON, kInterpolating, kFitting},
    {kFittingPolygon, 2, IDS_PIX_TOOL_FITTING_POLYGON, IDS_PIX_TOOL_INTERPOLATING_POLYGON, kFitting,
     kInterpolating},
    {4004, 3, IDS_PIX_TOOL_FREEHAND_POLYGON, IDS_PIX_TOOL_FREEHAND_INVERSE, {0x4000000, 0, 0.0, 3},
     {0x4000000, 1, 0.0, 3}},
    {4005, 4, IDS_PIX_TOOL_ELLIPSE, IDS_PIX_TOOL_CIRCLE, {0x2000000, 0, 0.0, 3}, {0x1000000, 0, 0.0, 3}},
    {4006, 5, IDS_PIX_TOOL_RECTANGLE, IDS_PIX_TOOL_RECTANGLE, {0x400000, 0, 0.0, 3}, {0x400000, 0, 0.0, 3}},
    {kRotatedEllipse, 6, IDS_PIX_TOOL_ROTATED_ELLIPSE, IDS_PIX_TOOL_ROTATED_ELLIPSE, {0x80000, 0, 0.0, 3},
     {0x80000, 0, 0.0, 3}},
    {4008, 7, IDS_PIX_TOOL_ROTATED_RECTANGLE, IDS_PIX_TOOL_ROTATED_SQUARE, {0x800000, 0, 0.0, 3},
     {0x100000, 0, 0.0, 3}},
    {kMagicWand, 8, IDS_PIX_TOOL_MAGIC_WAND, IDS_PIX_TOOL_MAGIC_WAND, {}, {}},
    {kUndo, 10, IDS_PIX_TOOL_UNDO, IDS_PIX_TOOL_UNDO, {}, {}},
};

// Returns null for a command that is not in the table, which callers use to recognise tool
// commands.
const DrawingTool* toolOf(UINT command)
{
    const auto found = std::find_if(std::begin(kTools), std::end(kTools),
                                    [command](const DrawingTool& tool) { return tool.command == command; });
    return found == std::end(kTools) ? nullptr : found;
}

// The high bit tells whether the key is down at this moment; the other bits are masked off.
bool shiftHeld() { return (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace add_particles_dialog_local


BEGIN_MESSAGE_MAP(CBmpxAddParticlesDlg, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBmpxAddParticlesDlg::CBmpxAddParticlesDlg(DWORD mode, LPCSTR title, DWORD helpContext, WORD image, WORD detection)
    : CDialog(bmpxGetLangResId(IDD_PIX_ADD_PARTICLES)),
      m_mode(mode),
      m_title(title),
      m_helpContext(helpContext),
      m_image(image),
      m_detection(detection)
{
}

BOOL CBmpxAddParticlesDlg::OnInitDialog()
{
    using namespace add_particles_dialog_local;
    CDialog::OnInitDialog();
    ovlShowPlane(kPlanesWhileDrawing);
    WEM_GetStorage(&m_undo, 255, 1, 0xFFFF0000);
    if (m_title != nullptr)
        SetWindowText(m_title);
    // Sized for the whole table; count says how many entries are really filled.
    tagMODE_TOOLBAR entries[std::size(kTools)];
    UINT count = 0;
    for (const DrawingTool& tool : kTools) {
        // Append mode drops two buttons, but the fitting polygon can still be reached there by
        // holding Shift with the interpolating one.
        if (m_mode == kAppend && (tool.command == kFittingPolygon || tool.command == kRotatedEllipse))
            continue;
        entries[count++] = tagMODE_TOOLBAR{tool.tip, tool.command, tool.image, tool.command};
    }
    // The last division rounds half the buttons up: 10 buttons give 5, and the 8 of append mode
    // give 4.
    m_tools.InitToolBar(entries, count, this, kToolBarId, kToolBarPlaceholder, IDB_PIX_PARTICLE_TOOLS, kToolImages,
                        CSize(20, 20), CSize(24, 23), (count + 1) / 2, moduleInstance());
    m_tools.CenterToolBar();
    // The mask matters just for shapes, and then only if it is enabled; otherwise the wand gets
    // kNoMask and no inversion.
    const bool masked = m_mode == kShape && opGetMaskEnable();
    m_wand.m_maskImage = masked ? opGetMask() : kNoMask;
    m_wand.m_maskInverted = masked && opGetMaskInvert() ? 1 : 0;
    m_wand.LoadSettings();
    m_wand.ResetPoint();
    // "Fill holes" shows the opposite of the wand's keep-holes setting.
    m_wand.m_holesBoxInverted = 1;
    m_wand.InitMagicWand(m_image, this, &m_wandTools, kWandAnchor, kSmoothingField, kToleranceField, kHolesBox,
                         kOutlinesBox);
    // The tool bars take the places of their placeholders.
    ::ShowWindow(::GetDlgItem(m_hWnd, int(kToolBarPlaceholder)), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, int(kWandAnchor)), SW_HIDE);
    // Comes after the tool bar has been built, because it also sets the state of the undo button.
    refreshDisplay();
    return TRUE;
}

// The storage is untyped bytes holding keys back to back, oldest first, so it can be read as an
// array.
const PARTICLEKEY* CBmpxAddParticlesDlg::UndoKeys() const
{
    return reinterpret_cast<const PARTICLEKEY*>(m_undo.data);
}

// Derived from the bytes in use, so shrinking m_undo.used is enough to drop keys.
DWORD CBmpxAddParticlesDlg::UndoCount() const { return m_undo.used / sizeof(PARTICLEKEY); }

void CBmpxAddParticlesDlg::refreshDisplay()
{
    using namespace add_particles_dialog_local;
    roiDraw(m_image);
    // Fetching the plane with the erase flag and releasing it at once clears it without drawing
    // anything.
    ovrReleaseDC(ovrGetDC(m_image, kToolPlane, kErase));
    ovrDrawDetection(m_image, kDrawnPlane, m_detection, kDrawnColour);
    bmpUpdateView(m_image);
    // Undo is enabled exactly while there are recorded keys, so changes to the list should be
    // followed by a refresh.
    m_tools.SendMessage(TB_ENABLEBUTTON, kUndo, MAKELONG(UndoCount() > 0, 0));
}

// Appends one key to the storage. Undo and Cancel can take back just those particles whose keys
// were recorded here.
void CBmpxAddParticlesDlg::rememberKey(const PARTICLEKEY& key)
{
    DWORD error = WEM_OK;
    void* entry = WEM_GetSpace(&m_undo, sizeof key, 1, &error);
    if (entry == nullptr) {
        OutOfMemoryError();
        return;
    }
    std::memcpy(entry, &key, sizeof key);
}

// Takes either a drawn figure or a picked key; picked is used when figure is null, so one of the
// two must be given. The caller keeps ownership of the figure.
void CBmpxAddParticlesDlg::addParticle(HGLOBAL figure, const PARTICLEKEY* picked)
{
    using namespace add_particles_dialog_local;
    const DWORD addMode = m_mode == kShape ? kShapeAddMode : kAppendAddMode;
    // The engine fills this in with the key of the new particle, which is the one undo needs, not
    // the picked key.
    PARTICLEKEY key{};
    BOOL added = FALSE;
    {
        // The guard lasts for this block, so the second attempt further down runs without it.
        CBmpxSilentMessageBox quiet;
        added = figure != nullptr ? orvAddParticleEx(m_detection, figure, &key, addMode)
                                  : orvAddParticleByKey(m_detection, picked, &key, addMode);
    }
    if (added) {
        rememberKey(key);
    } else if (m_image == m_detection) {
        // Refused (it overlaps one there): added once more as the engine's
        // own tool adds it, without undo.
        const LONG previous = mouSetContext(KPX_MOUSE_TOOL);
        if (figure != nullptr)
            orvAddParticle(m_detection, figure, &key);
        else
            orvAddParticleByKey(m_detection, picked, &key, 0);
        // The mouse context is restored on both paths, since runTool is still in its own context.
        mouSetContext(previous);
    } else {
        ::MessageBeep(0);
    }
}

// Clears the previous point before waiting, so that an old position is not used again. An ended
// value of 0, the middle button or finding no particle gives false, which ends the tool.
bool CBmpxAddParticlesDlg::pickWithWand(PARTICLEKEY* key)
{
    m_wand.ResetPoint();
    const int ended = m_wand.SelectPosition();
    return ended != 0 && ended != KPX_MOUSE_MIDDLE && m_wand.FindParticle(key);
}

void CBmpxAddParticlesDlg::runTool(UINT command)
{
    using namespace add_particles_dialog_local;
    // Not checked for null here: OnCommand calls this only after toolOf has found the command.
    const DrawingTool* tool = toolOf(command);
    const LONG previous = mouSetContext(KPX_MOUSE_TAKEN);
    // Shift is read once, when the tool starts, and the choice holds for each figure of this run.
    const Figure figure = shiftHeld() ? tool->shifted : tool->plain;
    for (;;) {
        // Redrawn at the start of each round, so the particle just added is visible before the
        // next one is drawn.
        refreshDisplay();
        if (command == kMagicWand) {
            PARTICLEKEY picked{};
            if (!pickWithWand(&picked))
                break;
            addParticle(nullptr, &picked);
            continue;
        }
        HGLOBAL drawn =
            mouGetShape(figure.kind, 1, 0, figure.variant, figure.tension, figure.closure, kScaledFigure);
        // A null figure means that drawing has ended, and it is the way out for tools other than
        // the wand.
        if (drawn == nullptr)
            break;
        addParticle(drawn, nullptr);
        // The figure's memory belongs to this loop and is freed whether or not the particle was
        // accepted.
        GlobalFree(drawn);
    }
    mouSetContext(previous);
    refreshDisplay();
}

void CBmpxAddParticlesDlg::undoLast()
{
    const DWORD count = UndoCount();
    if (count == 0)
        return;
    // The newest key is the last one: with 3 recorded, index 2 is deleted and the list shrinks to
    // 2.
    orvDeleteParticle(&UndoKeys()[count - 1], 0, m_detection);
    m_undo.used -= sizeof(PARTICLEKEY);
    refreshDisplay();
}

// Returns true if the command belonged to the wand's controls, and OnCommand then stops there.
bool CBmpxAddParticlesDlg::wandCommand(UINT id, UINT code)
{
    using namespace add_particles_dialog_local;
    if (m_wandTools.IsToolButton(id)) {
        m_wand.DoMode(2, int(id), nullptr);
        m_wand.DoMode(3, -1, nullptr);
    } else if (id == kOutlinesBox && code == BN_CLICKED) {
        m_wand.DoOutlines(2);
    } else if (id == kHolesBox && code == BN_CLICKED) {
        m_wand.DoHoles(2);
        // The changed holes setting affects the result, so detection runs again after it.
        m_wand.Detect();
    } else if (id == kSmoothingField && code == NEDN_CHANGED) {
        m_wand.InitFB(m_image);
    } else if ((id == kSmoothingField || id == kToleranceField) && code == NEDN_TYPED) {
        // Having the focus is what separates typing from a change made by other means, which needs
        // no pause.
        if (::GetFocus() == ::GetDlgItem(m_hWnd, int(id)))
            Sleep(kTypingPause);  // the user types; wait for the next key
    } else {
        return false;
    }
    return true;
}

BOOL CBmpxAddParticlesDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using namespace add_particles_dialog_local;
    const UINT id = LOWORD(wParam);
    if (wandCommand(id, HIWORD(wParam)))
        return TRUE;
    // Has to come before the tool test: undo is in the tool table as well and would otherwise run
    // as a drawing tool with an empty figure.
    if (id == kUndo) {
        undoLast();
        return TRUE;
    }
    // Being in the table is not enough, because append mode leaves two of the tools off the bar.
    if (toolOf(id) != nullptr && m_tools.IsToolButton(id)) {
        runTool(id);
        return TRUE;
    }
    if (id == UINT(kHelp) || id == UINT(kFrameworkHelpCommand)) {
        utlShowHelp(kHelpShowTopic, m_helpContext, nullptr, 0);
        return TRUE;
    }
    // Whatever is left goes to the base class, including the OK and Cancel buttons.
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CBmpxAddParticlesDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    using namespace add_particles_dialog_local;
    // Notifications share just the header, so the other fields may be read only after the code has
    // been checked.
    auto* tip = reinterpret_cast<NMTBGETINFOTIP*>(lParam);
    if (tip->hdr.code == UINT(TBN_GETINFOTIP) && tip->hdr.idFrom == kToolBarId) {
        // The tip follows the Shift key as it is now. Text is cut to the receiver's buffer, and a
        // negative size is raised to 0, for which snprintf writes nothing.
        if (const DrawingTool* tool = toolOf(UINT(tip->iItem)))
            std::snprintf(tip->pszText, size_t(std::max(tip->cchTextMax, 0)), "%s",
                          bmpxLoadString(shiftHeld() ? tool->shiftTip : tool->tip));
        return TRUE;
    }
    if (tip->hdr.code == UINT(TBN_GETINFOTIP) && tip->hdr.idFrom == BMPX_WAND_TOOLBAR_ID) {
        // Starts empty, so the tip is blank if the wand supplies no text.
        char text[128] = "";
        m_wand.DoMode(4, tip->iItem, text);
        std::snprintf(tip->pszText, size_t(std::max(tip->cchTextMax, 0)), "%s", text);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// The wand's settings are saved here and not on Cancel. The particles are already in the
// detection, so nothing has to be copied.
void CBmpxAddParticlesDlg::OnOK()
{
    m_wand.SaveSettings();
    EndDialog(IDOK);
}

void CBmpxAddParticlesDlg::OnCancel()
{
    // Deletes from newest to oldest, the reverse of the order of adding. Particles added without
    // undo have no key here and stay.
    for (DWORD i = UndoCount(); i > 0; --i)
        orvDeleteParticle(&UndoKeys()[i - 1], 0, m_detection);
    m_undo.used = 0;
    EndDialog(IDCANCEL);
}

// Runs however the dialog was closed. The wand ends first and the base class comes last, while the
// window still exists.
void CBmpxAddParticlesDlg::OnDestroy()
{
    using namespace add_particles_dialog_local;
    m_wand.Exit();
    WEM_FreeStorage(&m_undo);
    // Shows the planes again that OnInitDialog restricted for drawing.
    ovlShowPlane(kAllPlanes);
    // Clears the particle drawings of the detection; the callers draw the particles anew once the
    // dialog has returned.
    ovrReleaseDC(ovrGetDC(m_detection, KPX_PARTICLE_PLANE, kErase));
    ovrReleaseDC(ovrGetDC(m_detection, kDrawnPlane, kErase));
    CDialog::OnDestroy();
}

}  // namespace pixutil

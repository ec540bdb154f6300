// The "Projection" page: its set-up, settings, kind tool bar, direction,
// slice fields, slider and commands.
#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/stacks.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/profile.h>

#include <cstdio>
#include <iterator>

#include "dialog_support.h"
#include "library.h"
#include "visualize3d_ids.h"
#include "visualize3d_page.h"

using namespace pixutil::vis3d;

namespace {

// Sets up and runs a page that shows projections or single slices of an image stack. The handlers
// turn clicks, typed numbers and slider moves into the shared state (m_kinds, m_options, m_first,
// m_last, m_current), bring the other controls into step and, where the picture must change, call
// ComputeProjections. DoToolBarVisualize, DoAxis and DoSlider take an action number, which keeps
// the set-up, reading and showing of one control together. Showing a direction resets the slice
// range, and with it the number fields and the slider. Settings are read in the constructor and
// written back in the destructor.
constexpr DWORD kKindBits = 0x1F;
constexpr DWORD kDirectionBits = BMPX_VIS3D_AXIS_X | BMPX_VIS3D_AXIS_Y | BMPX_VIS3D_AXIS_Z;
// The order must match the entries OnInitDialog adds to the direction box: its selection index is
// used as the index here, so 1 means Y.
constexpr DWORD kDirections[] = {BMPX_VIS3D_AXIS_X, BMPX_VIS3D_AXIS_Y, BMPX_VIS3D_AXIS_Z};
constexpr char kSettingsSection[] = "System";
constexpr char kSettingsKey[] = "Visualize3D";

// Tool tip, kind bit, image, command.
constexpr tagMODE_TOOLBAR kKindTools[] = {
    {657, BMPX_VIS3D_SUM, 1, 6002},
    {658, BMPX_VIS3D_MAXIMUM, 3, 6003},
    {659, BMPX_VIS3D_MINIMUM, 2, 6004},
    {660, BMPX_VIS3D_SLICE, 0, 6001},
};

// Entries with command 0 are no buttons, and EnableToolBarButtons skips them. A new command here
// also needs its case in OnCommand.
const tagBUTTONBARBUTTON kSliceButtons[] = {
    {kPlayerImages, 0, kReverse, 0},
    {kPlayerImages, 1, kPlay, 0},
    {0, 0, 0, 0},
    {kPlayerImages, 2, kFirstFrame, 0},
    {kPlayerImages, 3, kPreviousFrame, 0},
    {kPlayerImages, 4, kNextFrame, 0},
    {kPlayerImages, 5, kLastFrame, 0},
    {0, 0, 0, 0},
    {kPlayerImages, 6, kOptions, 0},
};

}  // namespace

BEGIN_MESSAGE_MAP(CBmpxPgVis3D, CZylPropertyPage)
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CBmpxPgVis3D::CBmpxPgVis3D() {
    m_nHelpContext = kHelpContext;
    ConstructIndirect(pixutil::languageDialogTemplate(kPageDialog));
    // Owned by the page through a plain pointer until the destructor deletes it.
    m_savedLayout = new CBmpxSaveMonLayout;
    LoadSettings();
}

CBmpxPgVis3D::~CBmpxPgVis3D() {
    delete m_savedLayout;
    for (WORD result : {m_result1, m_result2})
        if (result != kNoBuffer) imgFree(result);
    // Settings are saved whichever way the dialog ends, as this does not depend on OK or Cancel.
    SaveSettings();
    restoreAutoContrast();
}

void CBmpxPgVis3D::InitData(WORD source, WORD source2) {
    m_source = source;
    CheckUseSrc2FB(source, source2);
}

void CBmpxPgVis3D::LoadSettings() {
    char text[64] = "";
    appGetProfileString(kSettingsSection, kSettingsKey, "", text, sizeof text, 0, 0);
    unsigned long kinds = 0;
    unsigned long options = 0;
    // Both numbers must be read, otherwise neither is used and the defaults apply: a maximum
    // projection along Z. The blanks in the format match any amount of white space, none included,
    // so the "2,4" form SaveSettings writes is read too. The bits are taken as they come;
    // DoToolBarVisualize(1) and DoAxis put right a missing kind or direction.
    if (std::sscanf(text, "%lu , %lu", &kinds, &options) == 2) {
        m_kinds = DWORD(kinds);
        m_options = DWORD(options);
    } else {
        m_kinds = BMPX_VIS3D_MAXIMUM;
        m_options = BMPX_VIS3D_AXIS_Z | BMPX_VIS3D_RATIO;
    }
}

void CBmpxPgVis3D::SaveSettings() {
    char text[64];
    std::snprintf(text, sizeof text, "%lu,%lu", static_cast<unsigned long>(m_kinds),
                  static_cast<unsigned long>(m_options));
    appWriteProfileString(kSettingsSection, kSettingsKey, text, 0, 0);
}

// Action 1 creates the bar, 2 takes over the clicked tool, 3 shows the state in the buttons and 4
// fetches a tool tip. Action 1 has to come first, since 3 returns FALSE without a window.
BOOL CBmpxPgVis3D::DoToolBarVisualize(int action, UINT id, LPSTR text) {
    switch (action) {
        case 1: {
            if ((m_kinds & kKindBits) == 0) m_kinds = BMPX_VIS3D_SLICE;
            const BOOL made =
                m_kindBar.InitToolBar(kKindTools, UINT(std::size(kKindTools)), this, kKindBar, kKindBarPlace,
                                      kKindImages, 4, CSize(20, 20), CSize(24, 23), 1, pixutil::moduleInstance());
            m_kindBar.CenterToolBar();
            ::ShowWindow(::GetDlgItem(m_hWnd, kKindBarPlace), SW_HIDE);
            // A kind the tool bar does not offer (an iso-surface) shows slices.
            if ((m_kinds & (BMPX_VIS3D_SUM | BMPX_VIS3D_MAXIMUM | BMPX_VIS3D_MINIMUM | BMPX_VIS3D_SLICE)) == 0)
                m_kinds = BMPX_VIS3D_SLICE;
            return made;
        }
        case 2:
            if (const tagMODE_TOOLBAR* tool = bmpxToolOfCommand(kKindTools, id)) {
                // The kinds exclude each other: the low five bits are replaced as a whole, while
                // bits above them are kept.
                m_kinds = (m_kinds & ~kKindBits) | tool->nMode;
                return TRUE;
            }
            return FALSE;
        case 3:
            if (m_kindBar.m_hWnd == nullptr) return FALSE;
            // Each button is set explicitly, checked or not, so the one chosen before is released
            // here.
            for (const tagMODE_TOOLBAR& tool : kKindTools)
                m_kindBar.SendMessage(TB_CHECKBUTTON, tool.nCommand, (m_kinds & tool.nMode) != 0);
            return TRUE;
        case 4:
            if (const tagMODE_TOOLBAR* tool = bmpxToolOfCommand(kKindTools, id); tool != nullptr && text != nullptr) {
                // The caller's buffer must hold at least 80 characters; OnNotify passes one of
                // just that size.
                std::snprintf(text, 80, "%s", bmpxLoadString(tool->nTextID));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// Action 1 makes sure there is a direction, 2 reads it from the box, and 3 shows it and adapts the
// fields and slider to its slice count. After action 2 the range is still that of the old
// direction until action 3 has run.
BOOL CBmpxPgVis3D::DoAxis(int action) {
    switch (action) {
        case 1:
            if ((m_options & kDirectionBits) == 0) m_options |= BMPX_VIS3D_AXIS_X;
            return TRUE;
        case 2: {
            const LRESULT chosen = SendDlgItemMessage(kDirection, CB_GETCURSEL);
            // With nothing selected CB_GETCURSEL gives -1, which falls back to X instead of
            // indexing the table.
            m_options = (m_options & ~kDirectionBits) |
                        (chosen >= 0 && chosen < 3 ? kDirections[chosen] : DWORD(BMPX_VIS3D_AXIS_X));
            return TRUE;
        }
        case 3: {
            // Z is shown when no direction bit is set. If several are set, the first in table
            // order wins: X and Z together become X.
            int shown = 2;
            for (int i = 0; i < 3; ++i)
                if (m_options & kDirections[i]) {
                    shown = i;
                    break;
                }
            // Exactly one direction from here on.
            m_options = (m_options & ~kDirectionBits) | kDirections[shown];
            SendDlgItemMessage(kDirection, CB_SETCURSEL, WPARAM(shown));
            // The new limits must be in m_first and m_last before the slider takes its range, and
            // the range must be set before the position, because a trackbar forces a position into
            // its current range.
            InitNumEdits(-1);
            DoSlider(1);
            DoSlider(3);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// Slices along X are counted by the image's width, along Y by its height and along Z by its
// frames. 0 means that no direction is set, and InitNumEdits then changes nothing.
DWORD CBmpxPgVis3D::sliceCount() const {
    WORD width = 0;
    WORD height = 0;
    bmpGetDimension(m_source, &width, &height);
    if (m_options & BMPX_VIS3D_AXIS_X) return width;
    if (m_options & BMPX_VIS3D_AXIS_Y) return height;
    if (m_options & BMPX_VIS3D_AXIS_Z) return DWORD(bmpGetFrameCount(m_source));
    return 0;
}

char CBmpxPgVis3D::axisLetter() const {
    if (m_options & BMPX_VIS3D_AXIS_X) return 'X';
    if (m_options & BMPX_VIS3D_AXIS_Y) return 'Y';
    return 'Z';
}

// An id of -1 starts all fields afresh with the full range; the id of the first or last field only
// adapts the fields that depend on it. Any other id gives FALSE.
BOOL CBmpxPgVis3D::InitNumEdits(int id) {
    const DWORD n = sliceCount();
    if (n == 0) return FALSE;
    if (id == -1) {
        m_first = 1;
        m_last = n;
        // The current slice is kept where possible: slice 300 along X becomes 40 when the
        // direction changes to Z and there are 40 frames.
        m_current = m_current < 1 ? 1 : (m_current > n ? n : m_current);
        nedInitExDlgItem(m_hWnd, kFirstField, &m_first, 1, m_last, 1, 5, 1, 0);
        nedInitExDlgItem(m_hWnd, kLastField, &m_last, m_first, n, 1, 5, 1, 0);
        nedInitExDlgItem(m_hWnd, kCurrentField, &m_current, m_first, m_last, 1, 5, 1, 0);
        nedInitExDlgItem(m_hWnd, kZoomField, &m_zoom, 10, 1000, 5, 10, 1, 0);
        nedInitExDlgItem(m_hWnd, kZoomZField, &m_zoomZ, 10, 1000, 5, 10, 1, 0);
        return TRUE;
    }
    // Each end of the range limits the other, so the first slice cannot pass the last: with
    // m_first at 4, the last field accepts 4 to n.
    if (id == kFirstField)
        nedInitExDlgItem(m_hWnd, kLastField, &m_last, m_first, n, 1, 5, 1, 0);
    else if (id == kLastField)
        nedInitExDlgItem(m_hWnd, kFirstField, &m_first, 1, m_last, 1, 5, 1, 0);
    else
        return FALSE;
    // The current slice stays within the new range.
    m_current = m_current < m_first ? m_first : (m_current > m_last ? m_last : m_current);
    nedInitExDlgItem(m_hWnd, kCurrentField, &m_current, m_first, m_last, 1, 5, 1, 0);
    return TRUE;
}

// Action 1 sets range and tics from m_first and m_last, 2 reads the thumb into m_current, and 3
// moves the thumb to m_current. Reading does not update the number field; OnHScroll does that
// afterwards.
BOOL CBmpxPgVis3D::DoSlider(int action) {
    if (m_slider.m_hWnd == nullptr) return FALSE;
    switch (action) {
        case 1: {
            m_slider.SetRange(int(m_first), int(m_last), TRUE);
            m_slider.ClearTics();
            const DWORD span = m_last - m_first;
            // Fewer than 60 slices get 10 divisions, more get 20. Multiplying before dividing
            // keeps the tics spread evenly and the last one exactly on m_last: for 1 to 100 the
            // span is 99, so the tics fall on 1, 5, 10 and so on up to 100.
            const DWORD divisions = span + 1 < 60 ? 10 : 20;
            for (DWORD i = 0; i <= divisions; ++i) m_slider.SetTic(int(m_first + span * i / divisions));
            return TRUE;
        }
        case 2:
            m_current = DWORD(m_slider.GetPos());
            return TRUE;
        case 3:
            m_slider.SetPos(int(m_current));
            m_slider.SetSelection(int(m_first), int(m_last));
            return TRUE;
        default:
            return FALSE;
    }
}

void CBmpxPgVis3D::refreshCurrentField() { nedUpdateDlgItem(m_hWnd, kCurrentField, FALSE); }

void CBmpxPgVis3D::EnableButtons() {
    const bool slices = (m_kinds & BMPX_VIS3D_SLICE) != 0;
    const bool alongZ = (m_options & BMPX_VIS3D_AXIS_Z) != 0;
    auto enable = [this](int id, bool on) {
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, on);
    };
    // Skipping the ends applies only to projections along Z. The slice controls need the slice
    // kind, and the Z zoom needs a direction other than Z. Call this after every change of kind or
    // direction.
    enable(kSkipEnds, alongZ && !slices);
    for (int id : {kCurrentField, kFirstField, kLastField, kSlider}) enable(id, slices);
    EnableToolBarButtons(slices);
    enable(kZoomZField, !alongZ);
}

void CBmpxPgVis3D::EnableToolBarButtons(BOOL enable) {
    if (m_sliceBar.m_hWnd == nullptr) return;
    for (const tagBUTTONBARBUTTON& button : kSliceButtons)
        if (button.nCommand != 0) m_sliceBar.SendMessage(TB_ENABLEBUTTON, button.nCommand, enable);
}

BOOL CBmpxPgVis3D::CreateSliderButtonBar() {
    if (!m_sliceBar.Create(this, kSliceBar)) return FALSE;
    if (!m_sliceBar.AddButtons(kSliceButtons, UINT(std::size(kSliceButtons)), pixutil::moduleInstance())) return FALSE;
    m_sliceBar.SetFirstDescriptionID(pixutil::moduleInstance(), bmpxGetLangResId(kFirstTip));
    RECT bar{};
    m_sliceBar.SetRows(1, TRUE, &bar);
    const HWND place = ::GetDlgItem(m_hWnd, kSliceBarPlace);
    // The bar is positioned by its placeholder, which is therefore hidden only afterwards.
    m_sliceBar.AdjustPositionHwnd(place, place, 0);
    m_sliceBar.DisplayToolTips(TRUE);
    // The bar takes its placeholder's place.
    ::ShowWindow(place, SW_HIDE);
    return TRUE;
}

void CBmpxPgVis3D::DoDataExchange(CDataExchange* exchange) {
    CZylPropertyPage::DoDataExchange(exchange);
    // This ties m_slider to its window; until then DoSlider returns FALSE.
    DDX_Control(exchange, kSlider, m_slider);
}

BOOL CBmpxPgVis3D::OnInitDialog() {
    // The base class comes first: its data exchange attaches the slider that the calls below use.
    CZylPropertyPage::OnInitDialog();
    CheckDlgButton(kSkipEnds, (m_options & BMPX_VIS3D_SKIP_ENDS) != 0);
    CheckDlgButton(kRatio, (m_options & BMPX_VIS3D_RATIO) != 0);
    for (const char* direction : {"X", "Y", "Z"}) SendDlgItemMessage(kDirection, CB_ADDSTRING, 0, LPARAM(direction));
    // Frames count from 0 but slices from 1, so frame 4 is slice 5.
    m_current = DWORD(bmpGetFrame(m_source) + 1);
    CreateSliderButtonBar();
    DoToolBarVisualize(1, 0, nullptr);
    DoToolBarVisualize(3, 0, nullptr);
    InitNumEdits(-1);
    // Stored settings may lack a direction, so one is ensured before action 3 shows it and sets
    // fields and slider to its range.
    DoAxis(1);
    DoAxis(3);
    // Remembered before the first computation, so that restoreAutoContrast can bring back the
    // state from before the page.
    m_autoContrast = DWORD(dspGetAutoContrast());
    ComputeProjections();
    EnableButtons();
    return TRUE;
}

BOOL CBmpxPgVis3D::OnSetActive() {
    const BOOL shown = CZylPropertyPage::OnSetActive();
    ComputeProjections();
    return shown;
}

BOOL CBmpxPgVis3D::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // The kind bar's commands are handled ahead of the switch, so a tool added to kKindTools needs
    // no case below.
    if (m_kindBar.m_hWnd != nullptr && m_kindBar.IsToolButton(UINT(id))) {
        DoToolBarVisualize(2, UINT(id), nullptr);
        DoToolBarVisualize(3, 0, nullptr);
        ComputeProjections();
        EnableButtons();
        return TRUE;
    }
    switch (id) {
        case IDHELP:
        case pixutil::kFrameworkHelpCommand:
            utlShowHelp(pixutil::kHelpShowTopic, kHelpContext, nullptr, 0);
            return TRUE;
        case kCurrentField:
            // Typing only moves the slider along; the computation waits until the field reports
            // the value as changed.
            if (code == NEDN_CHANGED) ComputeProjections();
            if (code == NEDN_TYPED) DoSlider(3);
            if (code == NEDN_CHANGED || code == NEDN_TYPED) ::Sleep(200);
            return TRUE;
        case kFirstField:
        case kLastField:
            // The variable holds the new value once the field says it changed.
            if (code == NEDN_CHANGED) {
                // The other fields' limits and the current slice are adapted first, as the slider
                // is then set from these values.
                InitNumEdits(id);
                DoSlider(1);
                DoSlider(3);
                ::Sleep(200);
            }
            return TRUE;
        case kZoomField:
        case kZoomZField:
            if (code == NEDN_CHANGED) ComputeProjections();
            if (code == NEDN_TYPED) ::Sleep(200);
            return TRUE;
        case kSkipEnds:
        case kRatio:
            if (code == BN_CLICKED) {
                const DWORD bit = id == kSkipEnds ? BMPX_VIS3D_SKIP_ENDS : BMPX_VIS3D_RATIO;
                m_options = IsDlgButtonChecked(id) ? (m_options | bit) : (m_options & ~bit);
                ComputeProjections();
            }
            return TRUE;
        case kDirection:
            if (code == CBN_SELCHANGE) {
                // Read the choice, then show it: action 3 resets the slice range, which the
                // computation and the button states must follow.
                DoAxis(2);
                DoAxis(3);
                ComputeProjections();
                EnableButtons();
            }
            return TRUE;
        case kReverse:
        case kPlay:
            // The step gives the direction of play and has to be set before the animation starts.
            m_step = id == kReverse ? -1 : 1;
            RunAnimation();
            return TRUE;
        case kFirstFrame:
        case kPreviousFrame:
        case kNextFrame:
        case kLastFrame:
            if (id == kFirstFrame) m_current = m_first;
            if (id == kLastFrame) m_current = m_last;
            // Stepping wraps round within the chosen range: with slices 3 to 7, previous at 3 goes
            // to 7 and next at 7 goes to 3.
            if (id == kPreviousFrame) m_current = m_current > m_first ? m_current - 1 : m_last;
            if (id == kNextFrame) m_current = m_current < m_last ? m_current + 1 : m_first;
            DoSlider(3);
            refreshCurrentField();
            ComputeProjections();
            return TRUE;
        case kOptions: {
            CAnimateStackPropDlg options(this);
            options.m_page = this;
            options.DoModal();
            return TRUE;
        }
        default:
            return CZylPropertyPage::OnCommand(wParam, lParam);
    }
}

BOOL CBmpxPgVis3D::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The tool bar's tip request carries the command in iItem, which DoToolBarVisualize looks up
    // in kKindTools. The tip is then cut to the size the control allows.
    if (header != nullptr && header->idFrom == UINT_PTR(kKindBar) && header->code == UINT(TBN_GETINFOTIPA)) {
        auto* tip = reinterpret_cast<NMTBGETINFOTIP*>(lParam);
        char text[80] = "";
        if (tip->pszText != nullptr && tip->cchTextMax > 0 && DoToolBarVisualize(4, UINT(tip->iItem), text))
            std::snprintf(tip->pszText, size_t(tip->cchTextMax), "%s", text);
        return TRUE;
    }
    return CZylPropertyPage::OnNotify(wParam, lParam, result);
}

void CBmpxPgVis3D::OnHScroll(UINT code, UINT /*position*/, CScrollBar* bar) {
    // Scroll messages of other bars, or with no control at all, are ignored.
    if (bar == nullptr || bar->m_hWnd != m_slider.m_hWnd) return;
    DoSlider(2);
    refreshCurrentField();
    // Each move of the thumb restarts the delay, so a drag with pauses shorter than 500 ms
    // computes nothing on the way. TB_ENDTRACK leaves a waiting timer alone; any other code
    // cancels it and computes at once.
    if (code == TB_THUMBTRACK) {
        // The projection follows once the thumb rests.
        if (m_timer != 0) KillTimer(m_timer);
        m_timer = DWORD(SetTimer(kTimer, kSliderDelay, nullptr));
    } else if (code != TB_ENDTRACK) {
        if (m_timer != 0) KillTimer(m_timer);
        m_timer = 0;
        ComputeProjections();
    }
}

void CBmpxPgVis3D::OnDestroy() {
    restoreAutoContrast();
    CZylPropertyPage::OnDestroy();
}

void CBmpxPgVis3D::restoreAutoContrast() {
    // DWORD(-1) stands for no remembered state. Both OnDestroy and the destructor come here, and
    // setting the same value twice does no harm.
    if (m_autoContrast != DWORD(-1)) dspSetAutoContrast(BOOL(m_autoContrast));
}

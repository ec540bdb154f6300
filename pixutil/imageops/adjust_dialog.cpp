// The adjustments' dialog base: the live preview in the imaging engine's
// view, the preview window, the settings file and the slider pairs' rules.
#include <pixutil/adjust.h>

#include <kpx/buffers.h>
#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <kpx/views.h>
#include <pixutil/bridge.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>

#include <algorithm>

#include "dialog_support.h"

namespace adjust_dialog {

constexpr UINT kPreviewDelay = 1000;        // ms after the last thumb movement
constexpr DWORD kTypingPause = 200;         // ms
constexpr DWORD kRegionFrameColour = 0x80000009;
constexpr int kRegionFramePlane = 7;
constexpr UINT kAllViews = 47;              // what bmpInvalidateView marks
constexpr int kConfirmed = 516;             // mouGetRect: the right button

void repaintViews()
{
    bmpInvalidateView(0, kAllViews, 0);
    bmpUpdateView(0);
}

}  // namespace adjust_dialog

// One placement shared by every dialog built on this class: WM_DESTROY stores the window rectangle
// here and OnInitDialog hands it to bmpxPlaceDialog for the next one.
RECT CBmpxAdjustDlg::s_place{};

CBmpxAdjustDlg::CBmpxAdjustDlg(UINT templateId, CBmpxAdjustBase* engine, CWnd* parent)
    : CDialog(templateId, parent), m_engine(engine)
{
}

BOOL CBmpxAdjustDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    BeginWaitCursor();
    m_previewTimer = 0;
    bmpxPlaceDialog(m_hWnd, &s_place);
    // The controls must be filled before Refresh below, which reads them back into the parameters.
    ParametersToControls();
    viewSetImage(0, m_engine->m_previewBuffer);
    UpdatePreviewState();
    // Makes the parameters count as changed, so that the first Refresh runs the engine even if
    // they equal the last previewed ones.
    m_engine->InvalidatePreview();
    Refresh();
    EndWaitCursor();
    return TRUE;
}

// Takes the controls' values into the engine and brings the view up to date; when the controls
// can't be read, the last preview stays.
void CBmpxAdjustDlg::Refresh()
{
    if (!ControlsToParameters()) return;
    if (m_hasCurveDisplay) {
        Invalidate();
        UpdateWindow();
    }
    // ParametersChanged also records the parameters as previewed, even with the preview off, so
    // switching it on again needs an InvalidatePreview first.
    if (m_engine->ParametersChanged() && m_engine->m_previewOn) {
        // Execute changes the working bitmap in place, so each run starts from the unprocessed
        // copy. Otherwise offsets would add up: 10 followed by 20 would show 30.
        bmpxCopyBitsAndPalette(&m_engine->m_working, &m_engine->m_unprocessed);
        m_engine->Execute();
    }
    imgDeleteOverlay(m_engine->m_previewBuffer);
    adjust_dialog::repaintViews();
}

void CBmpxAdjustDlg::UpdatePreviewState()
{
    ::CheckDlgButton(m_hWnd, IDC_ADJUST_PREVIEW, m_engine->m_previewOn ? BST_CHECKED : BST_UNCHECKED);
    // Comes before DrawRegionFrame, which draws the region as corrected here.
    CheckRegion();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ADJUST_WINDOW), m_engine->m_previewOn);
    DrawRegionFrame();
}

// The region's right and bottom are inclusive, so in an image 640 wide the largest right is 639;
// 640 or a zero makes the region the whole image.
void CBmpxAdjustDlg::CheckRegion()
{
    WORD width = 0, height = 0;
    bmpGetDimension(m_engine->m_previewBuffer, &width, &height);
    RECT& r = m_engine->m_region;
    if (r.right == 0 || r.bottom == 0 || r.right >= width || r.bottom >= height) r = RECT{0, 0, width - 1, height - 1};
}

void CBmpxAdjustDlg::DrawRegionFrame()
{
    const WORD preview = m_engine->m_previewBuffer;
    imgDeleteOverlay(preview);
    const HOVRDC context = ovrGetDC(preview, adjust_dialog::kRegionFramePlane, 0);
    // Without a region register there is no frame to draw, but the context must still be released.
    if (m_engine->m_regionHandle == 0) {
        if (context != nullptr) ovrReleaseDC(context);
        return;
    }
    if (context != nullptr && m_engine->m_previewOn) {
        const RECT& r = m_engine->m_region;
        ovrSetColor(context, adjust_dialog::kRegionFrameColour);
        // The corners are inclusive, hence the added 1: left 10 and right 19 are 10 pixels wide.
        ovrRectangle(context, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
    }
    if (context != nullptr) ovrReleaseDC(context);
    adjust_dialog::repaintViews();
}

// Lets the user set the region with the mouse. Only the region register changes here; m_region
// follows when OnCommand calls Prepare, which reads the register again.
void CBmpxAdjustDlg::ChooseWindow()
{
    const WORD display = opGetDisplay();
    // The mouse tool works on the display buffer, so the preview takes that place for the call and
    // the former one is put back straight after.
    opSetDisplay(m_engine->m_previewBuffer);
    mouClipCursor(FALSE);
    RECT window = m_engine->m_region;
    if (m_engine->m_regionHandle == 0) {
        WORD width = 0, height = 0;
        bmpGetDimension(m_engine->m_previewBuffer, &width, &height);
        window = RECT{0, 0, width - 1, height - 1};
    }
    const int ended = mouGetRect(&window);
    opSetDisplay(display);
    if (ended == adjust_dialog::kConfirmed && m_engine->m_regionHandle != 0) {
        bmpSetROISize(m_engine->m_regionHandle, window.right - window.left + 1, window.bottom - window.top + 1);
        bmpSetROIPos(m_engine->m_regionHandle, window.left, window.top);
    }
}

void CBmpxAdjustDlg::StartPreviewTimer()
{
    // The dialog's address serves as the timer's id, by which OnWndMsg tells this timer from
    // others.
    m_previewTimer = ::SetTimer(m_hWnd, reinterpret_cast<UINT_PTR>(this), adjust_dialog::kPreviewDelay, nullptr);
}

void CBmpxAdjustDlg::StopPreviewTimer()
{
    if (m_previewTimer != 0) ::KillTimer(m_hWnd, m_previewTimer);
    m_previewTimer = 0;
}

// Only the pointer is kept, so the slider must live as long as the dialog handles messages. Adding
// it twice has no effect.
void CBmpxAdjustDlg::AddSlider(CBmpxSlider* slider)
{
    if (std::find(m_sliders.begin(), m_sliders.end(), slider) == m_sliders.end()) m_sliders.push_back(slider);
}

void CBmpxAdjustDlg::OnSliderField(CBmpxSlider* slider, int code)
{
    slider->UpdateTrackBar();
    // NEDN_TYPED only moves the thumb; the image is recomputed on NEDN_CHANGED.
    if (code == NEDN_CHANGED)
        Refresh();
    else if (::GetFocus() == ::GetDlgItem(m_hWnd, slider->m_editId))
        ::Sleep(adjust_dialog::kTypingPause);  // the user types; the fields set here need no pause
}

void CBmpxAdjustDlg::OnSliderScroll(CBmpxSlider* slider, int code)
{
    // The position is asked from the track bar because WM_HSCROLL carries it only with the thumb
    // codes.
    slider->SetFromTrackBar(int(::SendDlgItemMessage(m_hWnd, slider->m_trackBarId, TBM_GETPOS, 0, 0)));
    // While the thumb is dragged, each movement restarts the delay, so the costly refresh waits
    // for a rest. Any other code refreshes at once and drops the pending timer.
    if (code == TB_THUMBTRACK) {
        StopPreviewTimer();
        StartPreviewTimer();
        return;
    }
    m_engine->InvalidatePreview();
    StopPreviewTimer();
    Refresh();
}

BOOL CBmpxAdjustDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (CBmpxSlider* slider : m_sliders)
        if (id == slider->m_editId && (code == NEDN_TYPED || code == NEDN_CHANGED)) {
            OnSliderField(slider, code);
            return TRUE;
        }
    switch (id) {
        case IDC_ADJUST_RESET:
            m_engine->ResetParameters();
            ParametersToControls();
            Refresh();
            return TRUE;
        case IDC_ADJUST_EXECUTE:
            // Run finds this flag after the dialog has closed and then runs once more without a
            // dialog, over the caller's own region.
            m_engine->m_executeRequested = TRUE;
            EndDialog(IDOK);
            return TRUE;
        case IDC_ADJUST_PREVIEW:
        case IDC_ADJUST_WINDOW:
            if (id == IDC_ADJUST_PREVIEW)
                m_engine->m_previewOn = ::IsDlgButtonChecked(m_hWnd, IDC_ADJUST_PREVIEW) == BST_CHECKED;
            else
                ChooseWindow();
            UpdatePreviewState();
            // Frees the bitmaps and the preview buffer and makes them again from the source, with
            // the region ChooseWindow may have set.
            m_engine->Prepare(m_engine->m_source, m_engine->m_destination);
            viewSetImage(0, m_engine->m_previewBuffer);  // a new buffer
            // The new buffer holds the plain source, so unchanged parameters must be applied
            // again.
            m_engine->InvalidatePreview();
            Refresh();
            return TRUE;
        case IDC_ADJUST_FILE:
            if (m_engine->SettingsFileDialog(nullptr, m_hWnd, BMPX_SETTINGS_ASK) == 1) ParametersToControls();
            Refresh();
            return TRUE;
        case IDC_ADJUST_HELP:
            utlShowHelp(pixutil::kHelpShowTopic, m_helpContext, nullptr, 0);
            return TRUE;
        default:
            return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CBmpxAdjustDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
        case WM_HSCROLL:
            for (CBmpxSlider* slider : m_sliders)
                if (reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, slider->m_trackBarId)) {
                    OnSliderScroll(slider, LOWORD(wParam));
                    return TRUE;
                }
            break;
        case WM_TIMER:
            if (wParam == reinterpret_cast<UINT_PTR>(this)) {
                m_engine->InvalidatePreview();
                Refresh();
                // A Windows timer repeats until it is killed, and one refresh is enough.
                StopPreviewTimer();
                return TRUE;
            }
            break;
        case WM_DESTROY:
            // The window still exists during WM_DESTROY, so its timer and rectangle are still
            // within reach.
            StopPreviewTimer();
            ::GetWindowRect(m_hWnd, &s_place);
            break;
        default:
            break;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

// The preview region dialog base: the preview buffer and rectangle, the
// frame on the overlay, and the computation into the preview buffer or the
// destination.
#include "preview_roi_dialog.h"

#include <kpx/buffers.h>
#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <kpx/stacks.h>
#include <kpx/views.h>
#include <kpx/display.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <zylbase/application.h>
#include <zylbase/image_buffers.h>
#include <zylmain/documents.h>
#include <zylutil/help.h>

#include "dialog_support.h"
#include "resource.h"

namespace pixutil {
namespace {

// Drives a dialog that previews an image operation on a copy of the source. OnInitDialog puts the
// view layout aside and displays the copy; the button handlers change the rectangle or the
// parameters and call ComputeOrPreview, which passes buffers and regions to the derived class's
// Compute. End clears the frames and saves the parameters unless cancelled, and OnDestroy brings
// the layout back. SetBuffers must be called before the dialog opens, because OnInitDialog already
// reads the source.
constexpr int kPreviewBox = 8361;
constexpr int kWindowButton = 8362;
constexpr int kResetButton = 8363;
constexpr int kExecute = 1605;
constexpr int kHelp = 9;

RECT g_place{};  // where the dialog was last closed

// Makes a buffer the displayed image, the operand and the focused view's,
// and shows its pixels as they are now.
void display(WORD buffer)
{
    opSetDisplay(buffer);
    if (const int view = viewGetFocus())
        vpSetImage(view, buffer);
    bmpInvalidateView(buffer, KPX_INVALIDATE_IMAGE, 0);
    bmpUpdateView(buffer);
}

// Compares extents only, so position does not matter: {0, 0, 99, 49} and {10, 10, 109, 59} match.
bool sameSize(const RECT& a, const RECT& b)
{
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

// Two region registers for the time of a computation.
class RegionPair {
public:
    // Either allocation can yield 0, so callers must check had() before using the registers; the
    // destructor frees whichever was obtained.
    RegionPair() : m_a(imroiAlloc(0, 0)), m_b(imroiAlloc(0, 0)) {}
    ~RegionPair()
    {
        if (m_a != 0)
            imroiFree(m_a);
        if (m_b != 0)
            imroiFree(m_b);
    }
    RegionPair(const RegionPair&) = delete;
    RegionPair& operator=(const RegionPair&) = delete;
    bool had() const { return m_a != 0 && m_b != 0; }
    WORD a() const { return m_a; }
    WORD b() const { return m_b; }

private:
    WORD m_a, m_b;
};

}  // namespace

BEGIN_MESSAGE_MAP(CBmpxPreviewRoiDlg, CZylDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBmpxPreviewRoiDlg::CBmpxPreviewRoiDlg(UINT templateId, CWnd* parent)
    : CZylDialog(templateId, parent), m_previewBuffer(imgAlloc(16, 16, 1))
{
}

CBmpxPreviewRoiDlg::~CBmpxPreviewRoiDlg()
{
    if (m_previewBuffer != KPX_NO_BUFFER)
        imgFree(m_previewBuffer);
}

void CBmpxPreviewRoiDlg::SetBuffers(WORD source, WORD destination)
{
    m_source = source;
    m_destination = destination;
}

DWORD CBmpxPreviewRoiDlg::GetHelpContext() { return 0; }
void CBmpxPreviewRoiDlg::LoadParameters() {}
void CBmpxPreviewRoiDlg::SaveParameters() {}
void CBmpxPreviewRoiDlg::ResetParameters() {}
// The default computes nothing, and its 0 makes ComputeOrPreview report failure until a derived
// class overrides it.
int CBmpxPreviewRoiDlg::Compute(WORD, int, WORD, int) { return 0; }

void CBmpxPreviewRoiDlg::ParametersToControls()
{
    ::CheckDlgButton(m_hWnd, kPreviewBox, m_previewOn ? BST_CHECKED : BST_UNCHECKED);
    DrawFrame(CurrentDisplay(), true);
}

WORD CBmpxPreviewRoiDlg::CurrentDisplay() { return dspGet(); }

BOOL CBmpxPreviewRoiDlg::OnInitDialog()
{
    CZylDialog::OnInitDialog();
    bmpxPlaceDialog(m_hWnd, &g_place);
    const WORD source = kpxBufferOf(m_source);
    // The user's current region on the source becomes the first preview rectangle.
    bmpGetROI(WORD(source | imgGetUserROI()), &m_preview);
    ::CheckDlgButton(m_hWnd, kPreviewBox, m_previewOn ? BST_CHECKED : BST_UNCHECKED);
    // The layout is put aside before the preview buffer takes the view.
    m_layout = new CBmpxSaveMonLayout;
    imgCopy(source, m_previewBuffer);
    display(m_previewBuffer);
    if (HWND image = docGetActiveImage())
        ::BringWindowToTop(image);
    // Called last because it draws the frame on the displayed buffer, which by now is the preview
    // buffer.
    ParametersToControls();
    return TRUE;
}

void CBmpxPreviewRoiDlg::OnDestroy()
{
    delete m_layout;  // the views show what they showed before
    m_layout = nullptr;
    ::GetWindowRect(m_hWnd, &g_place);
    CZylDialog::OnDestroy();
}

BOOL CBmpxPreviewRoiDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kPreviewBox:
        OnPreviewBox();
        return TRUE;
    case kWindowButton:
        OnWindowButton();
        return TRUE;
    case kResetButton:
        OnResetButton();
        return TRUE;
    case IDOK:
    case IDCANCEL:
        End(LOWORD(wParam));
        return TRUE;
    case kExecute:
        // Checked while the dialog is still open, so a mismatch leaves the user in it with the
        // parameters intact.
        if (!DestinationFits()) {
            bmpxErrorMessage(IDS_PIX_DESTINATION_SIZE, BMPX_NO_LINE, MB_ICONSTOP);
            return TRUE;
        }
        // The dialog's result is kExecute, by which the caller can tell this ending from OK and
        // Cancel.
        End(kExecute);
        return TRUE;
    case kHelp:
    case pixutil::kFrameworkHelpCommand:
        utlShowHelp(pixutil::kHelpShowTopic, GetHelpContext(), nullptr, 0);
        return TRUE;
    default:
        return CZylDialog::OnCommand(wParam, lParam);
    }
}

void CBmpxPreviewRoiDlg::OnPreviewBox()
{
    m_previewOn = ::IsDlgButtonChecked(m_hWnd, kPreviewBox) == BST_CHECKED;
    WORD width = 0, height = 0;
    bmpGetDimension(kpxBufferOf(m_source), &width, &height);
    // A rectangle that covers the whole image is cut to its middle half when preview is turned on;
    // a smaller one is kept. The edges are inclusive, hence the + 1: for 640 by 480, {0, 0, 639,
    // 479} becomes {160, 120, 480, 360}.
    if (m_previewOn && m_preview.right - m_preview.left + 1 == width && m_preview.bottom - m_preview.top + 1 == height)
        m_preview = {width / 4, height / 4, 3 * width / 4, 3 * height / 4};
    ::CheckDlgButton(m_hWnd, kPreviewBox, m_previewOn ? BST_CHECKED : BST_UNCHECKED);
    DrawFrame(CurrentDisplay(), true);
    ComputeOrPreview(TRUE);
}

void CBmpxPreviewRoiDlg::OnWindowButton()
{
    // The source is displayed first, so the rectangle is drawn over the original pixels and not
    // over an earlier preview.
    display(kpxBufferOf(m_source));
    RECT drawn = m_preview;
    // Drawing works on a copy, so ending with the middle button leaves the old rectangle in force.
    if (mouGetRect(&drawn) != KPX_MOUSE_MIDDLE)
        m_preview = drawn;
    ComputeOrPreview(TRUE);
    // With preview off, ComputeOrPreview returns before drawing anything, so the frame is drawn
    // here on whatever is displayed.
    DrawFrame(CurrentDisplay(), true);
}

void CBmpxPreviewRoiDlg::OnResetButton()
{
    // The parameters are reset before the controls are filled from them, and the preview is
    // computed last, from the new values.
    ResetParameters();
    ParametersToControls();
    ComputeOrPreview(TRUE);
    DrawFrame(CurrentDisplay(), true);
}

void CBmpxPreviewRoiDlg::End(int id)
{
    // The frame may be on either buffer, as OnWindowButton displays the source, so it is taken off
    // both.
    DrawFrame(kpxBufferOf(m_source), false);
    DrawFrame(m_previewBuffer, false);
    if (id != IDCANCEL)
        SaveParameters();
    EndDialog(id);
}

void CBmpxPreviewRoiDlg::DrawFrame(WORD display, bool draw)
{
    // The preview rectangle's right and bottom are its last pixels.
    const RECT frame{m_preview.left, m_preview.top, m_preview.right + 1, m_preview.bottom + 1};
    pixutil::showPreviewFrame(display, draw ? &frame : nullptr);
}

bool CBmpxPreviewRoiDlg::DestinationFits()
{
    RECT from{}, to{};
    if (bmpGetType(kpxBufferOf(m_destination)) == KPX_TYPE_EMPTY)
        return true;
    // A region that cannot be read counts as not fitting.
    return bmpGetROI(m_source, &from) && bmpGetROI(m_destination, &to) && sameSize(from, to);
}

BOOL CBmpxPreviewRoiDlg::ComputeOrPreview(BOOL preview)
{
    if (preview && !m_previewOn)
        return 0;
    // Both registers are given back on every return path by the destructor.
    const RegionPair regions;
    if (!regions.had())
        return 0;
    const WORD source = kpxBufferOf(m_source);
    int result = 0;
    appRedrawIfNecessary();
    if (preview) {
        bmpSetROI(regions.a(), &m_preview);
        // One register serves both references, since the preview buffer is a copy of the source
        // and the rectangle lies at the same place in each. A reference is the register and the
        // buffer number joined by OR.
        result = Compute(WORD(regions.a() | source), bmpGetFrame(source), WORD(regions.a() | m_previewBuffer),
                         bmpGetFrame(m_previewBuffer));
        display(m_previewBuffer);
        DrawFrame(m_previewBuffer, true);
    } else if (DestinationFits()) {
        const WORD destination = kpxBufferOf(m_destination);
        RECT from{}, to{};
        bmpGetROI(m_source, &from);
        // An empty destination has no region of its own to use, so the result goes to the source's
        // coordinates.
        if (bmpGetType(destination) == KPX_TYPE_EMPTY || !bmpGetROI(m_destination, &to))
            to = from;
        bmpSetROI(regions.a(), &from);
        bmpSetROI(regions.b(), &to);
        result = Compute(WORD(regions.a() | source), -1, WORD(regions.b() | destination), -1);
    }
    appRedrawIfNecessary();
    // Any non-zero result, negative ones included, is reduced to 1.
    return result != 0;
}

}  // namespace pixutil

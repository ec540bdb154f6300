// The "Change Color Depth" dialog.
#include "colour_depth_dialog.h"

#include <imgkit/colour.h>
#include <pixutil/colour_depth.h>
#include <pixutil/frame.h>
#include <pixutil/windows.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>

#include <cstdio>
#include <iterator>

#include "colour_depth_choice.h"
#include "colour_depth_run.h"
#include "dialog_support.h"
#include "resource.h"

namespace pixutil {
namespace {

// Lets the user choose method, dithering and colour count, and shows the result at once. Every
// change goes through preview(), which turns the selected rows into values, remembers them,
// converts the original bitmap into the working one and draws it. The rows of the two boxes are
// indexes into the value arrays, so the order of filling matters. OnInitDialog fills the boxes and
// counts the input colours before the first preview, because preview() needs both.
constexpr int kMethodBox = 1085;
constexpr int kDitheringBox = 1086;
constexpr int kColoursField = 1089;
constexpr int kInputColours = 1609;
constexpr int kHelp = 9;
constexpr DWORD kHelpContext = 28602;

// A row number ties the text to the value: row 2 shows the text IDS_PIX_DEPTH_WEB and yields
// BMPX_DEPTH_WEB. A new method must go into both arrays at the same position.
constexpr unsigned kMethods[] = {BMPX_DEPTH_TRUECOLOR, BMPX_DEPTH_OPTIMIZED, BMPX_DEPTH_WEB, BMPX_DEPTH_SYSTEM,
                                 BMPX_DEPTH_GRAY};
constexpr UINT kMethodTexts[] = {IDS_PIX_DEPTH_TRUECOLOR, IDS_PIX_DEPTH_OPTIMIZED, IDS_PIX_DEPTH_WEB,
                                 IDS_PIX_DEPTH_SYSTEM, IDS_PIX_DEPTH_GRAY};
constexpr unsigned kDitherings[] = {BMPX_DITHER_NONE,   BMPX_DITHER_FLOYD_STEINBERG, BMPX_DITHER_STUCKI,
                                    BMPX_DITHER_BURKES, BMPX_DITHER_SIERRA,          BMPX_DITHER_STEVENSON_ARCE,
                                    BMPX_DITHER_JARVIS};
constexpr UINT kDitheringTexts[] = {IDS_PIX_DITHER_NONE,   IDS_PIX_DITHER_FLOYD_STEINBERG, IDS_PIX_DITHER_STUCKI,
                                    IDS_PIX_DITHER_BURKES, IDS_PIX_DITHER_SIERRA,          IDS_PIX_DITHER_STEVENSON_ARCE,
                                    IDS_PIX_DITHER_JARVIS};
// These checks catch a missing entry only; two entries in a different order still compile.
static_assert(std::size(kMethods) == std::size(kMethodTexts));
static_assert(std::size(kDitherings) == std::size(kDitheringTexts));

RECT g_place{};  // where the dialog was last closed

// Adds the texts in array order and selects row 0. CB_SETCURSEL sends no CBN_SELCHANGE, so
// OnInitDialog has to call enableControls() and preview() itself.
void fill(HWND box, const UINT* texts, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(bmpxLoadString(texts[i])));
    SendMessage(box, CB_SETCURSEL, 0, 0);
}

}  // namespace

CBmpxColorDepthDlg::CBmpxColorDepthDlg(CBmpxColorDepth* conversion, HWND previewWindow, CWnd* parent)
    : CDialog(bmpxGetLangResId(IDD_PIX_COLOR_DEPTH), parent), m_previewWindow(previewWindow), m_conversion(conversion)
{
}

BOOL CBmpxColorDepthDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_previewWindow != nullptr)
        ::SendMessage(m_previewWindow, BMPX_PREVIEW_SETBITMAP, 0, reinterpret_cast<LPARAM>(&m_conversion->working()));
    bmpxPlaceDialog(m_hWnd, &g_place);
    // The field gets the address of m_colours; preview() takes the colour count from that member
    // and never asks the field.
    nedInitExDlgItem(m_hWnd, kColoursField, &m_colours, 1, 256, 1, 5, 1, 0);
    fill(::GetDlgItem(m_hWnd, kMethodBox), kMethodTexts, std::size(kMethodTexts));
    fill(::GetDlgItem(m_hWnd, kDitheringBox), kDitheringTexts, std::size(kDitheringTexts));
    enableControls();
    // Counted once here and handed to each conversion, which spares ConvertColorDepth a new count
    // at every change.
    kitColorCount(&m_conversion->original(), &m_inputColours);
    preview();
    char text[128];
    std::snprintf(text, sizeof text, bmpxLoadString(IDS_PIX_INPUT_COLOURS), static_cast<unsigned long>(m_inputColours));
    ::SetDlgItemText(m_hWnd, kInputColours, text);
    return TRUE;
}

bool CBmpxColorDepthDlg::selected(int box, const unsigned* values, unsigned* value) const
{
    const LRESULT row = ::SendDlgItemMessage(m_hWnd, box, CB_GETCURSEL, 0, 0);
    // The row limit follows from the box, so the caller must pass the value array that belongs to
    // that box. CB_GETCURSEL gives a negative row when nothing is selected; *value then stays as
    // it was.
    const size_t count = box == kMethodBox ? std::size(kMethods) : std::size(kDitherings);
    if (row < 0 || size_t(row) >= count)
        return false;
    *value = values[row];
    return true;
}

void CBmpxColorDepthDlg::enableControls()
{
    // This start value stands if no method is selected, and it leaves both controls disabled.
    unsigned method = BMPX_DEPTH_TRUECOLOR;
    selected(kMethodBox, kMethods, &method);
    const bool colours = method == BMPX_DEPTH_OPTIMIZED;
    const bool dithering = method != BMPX_DEPTH_TRUECOLOR && method != BMPX_DEPTH_GRAY;
    ::EnableWindow(::GetDlgItem(m_hWnd, kColoursField), colours);
    ::EnableWindow(::GetDlgItem(m_hWnd, kDitheringBox), dithering);
}

void CBmpxColorDepthDlg::preview()
{
    ColourDepthChoice choice;
    // Without a row in both boxes there is nothing to convert: the working bitmap and the
    // remembered choice stay unchanged.
    if (!selected(kMethodBox, kMethods, &choice.method) || !selected(kDitheringBox, kDitherings, &choice.dithering)) {
        MessageBeep(0);
        return;
    }
    BeginWaitCursor();
    // ConvertColorDepth uses the count for the optimized method only; for the others it just
    // completes the remembered choice. With 64 in the field, optimized gives 64, true colour 0 and
    // web 256.
    choice.colours = choice.method == BMPX_DEPTH_TRUECOLOR   ? 0
                     : choice.method == BMPX_DEPTH_OPTIMIZED ? unsigned(m_colours)
                                                             : 256;
    // Stored at each preview and not taken back by Cancel, so it is the choice last previewed, not
    // the one last accepted.
    rememberColourDepthChoice(choice);
    // Each conversion starts from the original, so the losses of one try never carry over into the
    // next.
    ConvertColorDepth(&m_conversion->original(), &m_conversion->working(), choice.method, choice.dithering,
                      choice.colours, m_inputColours);
    bmpxDrawBitmapToWindow(m_previewWindow, &m_conversion->working());
    EndWaitCursor();
}

BOOL CBmpxColorDepthDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if ((id == kMethodBox || id == kDitheringBox) && code == CBN_SELCHANGE) {
        enableControls();
        preview();
        return TRUE;
    }
    if (id == kColoursField && code == NEDN_CHANGED) {
        preview();
        return TRUE;
    }
    if (id == kHelp) {
        utlShowHelp(pixutil::kHelpShowTopic, kHelpContext, nullptr, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Both closing paths call this before EndDialog, while the window still has its rectangle; the
// next dialog is placed from it.
void CBmpxColorDepthDlg::rememberPlace() { ::GetWindowRect(m_hWnd, &g_place); }

// OK only ends the dialog. The working bitmap is written back by bmpxChangeColorDepthDlg once
// DoModal has returned IDOK.
void CBmpxColorDepthDlg::OnOK()
{
    rememberPlace();
    EndDialog(IDOK);
}

void CBmpxColorDepthDlg::OnCancel()
{
    rememberPlace();
    EndDialog(IDCANCEL);
}

}  // namespace pixutil

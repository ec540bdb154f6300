// The save-sequence panel under the file dialog's own controls: colour
// mode, delay, blended frames, the format's options and the zoom, each
// working directly on the handle of the dialog that runs and its writer.
#include <afx/commdlg.h>
#include <pixutil/frame.h>
#include <pixutil/window_utils.h>
#include <wem_modules.h>
#include <zylbase/image_files.h>
#include <zylutil/dialog_store.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/property_sheets.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "library.h"
#include "mfh_writer.h"
#include "save_sequence_dialog.h"

namespace save_sequence {

namespace {

constexpr int kDelayField = 1203;
constexpr int kOptionsButton = 1234;
constexpr int kColorBox = 1235;
constexpr int kFramesBox = 1240;
constexpr int kZoomButton = 1243;
constexpr int kZoomPicture = 1250;
constexpr DWORD kHelpContext = 12656;
constexpr double kShortestDelay = 1, kLongestDelay = 10000, kDelayStep = 5;
constexpr int kGap = 4;

// Kept between dialogs: where the dialog was when it last closed.
tagDLGPOS g_place{};
// Of the dialog that runs: the delay the field edits, and the colour modes
// its box lists, in their order.
DWORD g_delay = 10;
DWORD g_colorModes[6] = {};
int g_colorModeCount = 0;

CBmpxMultiFileHandler* handler() { return CBmpxMultiFileHandler::GetCurrent(); }

HWND dialogOf(HWND panel) { return ::GetParent(panel); }

bool isTiffKind(DWORD type) { return type == MFH_TYPE_MULTI_TIFF || type == MFH_TYPE_TIFF_SERIES; }

// The colour mode of the box's chosen row; 0 when none is chosen.
DWORD chosenColorMode(HWND panel) {
    const LRESULT row = ::SendDlgItemMessage(panel, kColorBox, CB_GETCURSEL, 0, 0);
    return row >= 0 && row < g_colorModeCount ? g_colorModes[row] : 0;
}

// The colour modes of the handle's type with the base library's current
// TIFF compression; the first set in the handle's flags is chosen, else the
// first listed, whose bit then joins the flags.
void fillColorBox(HWND panel) {
    CBmpxMultiFileHandler* handle = handler();
    HWND box = ::GetDlgItem(panel, kColorBox);
    ::SendMessage(box, CB_RESETCONTENT, 0, 0);
    g_colorModeCount = mfhGetColorModeList(handle->GetType(), mfhConvertToTiffCompressionFlag(0), g_colorModes);
    int chosen = -1;
    for (int i = 0; i < g_colorModeCount; ++i) {
        ::SendMessage(box, CB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(bmpxLoadString(mfhColorModeStringId(g_colorModes[i]))));
        if (chosen < 0 && (handle->GetFlags() & g_colorModes[i])) chosen = i;
    }
    if (chosen < 0 && g_colorModeCount > 0) {
        chosen = 0;
        handle->SetFlags(handle->GetFlags() | g_colorModes[0]);
    }
    ::SendMessage(box, CB_SETCURSEL, WPARAM(chosen), 0);
}

// The row of the handle's alpha; without one the first row (no blending)
// and alpha 100.
void fillFramesBox(HWND panel) {
    CBmpxMultiFileHandler* handle = handler();
    HWND box = ::GetDlgItem(panel, kFramesBox);
    ::SendMessage(box, CB_RESETCONTENT, 0, 0);
    int chosen = -1;
    for (size_t i = 0; i < std::size(kAlphas); ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", unsigned(100 / kAlphas[i] - 1));
        ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        if (kAlphas[i] == handle->GetAlpha()) chosen = int(i);
    }
    if (chosen < 0) {
        chosen = 0;
        handle->SetAlpha(kAlphas[0]);
    }
    ::SendMessage(box, CB_SETCURSEL, WPARAM(chosen), 0);
}

// The delay only for the types that keep one, the options for the types
// that have them, the zoom button and its sign when the handle lets the
// user edit the writer's zoom (the sign while that zoom is on).
void refreshStates(HWND panel) {
    CBmpxMultiFileHandler* handle = handler();
    ::EnableWindow(::GetDlgItem(panel, kDelayField), !isTiffKind(handle->GetType()));
    ::EnableWindow(::GetDlgItem(panel, kOptionsButton), handle->GetType() != MFH_TYPE_GIF);
    CMfhWriter* writer = handle->GetWriter();
    const bool zoomEditable = writer && (handle->GetFlags() & MFH_VIEWPORT_EDITABLE);
    ::ShowWindow(::GetDlgItem(panel, kZoomButton), zoomEditable ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(panel, kZoomPicture), zoomEditable && writer->IsZoomEnabled() ? SW_SHOW : SW_HIDE);
}

// The panel's rows under the dialog's own: the colour box as wide as and
// under the file-type box, the buttons as wide as and under the dialog's
// own buttons; the panel and the dialog grow to hold them.
void alignWithDialog(HWND panel) {
    HWND dialog = dialogOf(panel);
    HWND typeBox = ::GetDlgItem(dialog, AFX_IDC_FILE_TYPE);
    HWND lastButton = ::GetDlgItem(dialog, pshHelp);
    if (!lastButton) lastButton = ::GetDlgItem(dialog, IDCANCEL);
    HWND colorBox = ::GetDlgItem(panel, kColorBox);
    HWND options = ::GetDlgItem(panel, kOptionsButton);
    HWND zoom = ::GetDlgItem(panel, kZoomButton);
    HWND sign = ::GetDlgItem(panel, kZoomPicture);
    if (typeBox) bmpxHorzAlignControls(panel, colorBox, typeBox, BMPX_ALIGN_LEFT | BMPX_ALIGN_SIZE, 0);
    if (lastButton) {
        for (HWND button : {options, zoom})
            bmpxHorzAlignControls(panel, button, lastButton, BMPX_ALIGN_LEFT | BMPX_ALIGN_SIZE, 0);
        bmpxVertAlignControls(panel, options, lastButton, BMPX_ALIGN_AFTER, kGap);
        bmpxVertAlignControls(panel, zoom, options, BMPX_ALIGN_AFTER, kGap);
    }
    // The sign under the zoom button, in its middle.
    bmpxHorzAlignControls(panel, sign, zoom, BMPX_ALIGN_CENTER, 0);
    bmpxVertAlignControls(panel, sign, zoom, BMPX_ALIGN_AFTER, kGap);
    RECT extent{};
    ::GetClientRect(panel, &extent);
    for (HWND control = ::GetWindow(panel, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
        RECT r{};
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
        extent.right = std::max(extent.right, r.right + kGap);
        extent.bottom = std::max(extent.bottom, r.bottom + kGap);
    }
    RECT client{};
    ::GetClientRect(panel, &client);
    const int wider = extent.right - client.right, taller = extent.bottom - client.bottom;
    if (wider <= 0 && taller <= 0) return;
    ::SetWindowPos(panel, nullptr, 0, 0, extent.right, extent.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame{};
    ::GetWindowRect(dialog, &frame);
    ::SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + std::max(0, wider),
                   frame.bottom - frame.top + std::max(0, taller), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void onReady(HWND panel) {
    dlgRestorePos(dialogOf(panel), &g_place);
    alignWithDialog(panel);
    fillColorBox(panel);
    fillFramesBox(panel);
    g_delay = handler()->GetDelay();
    nedInitExDlgItem(panel, kDelayField, &g_delay, kShortestDelay, kLongestDelay, kDelayStep, kDelayStep, 0, 0);
    refreshStates(panel);
}

void onTypeChange(HWND panel, const OPENFILENAME* request) {
    const tagMFH_FILETYPE* row = offeredTypes().atFilterIndex(request->nFilterIndex);
    if (!row) return;
    handler()->SetType(row->type);
    fillColorBox(panel);
    refreshStates(panel);
}

// The movie writer's options dialog for the chosen colour mode (bytes per
// pixel and image class); a mode movies do not take beeps. The movie
// writer links this library, so it is bound by name.
void editMovieOptions(HWND panel) {
    DWORD bytesPerPixel = 1, imageClass = 0;
    switch (chosenColorMode(panel)) {
        case MFH_COLOR_RGB: bytesPerPixel = 3, imageClass = 512; break;
        case MFH_COLOR_GRAY: imageClass = 256; break;
        case MFH_COLOR_DITHER:
        case MFH_COLOR_KEEP: imageClass = 1536; break;
        default: ::MessageBeep(0); return;
    }
    int (*movieOptions)(DWORD bytesPerPixel, DWORD imageClass) = nullptr;
    HMODULE movies = WEM_Register(pixutil::moduleInstance(), "avimaker.dll", 1, "aviOptions", &movieOptions);
    if (!movies) {
        ::MessageBeep(0);
        return;
    }
    movieOptions(bytesPerPixel, imageClass);
    ::FreeLibrary(movies);
}

void onOptions(HWND panel) {
    const DWORD type = handler()->GetType();
    if (type == MFH_TYPE_AVI)
        editMovieOptions(panel);
    else if (isTiffKind(type))
        tifEditOptions(2);
    else
        ::MessageBeep(0);
    // The TIFF compression may have changed, and with it the colour modes.
    fillColorBox(panel);
}

void onZoom(HWND panel) {
    CBmpxMultiFileHandler* handle = handler();
    CMfhWriter* writer = handle->GetWriter();
    if (!writer || !(handle->GetFlags() & MFH_VIEWPORT_EDITABLE)) {
        ::MessageBeep(0);
        return;
    }
    writer->EditZoom(dialogOf(panel));
    refreshStates(panel);
}

BOOL onCommand(HWND panel, int id, int code) {
    CBmpxMultiFileHandler* handle = handler();
    switch (id) {
        case kColorBox:
            if (code == CBN_SELCHANGE && chosenColorMode(panel)) handle->SetColorModes(chosenColorMode(panel));
            return TRUE;
        case kFramesBox:
            if (code == CBN_SELCHANGE) {
                const LRESULT row = ::SendDlgItemMessage(panel, kFramesBox, CB_GETCURSEL, 0, 0);
                if (row >= 0 && size_t(row) < std::size(kAlphas)) handle->SetAlpha(kAlphas[row]);
            }
            return TRUE;
        case kDelayField:
            if (code == NEDN_CHANGED) handle->SetDelay(g_delay);
            return TRUE;
        case kOptionsButton:
            if (code == BN_CLICKED) onOptions(panel);
            return TRUE;
        case kZoomButton:
            if (code == BN_CLICKED) onZoom(panel);
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

UINT_PTR CALLBACK panelHook(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!handler()) return 0;
    switch (message) {
        case WM_NOTIFY: {
            const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
            if (notify->hdr.code == CDN_INITDONE)
                onReady(panel);
            else if (notify->hdr.code == CDN_TYPECHANGE)
                onTypeChange(panel, notify->lpOFN);
            else if (notify->hdr.code == CDN_HELP)
                ShowHelp(1, kHelpContext);
            return 0;
        }
        case WM_COMMAND: return onCommand(panel, LOWORD(wParam), HIWORD(wParam));
        case WM_DESTROY: dlgSavePos(dialogOf(panel), &g_place); return 0;
        default: return 0;
    }
}

}  // namespace save_sequence

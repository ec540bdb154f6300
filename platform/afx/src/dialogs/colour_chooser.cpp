// The colour dialog's window: basic colours, 16 custom colours and the
// red, green and blue of the chosen colour in edits, from an in-memory
// template or the caller's, with the caller's hook in front.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "afx/commdlg.h"
#include "chooser_template.h"

namespace {

using namespace afx_dialogs;

constexpr const char* kStateProperty = "AfxColorChooser";
// The custom grid's 2 x 8 cells equal the 16 entries of g_customColours and the modulus used by
// COLOR_ADD; these have to change together.
constexpr int kBasicColumns = 8, kBasicRows = 6, kCustomColumns = 8, kCustomRows = 2;

// The default palette, shared by the dialogs that bring no array of their own. Colours added in
// one dialog show up in the next for as long as the process runs.
COLORREF g_customColours[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

// Per-dialog data living on ShowChooserWindow's stack, which outlasts the window because the
// dialog is modal. The CHOOSECOLOR is borrowed, not owned. nextCustom starts at 0 for each dialog,
// so the first addition overwrites the first custom colour.
struct ChooserState {
    CHOOSECOLOR* cc;
    int nextCustom = 0;
};

ChooserState* stateOf(HWND dialog) { return static_cast<ChooserState*>(::GetProp(dialog, kStateProperty)); }

// Five rows of eight hues, from deep to pale, and a row of greys from black to white.
COLORREF basicColour(int index) {
    const int row = index / kBasicColumns, column = index % kBasicColumns;
    // The grey row has to leave here, because the tables below have entries for the five hue rows
    // only. Column 1 gives 1 * 255 / 7 = 36, column 7 gives 255.
    if (row == kBasicRows - 1) {
        const int grey = column * 255 / (kBasicColumns - 1);
        return RGB(grey, grey, grey);
    }
    static const double kValue[] = {0.5, 0.75, 1.0, 1.0, 1.0}, kSaturation[] = {1.0, 1.0, 1.0, 0.6, 0.3};
    // Converts hue, saturation and value to RGB. Columns are 45 degrees apart and hue counts
    // 60-degree sectors. Index 10 is row 1, column 2: hue 1.5, c = 0.75, x = 0.375, m = 0, so
    // sector 1 yields RGB(96, 191, 0).
    const double hue = column * 45.0 / 60.0, v = kValue[row], s = kSaturation[row];
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (int(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return RGB(int(std::lround((r + m) * 255)), int(std::lround((g + m) * 255)), int(std::lround((b + m) * 255)));
}

// The rectangle of a cell of the grid in control `id`, in the dialog's client coordinates.
RECT cellOf(HWND dialog, int id, int columns, int rows, int index) {
    RECT area{};
    HWND control = ::GetDlgItem(dialog, id);
    ::GetWindowRect(control, &area);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    // Multiplying before dividing spreads the rounding over the grid, so the last cell reaches the
    // control's edge. With w = 240 and 8 columns, cell 0 covers offsets 1 to 29 and cell 1 covers
    // 31 to 59; the gap between them belongs to neither.
    const int w = area.right - area.left, h = area.bottom - area.top, x = index % columns, y = index / columns;
    return RECT{area.left + w * x / columns + 1, area.top + h * y / rows + 1, area.left + w * (x + 1) / columns - 1,
                area.top + h * (y + 1) / rows - 1};
}

int fieldValue(HWND dialog, int id) {
    // Starts empty, so a field that yields no text reads as 0. Values are clamped, not refused:
    // 300 becomes 255.
    char text[16] = "";
    ::GetDlgItemText(dialog, id, text, sizeof text);
    const int value = std::atoi(text);
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

COLORREF fieldsColour(HWND dialog) {
    return RGB(fieldValue(dialog, COLOR_RED), fieldValue(dialog, COLOR_GREEN), fieldValue(dialog, COLOR_BLUE));
}

// Setting the edits makes them send EN_CHANGE, through which chooserProc repaints the
// current-colour box; no separate repaint is needed here.
void showColour(HWND dialog, COLORREF colour) {
    ::SetDlgItemInt(dialog, COLOR_RED, GetRValue(colour), FALSE);
    ::SetDlgItemInt(dialog, COLOR_GREEN, GetGValue(colour), FALSE);
    ::SetDlgItemInt(dialog, COLOR_BLUE, GetBValue(colour), FALSE);
}

// Takes the rectangle by value because it is shrunk by one pixel to paint inside the frame. Both
// brushes are created and deleted within the call.
void fillCell(HDC dc, RECT cell, COLORREF colour) {
    HBRUSH frame = ::CreateSolidBrush(RGB(96, 96, 96)), brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &cell, frame);
    ::InflateRect(&cell, -1, -1);
    ::FillRect(dc, &cell, brush);
    ::DeleteObject(frame);
    ::DeleteObject(brush);
}

// Paints one of the owner-drawn statics in its own coordinates.
void drawControl(HWND dialog, const DRAWITEMSTRUCT& item, const ChooserState& state) {
    RECT own{};
    ::GetWindowRect(item.hwndItem, &own);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&own), 2);
    // cellOf answers in dialog coordinates, but the item's DC has its origin at the control's
    // corner, so that corner is subtracted.
    auto toControl = [&](RECT r) {
        ::OffsetRect(&r, -own.left, -own.top);
        return r;
    };
    if (item.CtlID == COLOR_CURRENT) {
        fillCell(item.hDC, item.rcItem, fieldsColour(dialog));
    } else if (item.CtlID == COLOR_BOX1) {
        // Drawing and hit testing both take their cells from cellOf, which keeps the painted cells
        // and the clickable ones identical.
        for (int i = 0; i < kBasicColumns * kBasicRows; ++i)
            fillCell(item.hDC, toControl(cellOf(dialog, COLOR_BOX1, kBasicColumns, kBasicRows, i)), basicColour(i));
    } else if (item.CtlID == COLOR_CUSTOM1) {
        for (int i = 0; i < kCustomColumns * kCustomRows; ++i)
            fillCell(item.hDC, toControl(cellOf(dialog, COLOR_CUSTOM1, kCustomColumns, kCustomRows, i)),
                     state.cc->lpCustColors[i]);
    }
}

// A click on a basic or custom colour takes it into the edits.
void takeClickedColour(HWND dialog, const ChooserState& state, POINT at) {
    for (int i = 0; i < kBasicColumns * kBasicRows; ++i) {
        const RECT cell = cellOf(dialog, COLOR_BOX1, kBasicColumns, kBasicRows, i);
        // A caller's template may leave out a grid, so the control has to exist before a cell
        // counts as hit.
        if (::GetDlgItem(dialog, COLOR_BOX1) && ::PtInRect(&cell, at)) return showColour(dialog, basicColour(i));
    }
    for (int i = 0; i < kCustomColumns * kCustomRows; ++i) {
        const RECT cell = cellOf(dialog, COLOR_CUSTOM1, kCustomColumns, kCustomRows, i);
        if (::GetDlgItem(dialog, COLOR_CUSTOM1) && ::PtInRect(&cell, at))
            return showColour(dialog, state.cc->lpCustColors[i]);
    }
}

// Serves both the built-in and the caller's template. The state arrives with WM_INITDIALOG, is
// kept as a window property, and is dropped in WM_DESTROY.
INT_PTR CALLBACK chooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The property is set before the edits are filled, since their EN_CHANGE notifications
        // re-enter this procedure and need the state.
        auto* state = reinterpret_cast<ChooserState*>(lParam);
        ::SetProp(dialog, kStateProperty, state);
        showColour(dialog, state->cc->rgbResult);
        // At this message the hook receives the CHOOSECOLOR instead of the ChooserState, and its
        // result is ignored.
        if (state->cc->lpfnHook) state->cc->lpfnHook(dialog, message, wParam, reinterpret_cast<LPARAM>(state->cc));
        return TRUE;
    }
    ChooserState* state = stateOf(dialog);
    // Messages sent before WM_INITDIALOG find no state and get default handling.
    if (!state) return FALSE;
    // A nonzero answer from the hook ends the handling, so it can override drawing, clicks and the
    // buttons.
    if (state->cc->lpfnHook && state->cc->lpfnHook(dialog, message, wParam, lParam)) return TRUE;
    switch (message) {
        case WM_DRAWITEM: drawControl(dialog, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), *state); return TRUE;
        // Plain statics let mouse clicks through to the dialog, so the position is in the dialog's
        // client coordinates, as cellOf expects. The short casts keep negative coordinates
        // negative.
        case WM_LBUTTONDOWN: takeClickedColour(dialog, *state, POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}); return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case COLOR_RED:
                case COLOR_GREEN:
                case COLOR_BLUE:
                    if (HIWORD(wParam) == EN_CHANGE) ::InvalidateRect(::GetDlgItem(dialog, COLOR_CURRENT), nullptr, FALSE);
                    return TRUE;
                case COLOR_ADD:
                    // Written straight into the caller's or the shared array, so an added colour
                    // stays even if the dialog is then cancelled. After slot 15 the next one is
                    // slot 0.
                    state->cc->lpCustColors[state->nextCustom] = fieldsColour(dialog);
                    state->nextCustom = (state->nextCustom + 1) % 16;
                    ::InvalidateRect(::GetDlgItem(dialog, COLOR_CUSTOM1), nullptr, FALSE);
                    return TRUE;
                case IDOK:
                    // rgbResult is written only on OK; Cancel leaves the initial colour there.
                    state->cc->rgbResult = fieldsColour(dialog);
                    ::EndDialog(dialog, IDOK);
                    return TRUE;
                case IDCANCEL: ::EndDialog(dialog, IDCANCEL); return TRUE;
                default: return FALSE;
            }
        case WM_DESTROY: ::RemoveProp(dialog, kStateProperty); return FALSE;
        default: return FALSE;
    }
}

}  // namespace

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
    : CCommonDialog(parent), m_color(initial), m_dwFlags(flags) {
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
}

COLORREF* CColorDialog::GetSavedCustomColors() { return g_customColours; }

// Completes m_cc, runs the modal window and returns the dialog's result. Fields the caller has set
// in m_cc, such as owner, custom colours and template, are kept.
INT_PTR CColorDialog::ShowChooserWindow() {
    m_cc.Flags = m_dwFlags | CC_RGBINIT;
    m_cc.rgbResult = m_color;
    if (!m_cc.hwndOwner && m_pParentWnd) m_cc.hwndOwner = m_pParentWnd->m_hWnd;
    if (!m_cc.lpCustColors) m_cc.lpCustColors = GetSavedCustomColors();
    // Clearing the pointer when the flag is absent lets chooserProc test the pointer alone.
    if (!(m_cc.Flags & CC_ENABLEHOOK)) m_cc.lpfnHook = nullptr;
    ChooserState state{&m_cc};
    INT_PTR result;
    if ((m_cc.Flags & CC_ENABLETEMPLATE) && m_cc.lpTemplateName) {
        result = ::DialogBoxParam(m_cc.hInstance, m_cc.lpTemplateName, m_cc.hwndOwner, &chooserProc,
                                  reinterpret_cast<LPARAM>(&state));
    } else {
        // The last argument must equal the number of item calls below, because the dialog manager
        // reads exactly that many. Positions and sizes are in dialog units.
        ChooserTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 226, 162, "Color", 14);
        t.item(kStaticClass, 0xFFFF, SS_LEFT, 7, 4, 100, 8, "&Basic colors:");
        t.item(kStaticClass, COLOR_BOX1, SS_OWNERDRAW, 7, 14, 120, 72);
        t.item(kStaticClass, 0xFFFF, SS_LEFT, 7, 92, 100, 8, "&Custom colors:");
        t.item(kStaticClass, COLOR_CUSTOM1, SS_OWNERDRAW, 7, 102, 120, 26);
        t.item(kButtonClass, COLOR_ADD, BS_PUSHBUTTON | WS_TABSTOP, 7, 134, 120, 14, "&Add to Custom Colors");
        t.item(kStaticClass, COLOR_CURRENT, SS_OWNERDRAW, 140, 14, 79, 40);
        // Each label directly precedes its edit, so that its mnemonic moves the focus to that
        // edit.
        t.item(kStaticClass, 0xFFFF, SS_LEFT, 140, 64, 34, 8, "&Red:");
        t.item(kEditClass, COLOR_RED, WS_BORDER | WS_TABSTOP | ES_NUMBER, 178, 62, 30, 12);
        t.item(kStaticClass, 0xFFFF, SS_LEFT, 140, 80, 34, 8, "&Green:");
        t.item(kEditClass, COLOR_GREEN, WS_BORDER | WS_TABSTOP | ES_NUMBER, 178, 78, 30, 12);
        t.item(kStaticClass, 0xFFFF, SS_LEFT, 140, 96, 34, 8, "Bl&ue:");
        t.item(kEditClass, COLOR_BLUE, WS_BORDER | WS_TABSTOP | ES_NUMBER, 178, 94, 30, 12);
        t.item(kButtonClass, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 134, 38, 14, "OK");
        t.item(kButtonClass, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 181, 134, 38, 14, "Cancel");
        result = ::DialogBoxIndirectParam(nullptr, t.bytes(), m_cc.hwndOwner, &chooserProc,
                                          reinterpret_cast<LPARAM>(&state));
    }
    // Any other result, including a failure to create the window, leaves m_color as it was.
    if (result == IDOK) m_color = m_cc.rgbResult;
    return result;
}

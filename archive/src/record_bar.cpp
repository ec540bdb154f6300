/*
 * Runs a floating bar whose child controls show the current record as label and value pairs.
 * ShowRequest makes the window on demand through Make and MakeToolBar, fills it, shows it through
 * its frame and gives the focus to control 1000; when that control loses the focus, a posted
 * message decides whether the bar hides. Refresh compares the field names with builtNames_ and has
 * Fill make new line windows only when they differ. toolBar_ also serves as the sign that the bar
 * is ready: without it Fill returns at once and WM_PAINT goes to the base class.
 */
#include "record_bar.h"

#include <afx/bar_styles.h>
#include <afx/frame.h>
#include <afx/winapp.h>

#include "document.h"
#include "hosa/bars.h"
#include "record_bar_lines.h"
#include "texts.h"
#include "util.h"
#include "zylutil/stock_objects.h"

namespace {

constexpr DWORD kBarStyle = CBRS_BOTTOM;
constexpr DWORD kToolBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC;
constexpr DWORD kLineStyle = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP;
constexpr UINT kTitleString = 4182;
constexpr int kValueFont = 5, kLabelFont = 8;
// The module's font scale in percent; the record-entry dialogs may set it
// from the default GUI font, which is not done here.
constexpr int kFontScale = 100;
// Posted when control 1000 lost the focus, checked once the focus moved.
constexpr UINT kFocusLeftMessage = WM_APP + 0x45;

HFONT stockFont(int index) { return static_cast<HFONT>(utlGetStockObject(index)); }

HWND makeLine(HWND bar, int id, const std::string& text, const RECT& at, HFONT font) {
    const HWND line =
        ::CreateWindowEx(0, "STATIC", text.c_str(), kLineStyle, at.left, at.top, at.right - at.left, at.bottom - at.top,
                         bar, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (line) ::SendMessage(line, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return line;
}

}  // namespace

// Once its window exists the tool bar frees itself here, so CArcRecordBar only sets toolBar_ to
// null and must not delete it.
void CArcRecordToolBar::PostNcDestroy() { delete this; }

CArcRecordBar::CArcRecordBar() : panelBrush_(::CreateSolidBrush(kPanelColor)) {}

CArcRecordBar::~CArcRecordBar() {
    // The window goes before the brush, because painting and the control colour messages use
    // panelBrush_.
    Discard();
    ::DeleteObject(panelBrush_);
}

bool CArcRecordBar::IsShown() const { return m_hWnd && ::IsWindow(m_hWnd) && IsVisible(); }

int CArcRecordBar::ShowRequest(CArcDoc* archive, const POINT* point, bool show, bool activation) {
    if (!archive) return 0;
    const bool exists = m_hWnd && ::IsWindow(m_hWnd);
    if (!show) {
        if (exists) ShowThroughFrame(false);
        return 1;
    }
    if (!exists) {
        if (activation) return 1;
        if (!Make(point)) return 0;
        Fill(archive, true);
        ShowThroughFrame(true);
    } else if (!IsShown()) {
        if (activation) return 1;
        Refresh(archive);
        ShowThroughFrame(true);
    }
    // A bar already shown falls past both branches above: its values are not renewed, it only
    // takes the focus, also in the activation form.
    if (IsShown()) FocusBar();
    return 1;
}

bool CArcRecordBar::Make(const POINT* point) {
    auto* mainFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!mainFrame) return false;
    {
        arc::ResourceScope resources;
        if (!Create(mainFrame, kTemplateId, kBarStyle, kBarId)) return false;
    }
    // The point is taken in the new bar's own client co-ordinates and turned into screen ones for
    // floating. Without a point, a client corner at (200, 100) on the screen gives (200, 130).
    CPoint at = point ? CPoint(*point) : CPoint(0, 0);
    ClientToScreen(&at);
    at.y += 30;
    EnableDocking(0);
    const std::string title = arcUtil().GetString(kTitleString);
    SetWindowText(title.c_str());
    mainFrame->FloatControlBar(this, at, CBRS_ALIGN_TOP);
    // The floating frame shows the bar's title.
    if (const HWND floating = FloatingFrame()) ::SetWindowText(floating, title.c_str());
    // Discard removes the half-made window and its floating frame, so that the next show request
    // starts afresh.
    if (!MakeToolBar(mainFrame)) {
        Discard();
        return false;
    }
    return true;
}

bool CArcRecordBar::MakeToolBar(CFrameWnd* mainFrame) {
    auto* toolBar = new CArcRecordToolBar;
    if (!toolBar->Create(this, kToolBarStyle, kToolBarId)) {
        delete toolBar;
        return false;
    }
    // Set before the buttons are loaded: if that fails, Make's Discard destroys the tool bar as a
    // child of the bar.
    toolBar_ = toolBar;
    HOSAUpdateBarSize(toolBar, HOSABARSIZE_SMALL);
    if (!HOSASetButtons(toolBar, kToolBarId)) return false;
    const CSize size = toolBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    // Fill and Paint later read this window's height to place the lines and the panel below it.
    toolBar->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    toolBar->SetOwner(mainFrame);
    Invalidate();
    return true;
}

void CArcRecordBar::Discard() {
    builtNames_.clear();
    if (!m_hWnd || !::IsWindow(m_hWnd)) {
        toolBar_ = nullptr;
        return;
    }
    // The floating frame made for the bar goes with it.
    if (const HWND floating = FloatingFrame()) ::DestroyWindow(floating);
    // Destroying the floating frame takes the bar inside it along, so the handle is checked again;
    // a bar without such a frame is destroyed here.
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
    toolBar_ = nullptr;
}

HWND CArcRecordBar::FloatingFrame() const {
    const HWND root = ::GetAncestor(m_hWnd, GA_ROOT);
    // The dock site is ruled out so that Discard cannot destroy the main frame while the bar sits
    // in it.
    return root && root != m_hWnd && (!m_pDockSite || root != m_pDockSite->m_hWnd) ? root : nullptr;
}

void CArcRecordBar::ShowThroughFrame(bool show) {
    if (!m_hWnd || !::IsWindow(m_hWnd) || IsShown() == show) return;
    CFrameWnd* frame = GetDockingFrame();
    if (!frame) frame = m_pDockSite;
    if (!frame) return;
    CZylToolBar::ShowBar(frame, this, show, FALSE);
    // Without the application core's handler the frame shows it directly.
    if (IsShown() != show) frame->ShowControlBar(this, show, FALSE);
}

void CArcRecordBar::ShowForActiveArchive() {
    // With show false, ShowRequest gives 0 only when no archive is active; the bar is then hidden
    // directly.
    if (!ShowRequest(CArcUtil::GetActiveDoc(), nullptr, false, false)) ShowThroughFrame(false);
}

void CArcRecordBar::FocusBar() {
    if (const HWND control = ::GetDlgItem(m_hWnd, kFocusControlId)) ::SetFocus(control);
}

void CArcRecordBar::Refresh(CArcDoc* archive) {
    if (!archive) return;
    std::vector<RecordBarLine> lines;
    if (!recordBarLines(*archive, &lines)) return;
    bool sameFields = lines.size() == builtNames_.size();
    // Names are compared in order, so the same fields in another order also cause a rebuild.
    for (size_t i = 0; sameFields && i < lines.size(); ++i) sameFields = lines[i].name == builtNames_[i];
    Fill(archive, !sameFields);
}

void CArcRecordBar::Fill(CArcDoc* archive, bool rebuild) {
    if (!m_hWnd || !::IsWindow(m_hWnd) || !toolBar_ || !archive) return;
    std::vector<RecordBarLine> lines;
    if (!recordBarLines(*archive, &lines)) return;
    if (rebuild) {
        // Line windows have ids 0, 1, 2 and so on without gaps, so the first missing id ends the
        // loop. Seven fields need at most ids 0 to 13, far below controls 1000 and 1002.
        for (int id = 0;; ++id) {
            const HWND child = ::GetDlgItem(m_hWnd, id);
            if (!child) break;
            ::DestroyWindow(child);
        }
        builtNames_.clear();
        // Names of lines that do not fit are kept too; otherwise Refresh would see a different
        // count and rebuild every time.
        for (const RecordBarLine& line : lines) builtNames_.push_back(line.name);
    }
    RECT client, toolBarRect;
    ::GetClientRect(m_hWnd, &client);
    ::GetWindowRect(toolBar_->m_hWnd, &toolBarRect);
    const int width = client.right, height = client.bottom;
    const RecordBarGeometry g = recordBarGeometry(width, height, toolBarRect.bottom - toolBarRect.top, kFontScale);
    const HFONT valueFont = stockFont(kValueFont), labelFont = stockFont(kLabelFont);
    const HDC dc = ::GetDC(m_hWnd);
    int top = g.firstTop;
    for (size_t i = 0; i < lines.size(); ++i, top += g.lineStep) {
        const int labelId = static_cast<int>(2 * i), valueId = labelId + 1;
        if (rebuild) {
            if (!recordBarLineFits(top, g.lineHeight, height)) break;
            std::string label = lines[i].name;
            CArcUtil::FitText(dc, g.labelWidth - 5, &label, labelFont);
            makeLine(m_hWnd, labelId, label + ":", {10, top, 10 + g.labelWidth - 9, top + g.lineHeight + 1}, labelFont);
        }
        std::string value = lines[i].value;
        // With a client width of 300 the name column is 120: the value is cut to 165 pixels and
        // its window runs from 125 to 291.
        CArcUtil::FitText(dc, width - g.labelWidth - 15, &value, valueFont);
        if (rebuild) {
            makeLine(m_hWnd, valueId, value,
                     {g.labelWidth + 5, top, g.labelWidth + 5 + width - g.labelWidth - 14, top + g.lineHeight + 1},
                     valueFont);
        } else if (const HWND line = ::GetDlgItem(m_hWnd, valueId)) {
            ::SetWindowText(line, value.c_str());
        }
    }
    ::ReleaseDC(m_hWnd, dc);
    if (rebuild) UpdateWindow();
}

void CArcRecordBar::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT toolBarRect, panel;
    ::GetWindowRect(toolBar_->m_hWnd, &toolBarRect);
    ::GetClientRect(m_hWnd, &panel);
    ::SetBkMode(dc, TRANSPARENT);
    // The shadow is filled first, then the same rectangle, moved 3 pixels up and left, is drawn
    // over it as the panel. For a 300 by 200 client and a tool bar 26 high, the shadow spans (8,
    // 31) to (295, 195) and the panel (5, 28) to (292, 192).
    panel.left += 8;
    panel.top += toolBarRect.bottom - toolBarRect.top + 5;
    panel.right -= 5;
    panel.bottom -= 5;
    ::FillRect(dc, &panel, ::GetSysColorBrush(COLOR_BTNSHADOW));
    ::OffsetRect(&panel, -3, -3);
    const HGDIOBJ previous = ::SelectObject(dc, panelBrush_);
    ::Rectangle(dc, panel.left, panel.top, panel.right, panel.bottom);
    ::SelectObject(dc, previous);
    ::EndPaint(m_hWnd, &paint);
}

void CArcRecordBar::OnFocusLeft() {
    const HWND focus = ::GetFocus();
    if (focus && focus == ::GetDlgItem(m_hWnd, kFocusControlId)) return;
    const bool toToolBar = toolBar_ && focus && (focus == toolBar_->m_hWnd || ::IsChild(toolBar_->m_hWnd, focus));
    // A null focus, as when another application took it, hides the bar too.
    if (!toToolBar) ShowForActiveArchive();
}

void CArcRecordBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {
    for (const UINT id : {kFocusControlId, kToolBarId})
        if (const HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(control, TRUE);
}

BOOL CArcRecordBar::PreTranslateMessage(MSG* message) {
    if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) {
        ShowForActiveArchive();
        return TRUE;
    }
    return CDialogBar::PreTranslateMessage(message);
}

LRESULT CArcRecordBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            // Paint reads the tool bar's window, which does not exist yet while the bar is being
            // created.
            if (!toolBar_) break;
            Paint();
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
            if (toolBar_ && reinterpret_cast<HWND>(lParam) == toolBar_->m_hWnd) break;
            ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            // The lines get the panel's own brush as background, so they blend into it.
            return reinterpret_cast<LRESULT>(panelBrush_);
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                ShowForActiveArchive();
                return 0;
            }
            if (LOWORD(wParam) == kFocusControlId && HIWORD(wParam) == EN_KILLFOCUS) {
                // The focus has not moved yet: look where it went afterwards.
                ::PostMessage(m_hWnd, kFocusLeftMessage, 0, 0);
                return 0;
            }
            break;
        case kFocusLeftMessage: OnFocusLeft(); return 0;
        case WM_DESTROY:
            // The window can also go without Discard, for instance with its parent; clearing here
            // keeps later calls from using a tool bar that has deleted itself.
            toolBar_ = nullptr;
            builtNames_.clear();
            break;
        default: break;
    }
    return CDialogBar::WindowProc(message, wParam, lParam);
}

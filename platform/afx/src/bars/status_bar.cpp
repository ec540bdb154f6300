// Status bars: panes of text along the bottom of a frame.
#include "afx/bars.h"

// Keeps a list of panes and mirrors it to the Windows status bar control. A change of style, id or
// width goes through UpdateParts, which works out the part edges and sends the texts again, while
// a change of text alone sends just that pane. OnUpdateCmdUI offers the pane ids to the command
// handlers, whose answers come back through CStatusCmdUI as pane styles and text. SetIndicators
// has to fill the list first, as the accessors that use at() throw on an index out of range.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Room around a pane's text.
constexpr int kPanePadding = 8;

class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        UINT style = bar->GetPaneStyle(int(m_nIndex)) & ~SBPS_DISABLED;
        bar->SetPaneStyle(int(m_nIndex), on ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int check) override {
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        UINT style = bar->GetPaneStyle(int(m_nIndex)) & ~SBPS_POPOUT;
        bar->SetPaneStyle(int(m_nIndex), check ? style | SBPS_POPOUT : style);
    }
    void SetText(LPCSTR text) override { static_cast<CStatusBar*>(m_pOther)->SetPaneText(int(m_nIndex), text); }
};

int textWidth(HWND hwnd, const CString& text) {
    HDC dc = ::GetDC(hwnd);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    ::GetTextExtentPoint32(dc, text, text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    return int(size.cx);
}

}  // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 2;
    // The CBRS bits are stripped because the control would read them as styles of its own; the CCS
    // flags keep it from placing itself, so the frame's layout decides.
    DWORD windowStyle = (style & ~CBRS_ALL) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    return CreateBar(STATUSCLASSNAME, windowStyle, style, parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        Pane pane{ids ? ids[i] : 0, SBPS_NORMAL, 0, CString()};
        if (pane.id) {
            pane.text.LoadString(pane.id);
            pane.width = textWidth(m_hWnd, pane.text);
        } else if (i == 0) {
            // An id of 0 in first place makes the pane that stretches; in a later place it gives
            // an empty pane only as wide as the padding.
            pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        m_panes.push_back(pane);
    }
    UpdateParts();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id) return int(i);
    return -1;
}

UINT CStatusBar::GetItemID(int index) const { return m_panes.at(size_t(index)).id; }

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
    ::SendMessage(m_hWnd, SB_GETRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect));
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
    if (index < 0 || size_t(index) >= m_panes.size()) return FALSE;
    Pane& pane = m_panes[size_t(index)];
    // Update handlers may set the same text again and again; leaving here spares the control a
    // redraw.
    if (pane.text == (text ? text : "")) return TRUE;
    pane.text = text;
    if (update && m_hWnd) {
        // A disabled pane keeps its text but shows none, and UpdateParts brings it back once the
        // pane is enabled.
        LPCSTR shown = (pane.style & SBPS_DISABLED) ? "" : pane.text.GetString();
        SendMessage(SB_SETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(shown));
    }
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
    return index >= 0 && size_t(index) < m_panes.size() ? m_panes[size_t(index)].text : CString();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    const Pane& pane = m_panes.at(size_t(index));
    id = pane.id;
    style = pane.style;
    width = pane.width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    Pane& pane = m_panes.at(size_t(index));
    pane.id = id;
    pane.style = style;
    pane.width = width;
    UpdateParts();
}

UINT CStatusBar::GetPaneStyle(int index) const { return m_panes.at(size_t(index)).style; }

void CStatusBar::SetPaneStyle(int index, UINT style) {
    Pane& pane = m_panes.at(size_t(index));
    // UpdateParts sends the texts of the whole bar, so without this test each command update would
    // redraw it.
    if (pane.style == style) return;
    pane.style = style;
    UpdateParts();
}

void CStatusBar::UpdateParts() {
    if (!m_hWnd || m_panes.empty()) return;
    CRect client;
    GetClientRect(&client);
    int fixed = 0;
    for (const Pane& p : m_panes)
        if (!(p.style & SBPS_STRETCH)) fixed += p.width + kPanePadding;
    // With a client 600 wide, a stretching pane first and then panes of 40 and 60, fixed is 48 +
    // 68 = 116, stretch is 484 and the right edges are 484, 532 and 600. A bar that is too narrow
    // gives a stretch of 0.
    int stretch = std::max(0, int(client.Width()) - fixed);
    std::vector<INT> edges;
    int x = 0;
    for (const Pane& p : m_panes) {
        x += (p.style & SBPS_STRETCH) ? stretch : p.width + kPanePadding;
        edges.push_back(x);
    }
    SendMessage(SB_SETPARTS, WPARAM(edges.size()), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t i = 0; i < m_panes.size(); ++i) {
        LPCSTR shown = (m_panes[i].style & SBPS_DISABLED) ? "" : m_panes[i].text.GetString();
        SendMessage(SB_SETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(shown));
    }
}

void CStatusBar::OnSize(UINT, int, int) {
    Default();
    UpdateParts();
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    CSize size = CControlBar::CalcFixedLayout(stretch, horz);
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    CRect inside;
    CalcInsideRect(inside, horz);
    // `inside` starts empty, so taking the borders off leaves a negative height and subtracting it
    // adds them: with borders of 4 in all and a font 16 high, 16 + 4 + 4 = 24.
    size.cy = tm.tmHeight + 4 - inside.Height();
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(m_panes.size());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // FALSE leaves a pane whose id has no handler as it is instead of disabling it.
        state.DoUpdate(target, FALSE);
    }
}

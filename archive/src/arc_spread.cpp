#include "arc_spread.h"

#include <spread/spread.h>

#include <set>

#include "hosa/hooks.h"

IMPLEMENT_DYNAMIC(TSpread, CWnd)
IMPLEMENT_DYNAMIC(CArcSpread, TSpread)

namespace arc_spread {

// The host's idle tick: joined once for the whole module while a grid's
// size change waits to be taken into its view's rows.
constexpr UINT kIdleEvent = 14021;
HHOSAHOOK g_idleHook = nullptr;
std::set<CArcSpread*> g_waiting;
// While the tick runs its handle must stay valid for passing the event on.
bool g_inTick = false;

void joinIdle() {
    if (!g_idleHook) g_idleHook = menuSetHook(kIdleEvent, &arcSpreadIdleTick);
}

void leaveIdleWhenDone() {
    if (g_inTick || !g_waiting.empty() || !g_idleHook) return;
    menuRemoveHook(g_idleHook);
    g_idleHook = nullptr;
}

}  // namespace arc_spread

BOOL TSpread::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!spreadRegister()) return FALSE;
    return CWnd::Create(SPREAD_CLASS, "", style, rect, parent, id);
}

WNDPROC* TSpread::GetSuperWndProcAddr() { return CWnd::GetSuperWndProcAddr(); }

BEGIN_MESSAGE_MAP(CArcSpread, TSpread)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CArcSpread::~CArcSpread() {
    arc_spread::g_waiting.erase(this);
    arc_spread::leaveIdleWhenDone();
}

void CArcSpread::SetResized(bool resized) {
    resized_ = resized ? 1 : 0;
    if (resized) {
        arc_spread::g_waiting.insert(this);
        arc_spread::joinIdle();
    } else {
        arc_spread::g_waiting.erase(this);
        arc_spread::leaveIdleWhenDone();
    }
}

void CArcSpread::OnSize(UINT, int, int) {
    Default();
    SetResized(true);
}

void CArcSpread::OnDestroy() {
    SetResized(false);
    Default();
}

void CArcSpread::OnLButtonDblClk(UINT, CPoint point) {
    Default();
    SPREAD_CELL cell{-1, -1};
    if (!spreadCellFromPoint(m_hWnd, point.x, point.y, &cell.column, &cell.row)) return;
    if (CWnd* parent = GetParent()) parent->SendMessage(kSpreadDoubleClick, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&cell));
}

void CArcSpread::OnKeyDown(UINT, UINT, UINT) {
    int column = 0, before = 0;
    spreadGetActiveCell(m_hWnd, &column, &before);
    Default();
    if (!m_hWnd) return;  // the parent may have destroyed the grid
    int after = 0;
    spreadGetActiveCell(m_hWnd, &column, &after);
    if (after == before || after < 1) return;
    SPREAD_ROWCLICK click{column, after, before, after};
    if (CWnd* parent = GetParent()) parent->SendMessage(SPN_ROWCLICK, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&click));
}

LRESULT CALLBACK arcSpreadIdleTick(LPARAM argument) {
    const HHOSAHOOK hook = arc_spread::g_idleHook;
    arc_spread::g_inTick = true;
    // A copy: a view clears its grid's flag while it is told.
    const std::set<CArcSpread*> waiting = arc_spread::g_waiting;
    for (CArcSpread* grid : waiting) {
        if (!arc_spread::g_waiting.count(grid) || !grid->m_hWnd) continue;
        if (CWnd* parent = grid->GetParent()) parent->SendMessage(kSpreadResized, grid->GetDlgCtrlID(), 0);
        grid->SetResized(false);
    }
    const LRESULT answer = hook ? menuCallNextHook(hook, argument) : 0;
    arc_spread::g_inTick = false;
    arc_spread::leaveIdleWhenDone();
    return answer;
}

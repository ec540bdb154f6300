#include "arc_spread.h"

#include <spread/spread.h>

IMPLEMENT_DYNAMIC(TSpread, CWnd)
IMPLEMENT_DYNAMIC(CArcSpread, TSpread)

BOOL TSpread::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!spreadRegister()) return FALSE;
    return CWnd::Create(SPREAD_CLASS, "", style, rect, parent, id);
}

WNDPROC* TSpread::GetSuperWndProcAddr() { return CWnd::GetSuperWndProcAddr(); }

BEGIN_MESSAGE_MAP(CArcSpread, TSpread)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CArcSpread::~CArcSpread() = default;

void CArcSpread::SetResized(bool resized) { resized_ = resized ? 1 : 0; }

void CArcSpread::OnSize(UINT, int, int) {}

void CArcSpread::OnDestroy() {}

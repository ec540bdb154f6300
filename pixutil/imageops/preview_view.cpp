// The preview view: shows its owner's bitmap, and takes the bitmap, its
// palette and redraw requests through private messages.
#include <pixutil/bridge.h>
#include <pixutil/windows.h>

#include "preview_window.h"

// Paints a bitmap owned by someone else, driven by messages from the window's user. The view
// stores just the pointer, so the bitmap must stay valid until it is replaced or the view is gone.
// Setting the bitmap does not repaint; a redraw request does.
IMPLEMENT_DYNCREATE(CViewBmpx, CPaletteView)

BEGIN_MESSAGE_MAP(CViewBmpx, CPaletteView)
    ON_MESSAGE(BMPX_PREVIEW_SETBITMAP, &CViewBmpx::OnSetBitmap)
    ON_MESSAGE(BMPX_PREVIEW_REDRAW, &CViewBmpx::OnRedraw)
    ON_MESSAGE(BMPX_PREVIEW_GETDC, &CViewBmpx::OnGetDC)
    ON_MESSAGE(BMPX_PREVIEW_SETPALETTE, &CViewBmpx::OnSetPalette)
END_MESSAGE_MAP()

void CViewBmpx::OnDraw(CDC* dc)
{
    if (m_bitmap) bmpxDisplayBitmap(m_hWnd, dc->GetSafeHdc(), m_palette, m_bitmap, nullptr, nullptr);
}

LRESULT CViewBmpx::OnSetBitmap(WPARAM, LPARAM bitmap)
{
    m_bitmap = reinterpret_cast<const KITBITMAP*>(bitmap);
    return 1;
}

LRESULT CViewBmpx::OnRedraw(WPARAM, LPARAM)
{
    // No background erase, and UpdateWindow paints before the sender's SendMessage returns.
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
    return 1;
}

LRESULT CViewBmpx::OnGetDC(WPARAM dc, LPARAM)
{
    if (auto* out = reinterpret_cast<HDC*>(dc)) *out = ClientDC();
    return 1;
}

LRESULT CViewBmpx::OnSetPalette(WPARAM owned, LPARAM palette)
{
    ReplacePalette(reinterpret_cast<HPALETTE>(palette));
    if (auto* flag = reinterpret_cast<BOOL*>(owned)) *flag = TRUE;
    return 1;
}

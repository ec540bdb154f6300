// The palette and client device context shared by the library's views.
#include "preview_palette_view.h"

// Keeps a device context and a palette for as long as the view's window lives. The palette is
// realised again when it is replaced, when the view is activated and when the system reports a
// palette change; all these paths go through RealizePaintPalette.
IMPLEMENT_DYNAMIC(CPaletteView, CView)

BEGIN_MESSAGE_MAP(CPaletteView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

BOOL CPaletteView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CView::PreCreateWindow(cs)) return FALSE;
    // With CS_OWNDC the window has one private context, so a palette selected into it stays
    // selected between paints.
    cs.lpszClass = AfxRegisterWndClass(CS_OWNDC, ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

int CPaletteView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1) return -1;
    m_clientDC = new CClientDC(this);
    // Returning -1 makes the window's creation fail, so a created view has a usable context.
    return m_clientDC->GetSafeHdc() ? 0 : -1;
}

void CPaletteView::OnDestroy()
{
    delete m_clientDC;
    m_clientDC = nullptr;
    if (m_palette) ::DeleteObject(m_palette);
    m_palette = nullptr;
    CView::OnDestroy();
}

void CPaletteView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    m_clientWidth = cx;
    m_clientHeight = cy;
}

bool CPaletteView::RealizePaintPalette(HDC dc, BOOL background)
{
    if (!m_palette || !dc || !::SelectPalette(dc, m_palette, background)) return false;
    if (::RealizePalette(dc) != GDI_ERROR) ::UpdateColors(dc);
    return true;
}

void CPaletteView::ReplacePalette(HPALETTE palette)
{
    if (m_palette) ::DeleteObject(m_palette);
    m_palette = palette;
    RealizePaintPalette(ClientDC(), FALSE);
}

void CPaletteView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    CView::OnActivateView(activate, activateView, deactiveView);
    if (activate) RealizePaintPalette(ClientDC(), FALSE);
}

BOOL CPaletteView::OnQueryNewPalette()
{
    RealizePaintPalette(ClientDC(), FALSE);
    return FALSE;
}

void CPaletteView::OnPaletteChanged(CWnd* focusWnd)
{
    // Realising can itself send this message, so the view skips changes it caused, which would
    // otherwise loop. For others' changes it realises as a background window.
    if (focusWnd != this) RealizePaintPalette(ClientDC(), TRUE);
}

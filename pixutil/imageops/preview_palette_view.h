#pragma once
// A view that paints with a palette of its own through a client device
// context that it keeps while its window lives: the base of the preview
// and row display views.
#include <afx/gdi.h>
#include <afx/view.h>

class CPaletteView : public CView {
    DECLARE_DYNAMIC(CPaletteView)
public:
    // The paint palette (owned; 0 when none).
    HPALETTE PaintPalette() const { return m_palette; }
    // The client device context's handle; 0 before the window exists.
    HDC ClientDC() const { return m_clientDC ? m_clientDC->GetSafeHdc() : nullptr; }
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }

    // The palette (0 for none) replaces the paint palette, which is
    // deleted; a new one is selected and realised on the client context.
    void ReplacePalette(HPALETTE palette);

    // A window class of its own device context: the one the view keeps.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* focusWnd);

protected:
    CPaletteView() = default;
    // Selects the paint palette into `dc` and realises it; the context's
    // colours follow when the realisation worked. False without a palette
    // or when it cannot be selected.
    bool RealizePaintPalette(HDC dc, BOOL background);

    HPALETTE m_palette = nullptr;
    CClientDC* m_clientDC = nullptr;
    int m_clientWidth = 0;
    int m_clientHeight = 0;

    DECLARE_MESSAGE_MAP()
};

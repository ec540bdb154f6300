#pragma once
// The spectrum window's tool bar: the buttons of bar 7515, a drop-down
// list of the active spectrum's overlays standing on the place of button
// 7514, and the auto-repeat of the four zoom buttons while one is held.
#include <afx/controls.h>

#include "zylmain/toolbar.h"

// The overlay box: each entry's item data is an overlay index of the
// active slot; choosing an entry makes it the slot's current overlay.
class CVurOverlayCombo : public CComboBox {
public:
    CVurOverlayCombo();
    ~CVurOverlayCombo() override;
    CVurOverlayCombo(const CVurOverlayCombo&) = delete;
    CVurOverlayCombo& operator=(const CVurOverlayCombo&) = delete;

    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSelectionChange();
    DECLARE_MESSAGE_MAP()
};

class CVurToolBar : public CZylToolBar {
public:
    static constexpr UINT kOverlayBoxId = 7514;
    static constexpr int kOverlayBoxWidth = 140;
    static constexpr int kOverlayBoxListHeight = 150;
    static constexpr UINT_PTR kRepeatTimer = 5000;
    static constexpr UINT kRepeatInterval = 250;  // milliseconds

    CVurToolBar();
    ~CVurToolBar() override;

    CVurOverlayCombo m_overlayBox;
    DWORD m_firstTick = 1;     // the repeat timer has not fired since the button went down
    LONG m_repeatCommand = -1;  // the zoom command being repeated, -1 none
    RECT m_repeatRect{};       // the held button, screen coordinates

    // Puts the overlay box on the place of button 7514 (a separator as wide
    // as the box); a bar without that button leaves the box where it is.
    void PlaceOverlayBox();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnBarChange(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void StopRepeating();
};

// Sends a message to the overlay box's window; 0 when there is no box.
LRESULT vurOverlayComboSend(UINT message, WPARAM wParam, LPARAM lParam);

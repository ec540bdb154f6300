#pragma once
// Base classes of the product line's property sheets and pages, and the
// window that the product line's messages belong to.
#include <afx/propsheet.h>

extern "C" {

// The active document window of the application's main frame; the main
// window when no document window is active; NULL without a main window.
HWND utlGetActiveFrameChild(void);

}  // extern "C"

// A property page that answers its Help button with its help context.
class CZylPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CZylPropertyPage)
public:
    CZylPropertyPage() = default;
    explicit CZylPropertyPage(UINT templateId, UINT helpContext = 0);

    UINT m_nHelpContext = 0;

protected:
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};

// A property sheet whose Apply button can be hidden.
class CZylPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CZylPropertySheet)
public:
    CZylPropertySheet() = default;
    CZylPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);

    void HideApplyButton() { m_dwFlags |= PSH_NOAPPLYNOW; }
};

// The product line's sheets and pages, and the owner of its messages.
#include "zylutil/sheets.h"

#include <afx/mdi.h>
#include <afx/winapp.h>

#include "zylutil/help.h"

// Connects property pages to their help topics and finds the window that should own the product's
// messages. A page passes the help context given at construction when its Help button is pressed.
IMPLEMENT_DYNAMIC(CZylPropertyPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CZylPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CZylPropertyPage, CPropertyPage)
ON_COMMAND(IDHELP, &CZylPropertyPage::OnHelp)
END_MESSAGE_MAP()

CZylPropertyPage::CZylPropertyPage(UINT templateId, UINT helpContext)
    : CPropertyPage(templateId), m_nHelpContext(helpContext) {}

void CZylPropertyPage::OnHelp() { utlShowHelp(0x0001 /* HELP_CONTEXT */, m_nHelpContext, nullptr, 0); }

CZylPropertySheet::CZylPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

HWND utlGetActiveFrameChild(void) {
    CWnd* main = AfxGetMainWnd();
    if (!main) return nullptr;
    if (main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
        HWND client = static_cast<CMDIFrameWnd*>(main)->m_hWndMDIClient;
        // The MDI client returns null when no child is open; the main window then serves, as it
        // does for a frame that is not MDI.
        HWND active = client ? reinterpret_cast<HWND>(::SendMessage(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
        if (active) return active;
    }
    return main->m_hWnd;
}

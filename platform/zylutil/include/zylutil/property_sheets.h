#pragma once
// The property sheets and pages of the product line: a page answers its
// Help button with its help context; the sheet hides its Apply button and tells which page was shown last; pages can be
// inserted at a position, as the host's option sheets take them from the
// libraries.
#include "afx/propsheet.h"


class CZylPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CZylPropertyPage)
public:
    CZylPropertyPage() = default;
    explicit CZylPropertyPage(UINT templateId, UINT helpContext = 0)
        : CPropertyPage(templateId), m_nHelpContext(helpContext) {}

    UINT m_nHelpContext = 0;

protected:
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};

class CZylPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CZylPropertySheet)
public:
    explicit CZylPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);

    // Asks for the sheet to come back where it was last shown. The window
    // system places sheets itself, so the stand-in only notes the wish.
    void EnableStorePos(LPCSTR, POINT) {}
    // The sheet opens at *position (unless its x is 32766: none stored) and
    // stores its top-left corner there when it closes.
    void EnableStorePos(POINT* position) { m_pStorePos = position; }
    // Inserts a page before the page at `position` (at the end when there
    // are fewer pages).
    void InsertPageAt(CPropertyPage* page, int position);
    // The page shown when the sheet closed.
    int LastActivePage() const { return m_nLastPage; }

    afx_msg void OnDestroy();
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    int m_nLastPage = 0;
    POINT* m_pStorePos = nullptr;
};

extern "C" {

// Inserts or removes a page of a sheet (a sheet of the product line takes
// the position; others append). FALSE without a sheet or page.
BOOL dlgInsertPageAt(CPropertySheet* sheet, CPropertyPage* page, int position);
BOOL dlgRemovePage(CPropertySheet* sheet, CPropertyPage* page);
// Appends a page to a sheet. FALSE without a sheet or page.
BOOL dlgAddPage(CPropertySheet* sheet, CPropertyPage* page);
// Help on a dialog's topic (no help viewer: logged, FALSE).
BOOL ShowHelp(int kind, DWORD context);

}  // extern "C"

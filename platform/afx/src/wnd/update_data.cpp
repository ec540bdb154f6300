// Data exchange between a window's child controls and its members: dialogs,
// form views and property pages share it.
#include "afx/dialog.h"
#include "afx/exception.h"

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CException* e) {
        // The failing exchange already told the user (CUserException);
        // anything else is reported here once.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError();
        e->Delete();
        return FALSE;
    }
}

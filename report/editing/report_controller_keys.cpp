// The report controller's keys: F2 edits the one selected text in place;
// the arrow keys ask the module to move the selection (Shift: farther).
#include "report_controller.h"

#include "report_errors.h"
#include "text_component.h"

#include <afx/winapp.h>

namespace {

// The module's command for an arrow key; 0 for any other key.
UINT arrowCommand(UINT key) {
    switch (key) {
        case VK_UP: return 1558;
        case VK_DOWN: return 1559;
        case VK_LEFT: return 1560;
        case VK_RIGHT: return 1561;
        default: return 0;
    }
}

}  // namespace

void CZylReportController::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    try {
        CODController::OnKeyDown(key, repeat, flags);
        const CODComponentSet& selection = GetSelection();
        if (selection.GetSize() == 0) return;
        if (key == VK_F2) {
            if (selection.GetSize() == 1 && EditInPlace(dynamic_cast<CZylReportTextComponent*>(selection.GetAt(0))))
                if (HWND window = GetWindow()) ::InvalidateRect(window, nullptr, TRUE);
            return;
        }
        const UINT command = arrowCommand(key);
        if (!command) return;
        if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->SendMessage(WM_COMMAND, command, 0);
        if (CODModel* model = GetKitModel()) model->UpdateAllViews(OD_UPDATE_ALL);
        if (HWND window = GetWindow()) ::UpdateWindow(window);
    } catch (CException* e) {
        repReportException(e);
    }
}

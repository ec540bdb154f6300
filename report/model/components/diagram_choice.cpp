// A diagram component takes its picture from a diagram the user chooses
// among the open ones, or from a diagram file.
#include "diagram_component.h"

#include "diagram_document.h"
#include "report_module.h"
#include "select_picture_dialogs.h"

#include <afx/module_state.h>
#include <zylbase/file_types.h>
#include <zylmain/documents.h>

#include <vector>

namespace {

constexpr DWORD kTitleSize = 200;
constexpr int kKitPictureProperty = 12;

BOOL listDiagram(HWND window, DWORD subDoc, LPARAM lParam) {
    auto* diagrams = reinterpret_cast<std::vector<CRepSelectPictureDlg::Entry>*>(lParam);
    char title[kTitleSize] = "";
    docGetTitle(window, title, sizeof title, subDoc);
    diagrams->push_back({title, reinterpret_cast<UINT_PTR>(window)});
    return TRUE;
}

// The open diagram windows with their titles, in the core's order.
std::vector<CRepSelectPictureDlg::Entry> openDiagrams() {
    std::vector<CRepSelectPictureDlg::Entry> diagrams;
    docEnum(&listDiagram, reinterpret_cast<LPARAM>(&diagrams), DOCTYPE_DIAGRAM, 0);
    return diagrams;
}

}  // namespace

void repInitPictureComponent(CODComponent* component) {
    if (component) component->SetValue(kKitPictureProperty, 1);
}

BOOL CZylReportDiagramComponent::ChooseDiagram(BOOL force) {
    const std::vector<CRepSelectPictureDlg::Entry> diagrams = openDiagrams();
    if (diagrams.empty()) return FALSE;
    if (diagrams.size() == 1 && !force) return SetDiagram(reinterpret_cast<HWND>(diagrams.front().source)) == 0;
    HWND chosen = nullptr;
    {
        CAfxResourceScope resources(repGetModule().GetResourceHandle());
        CDlgSelectDiagram dialog(diagrams);
        if (dialog.DoModal() != IDOK) return FALSE;
        chosen = reinterpret_cast<HWND>(dialog.GetChosenSource());
    }
    // The window was listed when the dialog opened; SetDiagram takes it
    // only while it still is a diagram window.
    return SetDiagram(chosen) == 0;
}

void CZylReportDiagramComponent::LoadDiagramFile(LPCSTR path) {
    if (!path || sysFileToMDIType(0, path, 0) != DOCTYPE_DIAGRAM) return;
    const CRepDiagramDocument diagram(path, CRepDiagramDocument::Naming::kFileOnly);
    if (!diagram.GetWindow() || SetDiagram(diagram.GetWindow()) != 0) ClearPicture();
}

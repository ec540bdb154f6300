/*
 * Collects the page's named diagram components, lets the user pair one with a diagram in a dialog,
 * and has repInsertDiagram fill it; each way of not filling it except cancelling ends with a
 * message.
 */
#include "insert_diagram_dialog.h"

#include "diagram_component.h"
#include "exports_pictures.h"
#include "picture_source_dialog.h"
#include "report_module.h"

#include <afx/module_state.h>

namespace {

constexpr CRepPictureSourceDlg::Controls kDiagramControls{240, 241};
constexpr UINT kStrNoDiagramComponent = 2778, kStrNoDiagramNamed = 2779, kStrDiagramRefused = 2780;

bool namesDiagram(const std::string& text) {
    if (!text.empty()) return true;
    repTellUser(kStrNoDiagramNamed);
    return false;
}

}  // namespace

LRESULT repInsertDiagramIntoComponent() {
    std::vector<std::string> components = repNamedComponentsOfPage(
        true, [](CODComponent& c) { return dynamic_cast<CZylReportDiagramComponent*>(&c) != nullptr; });
    if (components.empty()) {
        repTellUser(kStrNoDiagramComponent);
        return kPictureNotFilled;
    }
    // Both strings are declared outside the block because the dialog ends with it. The module's
    // resources are also in force only inside the block, so the insertion runs after they are
    // released.
    std::string component, diagram;
    {
        CAfxResourceScope resources(repGetResourceHandle());
        CRepPictureSourceDlg dialog(kInsertDiagramDialog, kDiagramControls, std::move(components), &namesDiagram);
        if (dialog.DoModal() != IDOK) return kPictureCancelled;
        component = dialog.GetComponent();
        diagram = dialog.GetSource();
    }
    if (repInsertDiagram(component.c_str(), diagram.c_str())) return kPictureFilled;
    repTellUser(kStrDiagramRefused, component.c_str(), diagram.c_str());
    return kPictureNotFilled;
}

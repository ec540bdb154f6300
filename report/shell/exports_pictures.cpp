#include "exports_pictures.h"

#include "diagram_component.h"
#include "diagram_document.h"
#include "graph_component.h"
#include "named_component.h"
#include "spectrum_module.h"

namespace {

constexpr int kNotTaken = 1001;

}  // namespace

extern "C" {

BOOL WINAPI repInsertDiagram(LPCSTR componentName, LPCSTR diagram) {
    if (!diagram) return FALSE;
    return repFillNamedComponent(componentName, false, [diagram](CODComponent& component) {
        auto* target = dynamic_cast<CZylReportDiagramComponent*>(&component);
        if (!target) return kNotTaken;
        const CRepDiagramDocument document(diagram);
        return document.GetWindow() ? target->SetDiagram(document.GetWindow()) : kNotTaken;
    });
}

BOOL WINAPI repInsertGraph(LPCSTR componentName, WORD graph) {
    if (graph == 0 || graph > repSpectrumCount()) return FALSE;
    return repFillNamedComponent(componentName, true, [graph](CODComponent& component) {
        auto* target = dynamic_cast<CZylReportSpectraComponent*>(&component);
        return target ? target->SetGraph(graph) : kNotTaken;
    });
}

}  // extern "C"

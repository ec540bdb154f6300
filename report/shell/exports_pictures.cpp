/*
 * Each export checks its arguments, then has repChangeNamedComponent find the component and run a
 * lambda that casts it to the expected kind and hands it the picture's source; a component of
 * another kind gives FALSE.
 */
#include "exports_pictures.h"

#include "diagram_component.h"
#include "diagram_document.h"
#include "exports_components.h"
#include "graph_component.h"
#include "spectrum_module.h"

extern "C" {

BOOL WINAPI repInsertDiagram(LPCSTR componentName, LPCSTR diagram) {
    if (!diagram) return FALSE;
    return repChangeNamedComponent(componentName, false, [diagram](CODComponent& component) {
        auto* target = dynamic_cast<CZylReportDiagramComponent*>(&component);
        if (!target) return FALSE;
        // This object lives until the lambda returns, so it outlasts the SetDiagram call that uses
        // its window.
        const CRepDiagramDocument document(diagram);
        return document.GetWindow() && target->SetDiagram(document.GetWindow()) == 0 ? TRUE : FALSE;
    });
}

BOOL WINAPI repInsertGraph(LPCSTR componentName, WORD graph) {
    if (graph == 0 || graph > repSpectrumCount()) return FALSE;
    return repChangeNamedComponent(componentName, true, [graph](CODComponent& component) {
        auto* target = dynamic_cast<CZylReportSpectraComponent*>(&component);
        return target && target->SetGraph(graph) == 0 ? TRUE : FALSE;
    });
}

}  // extern "C"

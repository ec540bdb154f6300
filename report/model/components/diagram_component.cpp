/*
 * Supplies what sets a diagram apart from the chart picture it derives from: the document type,
 * icon and error locations, and the capture whose metafile goes to KeepPicture for keeping.
 */
#include "diagram_component.h"

#include "diagram_snapshot.h"

#include <afx/archive.h>
#include <zylmain/documents.h>

IMPLEMENT_SERIAL(CZylReportDiagramComponent, CZylReportChartPicture, 3 | VERSIONABLE_SCHEMA)

CZylReportDiagramComponent::CZylReportDiagramComponent()
    : CZylReportChartPicture(
          Kind{.documentType = DOCTYPE_DIAGRAM,
               .placeholderIcon = 1011, .damagedBlockLocation = 5250022, .refusedLocation = 5250041}) {}

CString CZylReportDiagramComponent::GetType() const { return "Diagram"; }

int CZylReportDiagramComponent::SetDiagram(HWND window) {
    return KeepPicture(repTakeDiagramPicture(window));
}

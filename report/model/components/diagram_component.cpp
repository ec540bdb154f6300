#include "diagram_component.h"

#include "diagram_snapshot.h"

#include <afx/archive.h>

namespace {

constexpr UINT kDiagramPlaceholderIcon = 1011;
constexpr LONG kDamagedDiagramBlock = 5250022;
constexpr LONG kDiagramRefused = 5250041;

}  // namespace

IMPLEMENT_SERIAL(CZylReportDiagramComponent, CZylReportChartPicture, 3 | VERSIONABLE_SCHEMA)

CZylReportDiagramComponent::CZylReportDiagramComponent()
    : CZylReportChartPicture(kDiagramPlaceholderIcon, kDamagedDiagramBlock) {}

CString CZylReportDiagramComponent::GetType() const { return "Diagram"; }

int CZylReportDiagramComponent::SetDiagram(HWND window) {
    return KeepPicture(repTakeDiagramPicture(window), kDiagramRefused);
}

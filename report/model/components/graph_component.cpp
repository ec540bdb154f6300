#include "graph_component.h"

#include "report_errors.h"
#include "spectrum_module.h"

#include <afx/archive.h>

namespace {

constexpr UINT kGraphPlaceholderIcon = 1008;
constexpr LONG kDamagedGraphBlock = 5230012;
constexpr LONG kNoMetafileFunction = 5230021;
constexpr LONG kGraphRefused = 5230022;
constexpr int kNoGraph = 1001;

}  // namespace

IMPLEMENT_SERIAL(CZylReportSpectraComponent, CZylReportChartPicture, 3 | VERSIONABLE_SCHEMA)

CZylReportSpectraComponent::CZylReportSpectraComponent()
    : CZylReportChartPicture(kGraphPlaceholderIcon, kDamagedGraphBlock) {}

CString CZylReportSpectraComponent::GetType() const { return "Graph"; }

int CZylReportSpectraComponent::SetGraph(WORD number) {
    const RepSpectrumMetafileProc render = repBindSpectrumMetafile();
    if (!render) repThrowError(1001, kNoMetafileFunction);
    if (number == 0) return kNoGraph;
    return KeepPicture(render(WORD(number - 1)), kGraphRefused);
}

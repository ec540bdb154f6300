/*
 * Has the spectrum module render a graph and hands the result to the picture base class, which
 * receives the document type, placeholder icon and error locations at construction.
 */
#include "graph_component.h"

#include "report_errors.h"
#include "spectrum_module.h"

#include <afx/archive.h>
#include <zylmain/documents.h>

namespace {

constexpr LONG kNoMetafileFunction = 5230021;
constexpr int kNoGraph = 1001;

}  // namespace

IMPLEMENT_SERIAL(CZylReportSpectraComponent, CZylReportChartPicture, 3 | VERSIONABLE_SCHEMA)

CZylReportSpectraComponent::CZylReportSpectraComponent()
    : CZylReportChartPicture(
          Kind{.documentType = DOCTYPE_SPECTRUM,
               .placeholderIcon = 1008, .damagedBlockLocation = 5230012, .refusedLocation = 5230022}) {}

CString CZylReportSpectraComponent::GetType() const { return "Graph"; }

int CZylReportSpectraComponent::SetGraph(WORD number) {
    const RepSpectrumMetafileProc render = repBindSpectrumMetafile();
    if (!render) repThrowError(1001, kNoMetafileFunction);
    if (number == 0) return kNoGraph;
    // Graph numbers start at 1 here but at 0 for the renderer; returning early on 0 keeps the
    // subtraction from wrapping to 65535.
    return KeepPicture(render(WORD(number - 1)));
}

// The active spectrum as a new diagram document: one data set drawn as a
// line over the spectrum's x values, with a y range widened to whole ticks.
#include <cmath>
#include <cstdio>
#include <string>

#include "commands.h"
#include "helpers.h"
#include "module.h"
#include "processing.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zyldiagr/zyldiagr.h"

namespace spectra_diagram_export {

// "text [unit]", "text", "[unit]" or nothing.
std::string axisTitle(const char* text, const char* unit) {
    const bool hasText = text && text[0], hasUnit = unit && unit[0];
    if (hasText && hasUnit) return std::string(text) + " [" + unit + "]";
    if (hasText) return text;
    if (hasUnit) return std::string("[") + unit + "]";
    return {};
}

}  // namespace spectra_diagram_export

void vurDiagramRange(double smallest, double largest, double* low, double* high) {
    // A constant spectrum has no span to divide into ticks: it gets the
    // height the graph's own y range gives it.
    if (largest - smallest < 1e-10) largest = largest <= 1e-10 ? 1.0 : 1.1 * largest;
    if (largest - smallest < 1e-10) smallest = largest - 1.0;
    const double t = (largest - smallest) * 0.25;
    const double p = std::pow(10.0, std::floor(std::log10(t)));
    const double r = t / p;
    const double factor = r < 1.5 ? 1 : r < 3.5 ? 2 : r < 7.5 ? 5 : 10;
    const double d = factor * p;
    double top = largest - std::fmod(largest, d) + d;
    if (top < 0) top -= d;
    *high = top;
    *low = smallest >= 0 ? smallest - std::fmod(smallest, d) : smallest - d - std::fmod(smallest, d);
}

BOOL vurExportToDiagram() {
    namespace sd = spectra_diagram_export;
    spectra::ResourceScope resources;
    const WORD active = static_cast<WORD>(vurActiveIndex() + 1);
    tagSPCSLOT* s = vurActiveSlot();
    if (!s || !s->inUse || s->locked) return FALSE;
    const DWORD n = s->header.channels;
    if (s->values.size() < n || n == 0) {
        OutOfMemoryError();
        return FALSE;
    }
    HWND window = dgmCreateWindow(nullptr);
    if (!window) {
        vurWarning(nullptr, 3019, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    char current[256] = "";
    ::GetWindowText(window, current, sizeof current);
    char number[64];
    std::snprintf(number, sizeof number, vurLoadString(1512), static_cast<unsigned>(active));
    const std::string title = std::string(current) + number + s->header.title;
    ::SetWindowText(window, title.c_str());
    dgmDataDim(1, static_cast<int>(n));
    dgmDataSetBlock(0, 0, 1, static_cast<int>(n), s->values.data(), DGM_AMPLITUDES);
    dgmDataGenBlock(0, 0, 1, static_cast<int>(n), s->header.xStart, s->header.xStep, DGM_XVALUES);
    dgmSetType(3);
    dgmSetPropWord(1008, 1);
    dgmSetTitle(s->header.title);
    const std::string xTitle = sd::axisTitle(s->header.further1, s->header.xUnit);
    const std::string yTitle = sd::axisTitle(s->header.further2, s->header.yUnit);
    if (!xTitle.empty()) dgmSetXTitle(xTitle.c_str());
    if (!yTitle.empty()) dgmSetYTitle(yTitle.c_str());
    dgmDisableAuto();
    double low = 0, high = 0;
    vurDiagramRange(vurArrayMin(s->values.data(), n, nullptr), vurArrayMax(s->values.data(), n, nullptr), &low, &high);
    dgmSetPropDbl(1150, low);
    dgmSetPropDbl(1151, high);
    dgmAutoArrange(253);
    dgmShow();
    return TRUE;
}

LRESULT vurCmdExportToDiagram(tagHOSACMD* command) {
    if (vurIsStateQuery(command)) return vurStateAnswer(vurCheckSourceSlot(0, true, false));
    // A run that made the diagram answers 1, so that a caller can tell it
    // from a refusal.
    return vurExportToDiagram();
}

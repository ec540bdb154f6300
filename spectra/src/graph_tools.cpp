// The work overlays of the spectrum window, the logical coordinates of its
// graph, the displayed x range and labels added by commands.
#include "graph_tools.h"

#include <afx/view.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "helpers.h"
#include "module.h"
#include "renderer.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylmath/zylmath.h"

namespace spectra_graph_tools {

// Converts x values to the graph's logical units, and points between those units and the view's
// client area. The shared state is one record made on first use and not deleted here: two mode
// flags handed out by reference, two pens made when first asked for, and the last result of
// vurXToLogX, which vurLastLogX returns until the next conversion.
struct Overlays {
    LONG lastLogX = 0;
    DWORD pickMode = 0;
    DWORD measuringMode = 0;
    HPEN black = nullptr;
    HPEN blue = nullptr;
};

Overlays& overlays() {
    static auto* o = new Overlays;
    return *o;
}

}  // namespace spectra_graph_tools

DWORD& vurPickModeFlag() { return spectra_graph_tools::overlays().pickMode; }
DWORD& vurMeasuringMode() { return spectra_graph_tools::overlays().measuringMode; }

HPEN vurBlackPen() {
    auto& o = spectra_graph_tools::overlays();
    if (!o.black) o.black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    return o.black;
}

HPEN vurBluePen() {
    auto& o = spectra_graph_tools::overlays();
    if (!o.blue) o.blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    return o.blue;
}

LONG vurXToLogX(const tagSPCSLOT& s, double x) {
    auto& o = spectra_graph_tools::overlays();
    const LONG n = vurXToChannel(s.header, x);
    LONG logical = 0;
    // Both ends are forced to first >= 1 and last > first, so neither logarithm fails nor the
    // divisor becomes 0. With channels 1 to 1000, channel 10 gives 10000 * 1 / 3 = 3333; a channel
    // not above 0 gives 0.
    if (s.logMode & SPCLOG_X) {
        const double first = s.first > 0 ? s.first : 1, last = s.last > first ? s.last : first + 1;
        logical = n > 0 ? matRoundD(10000 * std::log10(n / first) / std::log10(last / first)) : 0;
    } else if (s.count > 1) {
        // First 100 and count 201 put channel 150 at 50 * 10000 / 200 = 2500. A single channel
        // skips this division by zero and stays at 0.
        logical = matRoundD((n - s.first) * 10000.0 / (s.count - 1.0));
    }
    o.lastLogX = logical;
    return logical;
}

LONG vurLastLogX() { return spectra_graph_tools::overlays().lastLogX; }

POINT vurViewToLogical(POINT client) {
    RECT r{0, 0, 1, 1};
    if (CView* view = spectra::module().view) ::GetClientRect(view->m_hWnd, &r);
    // At least 1 each way, so an empty client area does not divide by zero. The client's top-left
    // corner becomes (-2000, 11000), as y grows upwards in logical units.
    const double w = std::max<LONG>(1, r.right - r.left), h = std::max<LONG>(1, r.bottom - r.top);
    return {matRoundD(client.x * double(kGraphSpan) / w - 2000), matRoundD(11000 - client.y * double(kGraphSpan) / h)};
}

POINT vurLogicalToView(POINT logical) {
    RECT r{0, 0, 1, 1};
    if (CView* view = spectra::module().view) ::GetClientRect(view->m_hWnd, &r);
    const double w = std::max<LONG>(1, r.right - r.left), h = std::max<LONG>(1, r.bottom - r.top);
    return {matRoundD((logical.x + 2000) * w / kGraphSpan), matRoundD((11000 - logical.y) * h / kGraphSpan)};
}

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

struct Overlays {
    LONG lastLogX = 0;
    LONG tracking = -1;
    DWORD pickMode = 0;
    DWORD measuringMode = 0;
    HPEN black = nullptr;
    HPEN blue = nullptr;
};

Overlays& overlays() {
    static auto* o = new Overlays;
    return *o;
}

void vertical(HDC dc, POINT o, LONG x) {
    if (x < 0 || x > 10000) return;
    MoveToEx(dc, o.x + x, o.y, nullptr);
    LineTo(dc, o.x + x, o.y + 10000);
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

void vurSetTrackingLine(LONG logicalX) {
    spectra_graph_tools::overlays().tracking = logicalX;
    vurInvalidateGraph(0);
}

void vurDrawWorkOverlays(HDC dc, tagSPCSLOT&, POINT origin) {
    const LONG tracking = spectra_graph_tools::overlays().tracking;
    if (tracking < 0) return;
    HGDIOBJ oldPen = SelectObject(dc, vurBlackPen());
    spectra_graph_tools::vertical(dc, origin, tracking);
    SelectObject(dc, oldPen);
}

LONG vurXToLogX(const tagSPCSLOT& s, double x) {
    auto& o = spectra_graph_tools::overlays();
    const LONG n = vurXToChannel(s.header, x);
    LONG logical = 0;
    if (s.logMode & SPCLOG_X) {
        const double first = s.first > 0 ? s.first : 1, last = s.last > first ? s.last : first + 1;
        logical = n > 0 ? matRoundD(10000 * std::log10(n / first) / std::log10(last / first)) : 0;
    } else if (s.count > 1) {
        logical = matRoundD((n - s.first) * 10000.0 / (s.count - 1.0));
    }
    o.lastLogX = logical;
    return logical;
}

LONG vurLastLogX() { return spectra_graph_tools::overlays().lastLogX; }

POINT vurViewToLogical(POINT client) {
    RECT r{0, 0, 1, 1};
    if (CView* view = spectra::module().view) ::GetClientRect(view->m_hWnd, &r);
    const double w = std::max<LONG>(1, r.right - r.left), h = std::max<LONG>(1, r.bottom - r.top);
    return {matRoundD(client.x * double(kGraphSpan) / w - 2000), matRoundD(11000 - client.y * double(kGraphSpan) / h)};
}

POINT vurLogicalToView(POINT logical) {
    RECT r{0, 0, 1, 1};
    if (CView* view = spectra::module().view) ::GetClientRect(view->m_hWnd, &r);
    const double w = std::max<LONG>(1, r.right - r.left), h = std::max<LONG>(1, r.bottom - r.top);
    return {matRoundD((logical.x + 2000) * w / kGraphSpan), matRoundD((11000 - logical.y) * h / kGraphSpan)};
}

DWORD vurScaleX(WORD number, double xFrom, double xTo, DWORD fitY) {
    const WORD index = number == 0 ? vurActiveIndex() : static_cast<WORD>(number - 1);
    if (number > vurSlotCount()) return 0;
    tagSPCSLOT* s = vurSlot(index);
    if (!s || !s->inUse || s->header.channels == 0) return 0;
    const LONG channels = static_cast<LONG>(s->header.channels);
    LONG first = vurXToChannel(s->header, xFrom);
    if (first < 0 || first >= channels - 1) first = 0;
    LONG last = vurXToChannel(s->header, xTo);
    if (last <= first) last = first + 1;
    if (last > channels - 1) last = channels - 1;
    s->first = first;
    s->last = last;
    s->count = static_cast<DWORD>(last - first + 1);
    if (fitY)
        vurAutoScaleY(s);
    else {
        vurCalcTicks(*s, 1);
        if (index == vurActiveIndex()) vurInvalidateGraph(1);
    }
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(index + 1), TBPROP_REFRESH, 0, 1);
    return 1;
}

DWORD vurAddLabel(WORD number, const char* text, DWORD absoluteX, DWORD absoluteY, DWORD centred, DWORD line,
                  DWORD, double x, double y, double anchor) {
    const WORD index = number == 0 ? vurActiveIndex() : static_cast<WORD>(number - 1);
    tagSPCSLOT* s = vurSlot(index);
    if (!s || !s->inUse || !text) return 0;
    tagSPCLABEL label{};
    const bool absolute = absoluteX && absoluteY;
    if (absolute) {
        const LONG ax = vurTruncate(x), ay = vurTruncate(y);
        if (ax < -2000 || ax > 10500 || ay < -1500 || ay > 11000) return 0;
        label.flags = SPCLABEL_ABSOLUTE;
        label.absoluteX = ax;
        label.absoluteY = ay;
    } else {
        const LONG channel = vurXToChannel(s->header, anchor);
        if (channel < 0 || channel >= static_cast<LONG>(s->header.channels)) return 0;
        label.anchor = channel;
        label.xOffset = (line & 1) ? static_cast<LONG>((vurXToChannel(s->header, x) - channel) * 10000LL /
                                                       static_cast<LONG>(s->header.channels))
                                   : vurTruncate(x);
        label.yPosition = vurTruncate(y);
        if (line & 1) label.flags |= SPCLABEL_OPTION2;
    }
    if (centred & 1) label.flags |= SPCLABEL_OPTION1;
    label.id = vurNextLabelID(s->labels);
    vurCopyText(label.text, text);
    s->labels.push_back(label);
    s->header.labelCount = static_cast<WORD>(s->labels.size());
    if (index == vurActiveIndex()) vurInvalidateGraph(16);
    return label.id;
}

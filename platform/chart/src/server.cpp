// The chart server's connection, pages and graphs, data arrays and the
// drawing calls that add to the current graph's drawing.
#include <algorithm>
#include <cmath>

#include "chart/chart.h"
#include "graph.h"

namespace chart {

// The server state is made on the first call and is not deleted here, so references to it stay
// usable even while static objects are destroyed at exit.
Server& server() {
    static auto* s = new Server;
    return *s;
}

Graph* graphOf(int handle) {
    auto it = server().graphs.find(handle);
    return it == server().graphs.end() ? nullptr : it->second.get();
}

Graph* currentGraph() { return graphOf(server().current); }

// Copy on write for the data arrays. A recorded data drawing holds the same Data as the server, so
// the first change after it works on a fresh copy. A curve drawn before a later chartDataX
// therefore keeps its old x values. Writes to the arrays must go through here, or they would alter
// drawings already recorded.
Data& editableData() {
    Server& s = server();
    if (s.dataShared) {
        s.data = std::make_shared<Data>(*s.data);
        s.dataShared = false;
    }
    return *s.data;
}

}  // namespace chart

namespace {

using chart::Op;
using chart::server;

bool validPoints(int points) { return points >= 0 && points <= chart::server().data->points; }

// A drawing call of the current graph; null without one.
Op* addOp(Op::Kind kind) {
    chart::Graph* graph = chart::currentGraph();
    if (!graph) return nullptr;
    graph->ops.emplace_back();
    Op& op = graph->ops.back();
    op.kind = kind;
    // InvalidateRect only marks the window for a later WM_PAINT, so the caller can still fill in
    // the returned op. The fields must be set at once, before another op is added.
    if (graph->window) InvalidateRect(graph->window, nullptr, FALSE);
    return &op;
}

// A data drawing in the current area over the current point range.
Op* addDataOp(Op::Kind kind, double xOffset, double yOffset) {
    chart::Server& s = server();
    // The area is checked before addOp, so a refused call leaves no half-filled op in the graph.
    if (!s.inArea) return nullptr;
    Op* op = addOp(kind);
    if (!op) return nullptr;
    op->area = s.area;
    op->data = s.data;
    s.dataShared = true;
    // The range is cut to the existing points here because chartPointRange stores it unchecked.
    // With 3 points, a range of -5 to 10 becomes 0 to 2. Without points, last is at most -1 and
    // lies below first, which makes the range empty.
    op->first = std::max(0, s.first);
    op->last = std::min(s.last, s.data->points - 1);
    op->yScale = s.yScale;
    op->xOffset = xOffset;
    op->yOffset = yOffset;
    op->symbolSize = s.symbolSize;
    return op;
}

// Takes up to the declared number of points and fills the rest with zeros: two values 5 and 6 for
// three points give 5, 6, 0. A null pointer or a count outside 0 to points is refused and leaves
// the array's values as they were.
template <class T>
int copyArray(int points, const T* values, std::vector<T>& into) {
    if (!values || !validPoints(points)) return -1;
    into.assign(values, values + points);
    into.resize(size_t(server().data->points), T{});
    return 0;
}

}  // namespace

extern "C" {

int chartOpen(const char*, const char*) {
    if (!chart::registerGraphWindowClass()) return -1;
    server().open = true;
    return 0;
}

void chartClose(void) {
    chart::Server& s = server();
    // The graphs still exist while DestroyWindow sends its messages and are freed only afterwards.
    // A graph window may already be gone, for instance together with its parent, hence the
    // IsWindow test. The page and graph counters are not reset, so an old handle does not come
    // back after reopening.
    for (auto& [handle, graph] : s.graphs)
        if (IsWindow(graph->window)) DestroyWindow(graph->window);
    s.graphs.clear();
    s.pages.clear();
    s.current = 0;
    s.open = false;
}

BOOL chartIsOpen(void) { return server().open; }

int chartOpenPage(HWND window, double, double, int, int, const char* title) {
    chart::Server& s = server();
    if (!s.open || !IsWindow(window)) return -1;
    const int page = s.nextPage++;
    s.pages[page] = chart::Page{window, title ? title : ""};
    return page;
}

// Turns an opened page into a graph and makes it current. The page must have been opened for the
// same window and serves once. If the graph window cannot be made, the page stays and can be tried
// again.
int chartCreateGraph(HWND window, int, int, int, int, int page) {
    chart::Server& s = server();
    auto it = s.pages.find(page);
    if (!s.open || it == s.pages.end() || it->second.window != window || !IsWindow(window)) return -1;
    auto graph = std::make_unique<chart::Graph>();
    graph->page = page;
    graph->title = it->second.title;
    graph->owner = window;
    RECT client{};
    GetClientRect(window, &client);
    if (!chart::createGraphWindow(*graph, window, client)) return -1;
    const int handle = s.nextGraph++;
    // Moving the unique_ptr leaves the Graph at the same address, so the object given to
    // createGraphWindow stays in place.
    s.graphs[handle] = std::move(graph);
    s.pages.erase(it);
    s.current = handle;
    return handle;
}

HWND chartGraphWindow(int graph) {
    chart::Graph* g = chart::graphOf(graph);
    return g ? g->window : nullptr;
}

int chartDeleteGraph(int graph) {
    chart::Server& s = server();
    auto it = s.graphs.find(graph);
    if (it == s.graphs.end()) return -1;
    HWND window = it->second->window;
    // The user data is zeroed before the graph is freed, so messages sent during DestroyWindow
    // cannot reach the freed object through it. The window handle was copied first because the
    // erase ends the graph that held it.
    if (IsWindow(window)) SetWindowLongPtr(window, GWLP_USERDATA, 0);
    s.graphs.erase(it);
    if (IsWindow(window)) DestroyWindow(window);
    if (s.current == graph) s.current = 0;
    return 0;
}

double chartPageWidth(void) { return chart::currentGraph() ? chart::kPageWidth : 0.0; }
double chartPageHeight(void) { return chart::currentGraph() ? chart::kPageHeight : 0.0; }

int chartSelect(int graph, int) {
    if (!chart::graphOf(graph)) return -1;
    server().current = graph;
    return 0;
}

int chartClear(int) {
    chart::Graph* graph = chart::currentGraph();
    if (!graph) return -1;
    graph->ops.clear();
    // Clearing also ends an open area, so data drawings need a new chartBeginArea. Data, colours
    // and font stay as they are.
    server().inArea = false;
    if (graph->window) InvalidateRect(graph->window, nullptr, FALSE);
    return 0;
}

int chartNotify(HWND window, UINT message, int) {
    chart::Graph* graph = chart::currentGraph();
    if (!graph || !IsWindow(window)) return -1;
    graph->notifyWindow = window;
    graph->notifyMessage = message;
    return 0;
}

int chartSetColor(int index, int red, int green, int blue) {
    if (index < 0 || index > 15) return -1;
    // Components outside 0 to 255 are cut to the nearest bound, so 300 becomes 255, while an index
    // outside the table is refused above.
    server().colours[size_t(index)] = RGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    return 0;
}

int chartDataDimensions(int points, int sets) {
    if (points < 0 || sets < 0) return -1;
    chart::Server& s = server();
    // A new Data is made instead of resizing the old one, because recorded drawings may still hold
    // that. Nothing shares the new one yet, so the flag is cleared with it.
    s.data = std::make_shared<chart::Data>();
    s.dataShared = false;
    s.data->points = points;
    s.data->sets = sets;
    s.data->amplitudes.assign(size_t(sets), std::vector<double>(size_t(points), 0.0));
    s.data->x.assign(size_t(points), 0.0);
    s.data->colours.assign(size_t(points), 0);
    s.data->outlines.assign(size_t(points), 0);
    s.data->symbols.assign(size_t(points), 0);
    s.first = 0;
    s.last = points - 1;
    return 0;
}

int chartDataAmplitudes(int points, int set, const double* values) {
    // The set must be checked here, since the array is indexed as an argument, before copyArray
    // makes its own checks.
    if (set < 0 || set >= server().data->sets) return -1;
    return copyArray(points, values, chart::editableData().amplitudes[size_t(set)]);
}

int chartDataX(int points, const double* values) { return copyArray(points, values, chart::editableData().x); }
int chartDataColors(int points, const uint32_t* indices) {
    return copyArray(points, indices, chart::editableData().colours);
}
int chartDataOutlines(int points, const uint32_t* values) {
    return copyArray(points, values, chart::editableData().outlines);
}
int chartDataSymbols(int points, const uint32_t* types) { return copyArray(points, types, chart::editableData().symbols); }

// Position and size are given in units of the page height, horizontally too. With a page height of
// 1000, left 0.25, bottom 0.2, width 1.0 and height 0.6 become 250, 200, 1000 and 600. The negated
// comparisons also refuse NaN.
int chartBeginArea(int graph, double left, double bottom, double width, double height, double range) {
    chart::Server& s = server();
    if (graph != s.current || !chart::graphOf(graph) || !(width > 0) || !(height > 0) || !(range > 0)) return -1;
    s.area = chart::Area{left * chart::kPageHeight, bottom * chart::kPageHeight, width * chart::kPageHeight,
                         height * chart::kPageHeight, range};
    s.inArea = true;
    // Range and scale start afresh with each area, so chartPointRange and chartYScale take effect
    // only when called after chartBeginArea.
    s.first = 0;
    s.last = s.data->points - 1;
    s.yScale = 1.0;
    return 1;
}

int chartEndArea(int graph, int, int) {
    chart::Server& s = server();
    if (graph != s.current || !s.inArea) return -1;
    // Drawings already recorded keep their own copy of the area; only further data drawings are
    // refused.
    s.inArea = false;
    return 0;
}

int chartPointRange(int first, int last) {
    chart::Server& s = server();
    s.first = first;
    s.last = last;
    return 0;
}

int chartYScale(double factor) {
    // NaN and infinities are refused; zero and negative factors pass.
    if (!std::isfinite(factor)) return -1;
    server().yScale = factor;
    return 0;
}

int chartBars(double xOffset, double yOffset, double width, double gap, int, int, int, int) {
    Op* op = addDataOp(Op::Kind::Bars, xOffset, yOffset);
    if (!op) return -1;
    op->width = width;
    // A gap of 1.0 is stored as 0.95, and a negative one as 0.
    op->gap = std::clamp(gap, 0.0, 0.95);
    return 0;
}

int chartFilledArea(double xOffset, double yOffset, double, int, int, int, int) {
    return addDataOp(Op::Kind::FilledArea, xOffset, yOffset) ? 0 : -1;
}

int chartCurve(double xOffset, double yOffset, double, int style, int colour) {
    Op* op = addDataOp(Op::Kind::Curve, xOffset, yOffset);
    if (!op) return -1;
    op->style = style;
    // The colour is cut to the table's range instead of being refused: 20 is stored as 15.
    op->colour = std::clamp(colour, 0, 15);
    return 0;
}

int chartSymbolSize(double size) {
    if (!(size > 0)) return -1;
    server().symbolSize = size;
    return 0;
}

int chartLine(double x1, double y1, double x2, double y2) {
    Op* op = addOp(Op::Kind::Line);
    if (!op) return -1;
    op->x1 = x1;
    op->y1 = y1;
    op->x2 = x2;
    op->y2 = y2;
    return 0;
}

int chartFont(int kind, int, double size, int) {
    if (!(size > 0)) return -1;
    // Every kind other than 1 is stored as 2.
    server().fontKind = kind == 1 ? 1 : 2;
    server().fontSize = size;
    return 0;
}

int chartText(double x, double y, int, int align, int, const char* text) {
    Op* op = addOp(Op::Kind::Text);
    if (!op) return -1;
    op->x1 = x;
    op->y1 = y;
    op->align = align;
    // The font is copied into the op, so a later chartFont changes only the texts that follow it.
    op->fontKind = server().fontKind;
    op->fontSize = server().fontSize;
    op->text = text ? text : "";
    return 0;
}

}  // extern "C"

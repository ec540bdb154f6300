#pragma once
// The server's state: the connection, the colour table, the graphs with
// their drawings, and the data and drawing state of the current graph.
#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace chart {

constexpr double kPageWidth = 1500.0;
constexpr double kPageHeight = 1000.0;
// A font of size 100 is a text line 50 page units high.
constexpr double kTextHeightPerSize = 0.5;

struct Area {
    double left = 0, bottom = 0, width = 0, height = 0;  // page units
    double range = 1000.0;
};

// The data arrays as the drawing calls found them.
struct Data {
    int points = 0;
    int sets = 0;
    std::vector<std::vector<double>> amplitudes;
    std::vector<double> x;
    std::vector<uint32_t> colours, outlines, symbols;
};

struct Op {
    enum class Kind { Line, Text, Bars, FilledArea, Curve };
    Kind kind = Kind::Line;
    // Line: (x1, y1)-(x2, y2); Text: at (x1, y1).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int fontKind = 2;
    double fontSize = 100;
    int align = 0;
    std::string text;
    // Data drawings.
    Area area;
    std::shared_ptr<const Data> data;
    int first = 0, last = -1;
    double yScale = 1.0, xOffset = 0, yOffset = 0, width = 0, gap = 0, symbolSize = 25.0;
    int style = 0, colour = 0;
};

struct Graph {
    int page = 0;
    std::string title;
    HWND owner = nullptr;   // the caller's window
    HWND window = nullptr;  // the graph's own window
    std::vector<Op> ops;
    HWND notifyWindow = nullptr;
    UINT notifyMessage = 0;
};

struct Page {
    HWND window = nullptr;
    std::string title;
};

struct Server {
    bool open = false;
    std::array<COLORREF, 16> colours{};
    std::map<int, Page> pages;
    std::map<int, std::unique_ptr<Graph>> graphs;
    int nextPage = 1;
    int nextGraph = 1;
    int current = 0;  // the selected graph
    // The current graph's data and drawing state.
    std::shared_ptr<Data> data = std::make_shared<Data>();
    bool dataShared = false;  // a drawing holds `data`: copy before changing it
    bool inArea = false;
    Area area;
    int first = 0, last = -1;
    double yScale = 1.0;
    double symbolSize = 25.0;
    int fontKind = 2;
    double fontSize = 100;
};

Server& server();
Graph* currentGraph();
Graph* graphOf(int handle);
// The data arrays, ready to change.
Data& editableData();

// Draws a graph's page into the rectangle of a DC (device units; the page
// is stretched to it).
void renderGraph(const Graph& graph, HDC dc, const RECT& target);

// The graph windows' class.
bool registerGraphWindowClass();
HWND createGraphWindow(Graph& graph, HWND owner, const RECT& rect);

}  // namespace chart

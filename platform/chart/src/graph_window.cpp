// The window that shows a graph: it paints the graph's page over its whole
// client area and tells the notified window about the right button.
#include "graph.h"

namespace chart {
namespace {

constexpr const char kClassName[] = "OrvChartGraph";

// Null until createGraphWindow has stored the pointer, so the messages that arrive while the
// window is being created find no graph, and every caller tests for that.
Graph* graphOfWindow(HWND window) { return reinterpret_cast<Graph*>(GetWindowLongPtr(window, GWLP_USERDATA)); }

// Posted rather than sent, so the button handler returns without waiting for the other window.
// Nothing happens when no window was set or when it has been destroyed since.
void notify(HWND window, LPARAM state) {
    const Graph* graph = graphOfWindow(window);
    if (graph && IsWindow(graph->notifyWindow))
        PostMessage(graph->notifyWindow, graph->notifyMessage, 2, state);
}

LRESULT CALLBACK graphWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return 1;  // the page paints every pixel
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT client{};
            GetClientRect(window, &client);
            if (const Graph* graph = graphOfWindow(window))
                renderGraph(*graph, dc, client);
            else
                FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            EndPaint(window, &ps);
            return 0;
        }
        // The sender supplies the DC in wParam and keeps it, so BeginPaint and EndPaint have no
        // place here.
        case WM_PRINTCLIENT: {
            RECT client{};
            GetClientRect(window, &client);
            if (const Graph* graph = graphOfWindow(window)) renderGraph(*graph, reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_RBUTTONDOWN: notify(window, 4); return 0;
        case WM_RBUTTONUP: notify(window, 0); return 0;
        case WM_NCDESTROY:
            // The window can go before its Graph, for example together with its parent. Clearing
            // the handle keeps the Graph from naming a dead window.
            if (Graph* graph = graphOfWindow(window)) graph->window = nullptr;
            break;
        default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

bool registerGraphWindowClass() {
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, kClassName, &existing)) return true;
    WNDCLASS wc{};
    // The page is stretched to the client area, so a new size moves everything and the whole
    // window has to be repainted.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = graphWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0;
}

HWND createGraphWindow(Graph& graph, HWND owner, const RECT& rect) {
    graph.window = CreateWindowEx(0, kClassName, graph.title.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                                  nullptr, nullptr);
    // The window keeps this raw address, so the Graph must neither move nor be freed while the
    // window exists.
    if (graph.window) SetWindowLongPtr(graph.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&graph));
    return graph.window;
}

}  // namespace chart

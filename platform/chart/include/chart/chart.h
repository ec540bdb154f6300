#pragma once
// The chart server: pages with one graph each, shown in a window of their
// own inside a caller's window, drawn from data arrays and drawing calls,
// and given out as pictures (bitmap, metafile), on the clipboard and on the
// printer. It runs in the caller's process and draws only through the
// window system's GDI.
//
// Page units: a page is 1500 wide and 1000 high, y upwards; the graph
// window shows the whole page stretched to its size. Inside a drawing area
// x runs from 0 to the page width and y from 0 to the area's range.
// Results: 0 for success where a status is returned, -1 for failure.
#include <windows.h>

#include <cstdint>

// Kinds of pictures.
#define CHART_CLIP_BITMAP 1
#define CHART_CLIP_METAFILE 2
#define CHART_EXPORT_WMF 3
#define CHART_EXPORT_BMP 4

// Text alignment flags of chartText (left and on the text's lower edge
// when none is given).
#define CHART_ALIGN_CENTER 2
#define CHART_ALIGN_RIGHT 4
#define CHART_ALIGN_ABOVE 8   // the point is the text's lower edge
#define CHART_ALIGN_BELOW 16  // the point is the text's upper edge

// Style bits of chartCurve.
#define CHART_CURVE_LINES 1
#define CHART_CURVE_SYMBOLS 2
#define CHART_CURVE_STICKS 4
#define CHART_CURVE_BASE 8

// Modes of chartPrinterOpen.
#define CHART_PRINT_SCREEN 2  // the page as on the screen, inside the given area
#define CHART_PRINT_PAGE 4    // the page drawn for the printer

extern "C" {

// ---- connection
// `name` (empty) and `options` ("HC") are accepted as given.
int chartOpen(const char* name, const char* options);
void chartClose(void);
BOOL chartIsOpen(void);

// ---- pages and graphs
// A page in `window`; the page value (positive) for chartCreateGraph, or -1.
int chartOpenPage(HWND window, double first, double last, int flags, int kind, const char* title);
// The graph of a page, shown in a child window filling `window`; its
// handle (positive) or -1.
int chartCreateGraph(HWND window, int x, int y, int width, int height, int page);
HWND chartGraphWindow(int graph);
int chartDeleteGraph(int graph);
// The page of the current graph (after chartSelect); 0 without one.
double chartPageWidth(void);
double chartPageHeight(void);
// Makes a graph current for the calls that follow.
int chartSelect(int graph, int object);
// Empties the current graph's drawing.
int chartClear(int object);
// While the right button goes down in the graph's window, `message` goes
// to `window` with wParam 2 and lParam 4; when it comes up, lParam 0.
// `events` 3 asks for that.
int chartNotify(HWND window, UINT message, int events);
// The 16 colours that colour indices name.
int chartSetColor(int index, int red, int green, int blue);

// ---- data of the current graph
int chartDataDimensions(int points, int sets);
int chartDataAmplitudes(int points, int set, const double* values);
int chartDataX(int points, const double* values);
int chartDataColors(int points, const uint32_t* indices);
int chartDataOutlines(int points, const uint32_t* values);
int chartDataSymbols(int points, const uint32_t* types);

// ---- drawing on the current graph
// A drawing area on the page; left, bottom, width and height as fractions
// of the page height. The area (positive) or -1.
int chartBeginArea(int graph, double left, double bottom, double width, double height, double range);
int chartEndArea(int graph, int area, int flags);
int chartPointRange(int first, int last);
int chartYScale(double factor);
// Points in the area: x = x value + x offset, y = amplitude * y scale.
// Bars and filled areas grow from the level y offset * range / page height.
int chartBars(double xOffset, double yOffset, double width, double gap, int a, int b, int c, int d);
int chartFilledArea(double xOffset, double yOffset, double xInterval, int a, int b, int c, int d);
int chartCurve(double xOffset, double yOffset, double xInterval, int style, int colour);
int chartSymbolSize(double size);
// Lines and texts in page units.
int chartLine(double x1, double y1, double x2, double y2);
// Font kind 1 serif, 2 sans serif; size 100 is a text 50 page units high.
int chartFont(int kind, int a, double size, int b);
int chartText(double x, double y, int a, int align, int b, const char* text);

// ---- output of the current graph (the eight values are reserved: 0)
// A picture file (CHART_EXPORT_WMF with the placeable header, or
// CHART_EXPORT_BMP, 24 bits).
int chartExport(const double reserved[8], int kind, int flags, const char* path);
// The picture on the clipboard: CHART_CLIP_BITMAP a bitmap, CHART_CLIP_METAFILE
// a metafile picture and an enhanced metafile.
int chartCopyToClipboard(const double reserved[8], int kind, int flags);
// The printer named (empty: the default printer); -1 when it cannot be opened.
int chartPrinterOpen(const char* device, const char* output, int mode);
// The printable page in 0.1 mm.
int chartPrinterMetrics(double* width, double* height);
// Where the page goes on the printed sheet, in 0.1 mm from the printable
// area's top left corner.
int chartPrintArea(double left, double top, double width, double height);
// Prints the current graph on one sheet; the document is named after the
// graph's title.
int chartPrint(int object, int copies, int flags);
int chartPrinterClose(void);

}  // extern "C"

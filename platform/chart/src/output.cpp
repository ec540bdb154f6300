// Pictures of the current graph: bitmap and metafile files, the clipboard
// and the printer. Each is one more drawing of the page through GDI.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "graph.h"

namespace {

using chart::kPageHeight;
using chart::kPageWidth;

// Pixels of a bitmap picture, and the metafile's frame in 0.01 mm.
constexpr int kBitmapWidth = 1200, kBitmapHeight = 800;
// 150 mm by 100 mm. Like the 1200 x 800 bitmap this is 3:2, the shape of the 1500 x 1000 page, so
// neither picture distorts the graph.
constexpr int kFrameWidth = 15000, kFrameHeight = 10000;
// Windows metafile files: the page in its own units, 150 to the inch.
constexpr int kWmfUnitsPerInch = 150;

// Replaces an existing file. The stream is tested only after close, so a failed open, a failed
// write and a failed final flush all come back as false.
bool writeFile(const char* path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

void put16(std::vector<char>& out, unsigned v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}
// Low byte first whatever the machine, as both file formats want it: 2880054 (0x2BF236) becomes 36
// F2 2B 00.
void put32(std::vector<char>& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The page drawn into a new bitmap of kBitmapWidth x kBitmapHeight pixels:
// a 24-bit DIB section (its pixels in `bits`) or a bitmap of the screen.
HBITMAP drawBitmap(const chart::Graph& graph, BITMAPINFO* dibInfo, void** bits) {
    HDC screen = GetDC(nullptr);
    // The bitmap is made from the screen's DC because a new memory DC holds a one-pixel monochrome
    // bitmap, and a bitmap compatible with that would have no colours.
    HBITMAP bitmap = dibInfo ? CreateDIBSection(screen, dibInfo, DIB_RGB_COLORS, bits, nullptr, 0)
                             : CreateCompatibleBitmap(screen, kBitmapWidth, kBitmapHeight);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !dc) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT all{0, 0, kBitmapWidth, kBitmapHeight};
    chart::renderGraph(graph, dc, all);
    // GDI may still hold drawing calls back in a batch. They must be finished before exportBitmap
    // reads the section's memory directly.
    GdiFlush();
    // The bitmap has to leave the DC before it is handed on, since the clipboard cannot take one
    // that is still selected. From here on the caller owns it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

// A BMP file: the header and pixels of a 24-bit DIB section of the page.
bool exportBitmap(const chart::Graph& graph, const char* path) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kBitmapWidth;
    // A positive height means rows stored from the bottom up, which is also the order in a BMP
    // file, so the pixels can be copied in one piece.
    info.bmiHeader.biHeight = kBitmapHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = drawBitmap(graph, &info, &bits);
    if (!bitmap) return false;
    // Rows are padded to a multiple of four bytes. 1200 pixels take 3600 bytes and need no
    // padding, but another width might. The image is then 3600 * 800 = 2880000 bytes.
    const unsigned stride = (kBitmapWidth * 3 + 3) & ~3u;
    const unsigned imageSize = stride * kBitmapHeight;
    std::vector<char> file;
    file.push_back('B');
    file.push_back('M');
    // File size, reserved field and offset of the pixels: 14 bytes of file header and 40 of info
    // header come before them, so the size is 2880054 and the offset 54.
    put32(file, 14 + 40 + imageSize);
    put32(file, 0);
    put32(file, 14 + 40);
    info.bmiHeader.biSizeImage = imageSize;
    info.bmiHeader.biXPelsPerMeter = info.bmiHeader.biYPelsPerMeter = 3780;
    const char* header = reinterpret_cast<const char*>(&info.bmiHeader);
    file.insert(file.end(), header, header + sizeof(BITMAPINFOHEADER));
    const char* pixels = static_cast<const char*>(bits);
    // The pixels belong to the DIB section and vanish with it, so they are copied before
    // DeleteObject.
    file.insert(file.end(), pixels, pixels + imageSize);
    DeleteObject(bitmap);
    return writeFile(path, file);
}

// A Windows metafile with the placeable header that gives its size.
bool exportMetafile(const chart::Graph& graph, const char* path) {
    HDC dc = CreateMetaFile(nullptr);
    if (!dc) return false;
    // With a target as large as the page, one metafile unit is one page unit and the mapping only
    // turns y over.
    const RECT page{0, 0, int(kPageWidth), int(kPageHeight)};
    chart::renderGraph(graph, dc, page);
    HMETAFILE metafile = CloseMetaFile(dc);
    const UINT size = metafile ? GetMetaFileBitsEx(metafile, 0, nullptr) : 0;
    std::vector<char> records(size);
    // The first call asked for the size, this one fetches the records. A size of 0 also covers a
    // metafile that could not be closed.
    if (!size || GetMetaFileBitsEx(metafile, size, records.data()) != size) {
        if (metafile) DeleteMetaFile(metafile);
        return false;
    }
    DeleteMetaFile(metafile);
    std::vector<char> file;
    // The placeable header in 16-bit words: the key with its low word first, an unused handle, the
    // box left, top, right, bottom, the units per inch and a reserved double word. 1500 units at
    // 150 to the inch make the picture 10 inches wide.
    const unsigned words[] = {0xCDD7, 0x9AC6, 0, 0, 0, unsigned(page.right), unsigned(page.bottom), kWmfUnitsPerInch, 0, 0};
    unsigned checksum = 0;
    for (unsigned w : words) {
        put16(file, w);
        // The checksum is the XOR of the ten words before it, so a changed header field is
        // accounted for without further work.
        checksum ^= w;
    }
    put16(file, checksum);
    file.insert(file.end(), records.begin(), records.end());
    return writeFile(path, file);
}

bool copyBitmap(const chart::Graph& graph) {
    HBITMAP bitmap = drawBitmap(graph, nullptr, nullptr);
    if (!bitmap) return false;
    if (!OpenClipboard(graph.window)) {
        DeleteObject(bitmap);
        return false;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_BITMAP, bitmap) != nullptr;
    CloseClipboard();
    // Once SetClipboardData succeeds the system owns the bitmap and it must not be deleted here.
    // Only a refused bitmap is still ours.
    if (!put) DeleteObject(bitmap);
    return put;
}

// An enhanced metafile and, made from it, a metafile picture.
bool copyMetafile(const chart::Graph& graph) {
    const RECT frame{0, 0, kFrameWidth, kFrameHeight};
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, "Orvantix\0Diagram\0");
    if (!dc) return false;
    // The frame converted from 0.01 mm to pixels at 96 to the inch (2540 hundredths of a
    // millimetre): 566 x 377 after integer division.
    const RECT page{0, 0, kFrameWidth * 96 / 2540, kFrameHeight * 96 / 2540};
    chart::renderGraph(graph, dc, page);
    HENHMETAFILE enhanced = CloseEnhMetaFile(dc);
    if (!enhanced) return false;
    const UINT size = GetWinMetaFileBits(enhanced, 0, nullptr, MM_ANISOTROPIC, nullptr);
    std::vector<BYTE> records(size);
    // Converted from the enhanced metafile rather than drawn again. Any failure on the way leaves
    // null, which the test before the clipboard is opened picks up.
    HMETAFILE metafile = size && GetWinMetaFileBits(enhanced, size, records.data(), MM_ANISOTROPIC, nullptr) == size
                             ? SetMetaFileBitsEx(size, records.data())
                             : nullptr;
    // The clipboard takes only movable memory, which GHND gives. When there is no metafile, the
    // null handle makes GlobalLock return null and the record is not written.
    HGLOBAL picture = metafile ? GlobalAlloc(GHND, sizeof(METAFILEPICT)) : nullptr;
    if (auto* record = static_cast<METAFILEPICT*>(GlobalLock(picture))) {
        *record = METAFILEPICT{MM_ANISOTROPIC, kFrameWidth, kFrameHeight, metafile};
        GlobalUnlock(picture);
    }
    // Until the clipboard is open all three handles are ours. The memory block does not own the
    // metafile it names, so each is released by its own call.
    if (!picture || !OpenClipboard(graph.window)) {
        if (picture) GlobalFree(picture);
        if (metafile) DeleteMetaFile(metafile);
        DeleteEnhMetaFile(enhanced);
        return false;
    }
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, picture);
    SetClipboardData(CF_ENHMETAFILE, enhanced);
    CloseClipboard();
    return true;
}

// ---- the printer --------------------------------------------------------------

struct Printer {
    HDC dc = nullptr;
    int mode = CHART_PRINT_SCREEN;
    std::string output;
    double left = 0, top = 0, width = 0, height = 0;  // 0.1 mm; width 0: the whole page
};
Printer g_printer;

// An inch is 254 tenths of a millimetre: 600 pixels at 300 dpi are 508 tenths, and pixelsOf turns
// 508 back into 600, rounding to the nearest pixel.
double tenthsOfMm(int pixels, int dpi) { return pixels * 254.0 / dpi; }
int pixelsOf(double tenths, int dpi) { return int(tenths * dpi / 254.0 + 0.5); }

// The document's name: the owner's title without folder and extension.
std::string documentName(const chart::Graph& graph) {
    char title[520] = "";
    // Stays empty when the owner window is gone or has no title; the graph's own title then
    // serves.
    if (IsWindow(graph.owner)) GetWindowText(graph.owner, title, sizeof title);
    std::string name = title[0] ? title : graph.title;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // Searched after the folder is cut off, so a dot in a folder name does no harm.
    // "C:\data\run.avi" gives "run", while ".avi" keeps its leading dot and is left whole.
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name.empty() ? "Diagram" : name;
}

}  // namespace

extern "C" {

int chartExport(const double*, int kind, int, const char* path) {
    const chart::Graph* graph = chart::currentGraph();
    if (!graph || !path || !*path) return -1;
    if (kind == CHART_EXPORT_BMP) return exportBitmap(*graph, path) ? 0 : -1;
    if (kind == CHART_EXPORT_WMF) return exportMetafile(*graph, path) ? 0 : -1;
    return -1;
}

int chartCopyToClipboard(const double*, int kind, int) {
    const chart::Graph* graph = chart::currentGraph();
    if (!graph) return -1;
    if (kind == CHART_CLIP_BITMAP) return copyBitmap(*graph) ? 0 : -1;
    if (kind == CHART_CLIP_METAFILE) return copyMetafile(*graph) ? 0 : -1;
    return -1;
}

int chartPrinterOpen(const char* device, const char* output, int mode) {
    // One printer at a time: an earlier one is closed first. That also resets the print area, so
    // chartPrintArea has to come after this call.
    chartPrinterClose();
    HDC dc = CreateDC(nullptr, device && *device ? device : nullptr, nullptr, nullptr);
    if (!dc) return -1;
    g_printer.dc = dc;
    g_printer.mode = mode;
    g_printer.output = output ? output : "";
    return 0;
}

int chartPrinterMetrics(double* width, double* height) {
    if (!g_printer.dc || !width || !height) return -1;
    *width = tenthsOfMm(GetDeviceCaps(g_printer.dc, HORZRES), GetDeviceCaps(g_printer.dc, LOGPIXELSX));
    *height = tenthsOfMm(GetDeviceCaps(g_printer.dc, VERTRES), GetDeviceCaps(g_printer.dc, LOGPIXELSY));
    return 0;
}

int chartPrintArea(double left, double top, double width, double height) {
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // sizes.
    if (!g_printer.dc || !(width > 0) || !(height > 0)) return -1;
    g_printer.left = left;
    g_printer.top = top;
    g_printer.width = width;
    g_printer.height = height;
    return 0;
}

int chartPrint(int, int, int) {
    const chart::Graph* graph = chart::currentGraph();
    if (!graph || !g_printer.dc) return -1;
    HDC dc = g_printer.dc;
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    double width = g_printer.width, height = g_printer.height;
    // Without a chartPrintArea call the width is still 0, and the whole printable area is used
    // with left and top at 0.
    if (!(width > 0) || !(height > 0)) chartPrinterMetrics(&width, &height);
    // The page keeps its proportions, centred in the area.
    const double scale = std::min(width / kPageWidth, height / kPageHeight);
    // An area of 1500 x 2000 gives the scale min(1, 2) = 1. The page takes 1500 x 1000 of it, and
    // the 1000 left over in height puts 500 above and 500 below.
    const double left = g_printer.left + (width - kPageWidth * scale) / 2;
    const double top = g_printer.top + (height - kPageHeight * scale) / 2;
    // Each axis uses its own resolution, since a printer's two may differ. Both edges are rounded
    // from their positions, not from a rounded size.
    const RECT target{pixelsOf(left, dpiX), pixelsOf(top, dpiY), pixelsOf(left + kPageWidth * scale, dpiX),
                      pixelsOf(top + kPageHeight * scale, dpiY)};
    const std::string name = documentName(*graph);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = name.c_str();
    // Null sends the job to the device itself; a name here sends it to that output instead.
    info.lpszOutput = g_printer.output.empty() ? nullptr : g_printer.output.c_str();
    if (StartDoc(dc, &info) <= 0) return -1;
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        return -1;
    }
    chart::renderGraph(*graph, dc, target);
    if (EndPage(dc) <= 0) return -1;
    return EndDoc(dc) > 0 ? 0 : -1;
}

int chartPrinterClose(void) {
    if (!g_printer.dc) return -1;
    DeleteDC(g_printer.dc);
    // Back to the defaults, so the next printer does not inherit the output name or the area of
    // this one.
    g_printer = Printer{};
    return 0;
}

}  // extern "C"

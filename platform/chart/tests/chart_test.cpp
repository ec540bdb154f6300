// The chart server's drawing, notification and metafile pictures.
#include <algorithm>
#include <cstring>
#include <vector>

#include "chart_fixture.h"

namespace {

using ChartTest = ChartFixture;

// The drawing in a 24-bit bitmap of 600 x 400 pixels.
std::vector<COLORREF> renderSample(HWND graphWindow) {
    const int width = 600, height = 400;
    BITMAPINFO info{};
    // The negative height makes the bitmap's rows run from top to bottom.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // WM_PRINTCLIENT asks the window to draw into the given device context. SendMessage returns
    // after that is done, so the pixels can be read at once, and the window need not be visible.
    SendMessage(graphWindow, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0);
    std::vector<COLORREF> pixels(size_t(width * height));
    // Pixels are stored row by row: (300, 320) is at 320 * 600 + 300 = 192300.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[size_t(y * width + x)] = GetPixel(dc, x, y);
    // The old bitmap is selected back first, because a bitmap cannot be deleted properly while a
    // device context holds it.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
}

TEST_F(ChartTest, DrawingIsStretchedToTheWindow) {
    drawSample();
    SetWindowPos(window, nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOMOVE);
    RECT client{};
    GetClientRect(window, &client);
    // The graph window is sized directly, because the outer window's 600 x 400 includes its frame.
    // The page of 1500 x 1000 is then scaled by 0.4 both ways.
    MoveWindow(chartGraphWindow(graph), 0, 0, 600, 400, FALSE);
    const std::vector<COLORREF> pixels = renderSample(chartGraphWindow(graph));
    auto at = [&](int x, int y) { return pixels[size_t(y * 600 + x)]; };
    // The axis line: page y 200 is 400 * 0.8 = 320 pixels down, x 250..1250 is 100..500.
    EXPECT_EQ(at(300, 320), RGB(0, 0, 0));
    // Pixel 80 is left of the line's start at 100, so the background shows.
    EXPECT_EQ(at(80, 320), RGB(255, 255, 255));
    // The curve's middle point: area (750, 500) is page (750, 500), pixel (300, 200).
    bool green = false;
    // Rows 198 to 202 are searched, so the test does not depend on the exact rounding or width of
    // the line.
    for (int dy = -2; dy <= 2; ++dy) green = green || at(300, 200 + dy) == RGB(0, 128, 0);
    EXPECT_TRUE(green);
}

TEST_F(ChartTest, PageHasItsSizeOnlyWithAGraph) {
    EXPECT_EQ(chartPageWidth(), 1500.0);
    EXPECT_EQ(chartPageHeight(), 1000.0);
    // Deleting the current graph leaves none selected, so the page size falls to 0 and the old
    // handle can no longer be selected.
    chartDeleteGraph(graph);
    EXPECT_EQ(chartPageWidth(), 0.0);
    EXPECT_EQ(chartSelect(graph, 0), -1);
}

TEST_F(ChartTest, DataDrawingsNeedAnArea) {
    chartDataDimensions(2, 1);
    // The fixture creates a graph but begins no area, so the curve is refused although data
    // dimensions are set.
    EXPECT_EQ(chartCurve(0, 0, 0, CHART_CURVE_BASE | CHART_CURVE_LINES, 2), -1);
    EXPECT_EQ(chartBeginArea(graph, 0.1, 0.1, 0, 0.5, 1000.0), -1);  // no width
    const int area = chartBeginArea(graph, 0.1, 0.1, 1.0, 0.5, 1000.0);
    EXPECT_GT(area, 0);
    EXPECT_EQ(chartCurve(0, 0, 0, CHART_CURVE_BASE | CHART_CURVE_LINES, 2), 0);
    EXPECT_EQ(chartEndArea(graph, area, 0), 0);
    // Arrays longer than the dimensions are refused.
    const double values[3] = {};
    EXPECT_EQ(chartDataX(3, values), -1);
    // With one set, index 0 is the only valid one.
    EXPECT_EQ(chartDataAmplitudes(2, 1, values), -1);  // no second set
}

TEST_F(ChartTest, RightButtonIsReported) {
    HWND target = CreateWindowEx(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(chartNotify(target, 0x401, 3), 0);
    HWND graphWindow = chartGraphWindow(graph);
    SendMessage(graphWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    SendMessage(graphWindow, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    MSG msg;
    std::vector<LPARAM> states;
    // The filter takes only this message for the target window, in the order of posting, and the
    // loop ends when none is left.
    while (PeekMessage(&msg, target, 0x401, 0x401, PM_REMOVE)) {
        EXPECT_EQ(msg.wParam, 2u);
        states.push_back(msg.lParam);
    }
    // Comparing the whole list checks the order, 4 for the press and then 0 for the release, and
    // also that there are exactly two reports.
    EXPECT_EQ(states, (std::vector<LPARAM>{4, 0}));
    DestroyWindow(target);
}

TEST_F(ChartTest, EnhancedMetafileKeepsTheTextAndReportsItsHeader) {
    drawSample();
    ASSERT_EQ(chartCopyToClipboard(nullptr, CHART_CLIP_METAFILE, 1), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle belongs to the clipboard, so the test does not delete it and uses it only until
    // CloseClipboard.
    auto enhanced = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ASSERT_TRUE(enhanced);
    ENHMETAHEADER header{};
    ASSERT_EQ(GetEnhMetaFileHeader(enhanced, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.dSignature, DWORD(ENHMETA_SIGNATURE));
    // The frame is in units of 0.01 mm, so 15000 x 10000 is 150 x 100 mm, the same 3 to 2 shape as
    // the page.
    EXPECT_EQ(header.rclFrame.right, 15000);
    EXPECT_EQ(header.rclFrame.bottom, 10000);
    // The call without a buffer returns the size needed, and the second call fills the buffer.
    std::vector<BYTE> bytes(GetEnhMetaFileBits(enhanced, 0, nullptr));
    ASSERT_EQ(GetEnhMetaFileBits(enhanced, UINT(bytes.size()), bytes.data()), bytes.size());
    EXPECT_EQ(header.nBytes, bytes.size());
    // The title as UTF-16 text of a text record.
    const char16_t title[] = u"Title";
    // The five letters take 10 bytes in UTF-16; the terminating zero is left out of the search.
    const auto found = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const BYTE*>(title),
                                    reinterpret_cast<const BYTE*>(title) + 10);
    EXPECT_NE(found, bytes.end());
    // The metafile picture holds the same drawing as Windows metafile records.
    auto picture = static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT));
    ASSERT_TRUE(picture);
    const auto* record = static_cast<const METAFILEPICT*>(GlobalLock(picture));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mm, MM_ANISOTROPIC);
    // For MM_ANISOTROPIC the extent is a suggested size in 0.01 mm, so it matches the frame of the
    // enhanced metafile.
    EXPECT_EQ(record->xExt, 15000);
    std::vector<char> wmf(GetMetaFileBitsEx(record->hMF, 0, nullptr));
    EXPECT_EQ(GetMetaFileBitsEx(record->hMF, UINT(wmf.size()), wmf.data()), wmf.size());
    GlobalUnlock(picture);
    // Windows metafile records hold text as single bytes, so a plain string search finds it,
    // unlike the UTF-16 search above.
    EXPECT_NE(std::string(wmf.begin(), wmf.end()).find("Title"), std::string::npos);
    CloseClipboard();
}

TEST_F(ChartTest, BitmapOnTheClipboardAlsoComesAsDib) {
    drawSample();
    ASSERT_EQ(chartCopyToClipboard(nullptr, CHART_CLIP_BITMAP, 1), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    auto dib = static_cast<HGLOBAL>(GetClipboardData(CF_DIB));
    ASSERT_TRUE(dib);
    // CF_DIB memory begins with the BITMAPINFOHEADER, so the locked block can be read as one.
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    // 1200 x 800 pixels show the page of 1500 x 1000 at 0.8 pixels per unit.
    EXPECT_EQ(header->biWidth, 1200);
    EXPECT_EQ(header->biHeight, 800);
    EXPECT_EQ(header->biBitCount, 24);
    GlobalUnlock(dib);
    CloseClipboard();
}

}  // namespace

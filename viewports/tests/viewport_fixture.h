#pragma once
// An application with an MDI main frame, the palette manager and the
// viewport library started, and one viewport window open; test images in
// engine buffers.
#include <multiview/multiview.h>
#include <zylpal/palette.h>

#include <afx/frame.h>
#include <afx/mdi.h>
#include <afx/winapp.h>
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <kpx/types.h>
#include <kpx/viewport_record.h>
#include <kpx/views.h>
#include <orvtest/orvtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace mvptest {

inline void drainMessages() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// A grey image whose pixel (x, y) is (x + 2y) mod 256.
inline void makeGreyImage(WORD buffer, int width, int height) {
    ASSERT_TRUE(bmpCreate(buffer, width, height, 8, KPX_TYPE_MONO));
    std::vector<BYTE> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) row[size_t(x)] = BYTE((x + 2 * y) & 0xFF);
        bmpWriteRow(buffer, 0, y, width, row.data(), 0);
    }
}

class ViewportTest : public testing::Test {
protected:
    void SetUp() override {
        app = new CWinApp("ViewportTest");
        mainFrame = new CMDIFrameWnd;
        ASSERT_TRUE(mainFrame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 1000, 760}));
        app->m_pMainWnd = mainFrame;
        mainFrame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(palInitPalette());
        ASSERT_TRUE(mvpInitDLL(0, 0, 0));
        viewport = mvpNewDocument();
        ASSERT_NE(viewport, nullptr);
        frame = reinterpret_cast<HWND>(mvpGetProperty(-1, MVP_PROP_FRAME));
        drainMessages();
    }
    void TearDown() override {
        mainFrame->DestroyWindow();
        drainMessages();
        mvpExitDLL();
        palExitPalette();
        for (WORD b = 1; b <= 8; ++b) bmpFree(b);
        delete app;
    }

    // The client rectangle of a viewport window, in the frame's client space.
    void sizeFrame(int width, int height) {
        SetWindowPos(frame, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        drainMessages();
    }

    // The colours of points of a window as rendered, "r g b" each.
    std::vector<COLORREF> pixels(HWND window, const std::vector<POINT>& points) {
        drainMessages();
        const auto png = orvtest::tempDir() / "window.png";
        EXPECT_TRUE(winRenderWindowToImage(window, png.c_str()));
        std::string list;
        for (const POINT& p : points) list += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
        orvtest::ToolResult read = orvtest::runTool(
            orvtest::kPython, {"-c",
                               "import sys\nfrom PIL import Image\n"
                               "im = Image.open(sys.argv[1]).convert('RGB')\n"
                               "for p in sys.argv[2].split():\n"
                               "    x, y = map(int, p.split(','))\n"
                               "    print('%d %d %d' % im.getpixel((x, y)))\n",
                               png.string(), list});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        std::vector<COLORREF> out;
        std::istringstream lines(read.out);
        for (size_t i = 0; i < points.size(); ++i) {
            int r = -1, g = -1, b = -1;
            lines >> r >> g >> b;
            out.push_back(RGB(r, g, b));
        }
        return out;
    }

    CWinApp* app = nullptr;
    CMDIFrameWnd* mainFrame = nullptr;
    HWND viewport = nullptr;
    HWND frame = nullptr;
};

}  // namespace mvptest

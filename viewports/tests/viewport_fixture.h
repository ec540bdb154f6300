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
#include <hosa/hooks.h>
#include <kpx/buffers.h>
#include <kpx/types.h>
#include <kpx/viewport_record.h>
#include <kpx/views.h>
#include <orvtest/orvtest.h>
#include <zylmain/toolbar.h>
#include <zylutil/macro_recording.h>
#include <zylutil/messages.h>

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

// A grey image that the engine's views of its buffer show at once.
inline void makeShownImage(WORD buffer, int width, int height) {
    makeGreyImage(buffer, width, height);
    bmpInvalidateView(buffer, KPX_INVALIDATE_ALL, 0);
    bmpUpdateView(buffer);
    drainMessages();
}

class ViewportTest : public testing::Test {
protected:
    // The host events the library joins or raises (the host defines them).
    static constexpr UINT kHostEvents[] = {14005, 14006, 14021, 14028, 14033, 14040, 14050, 14051, 14057};
    static LRESULT CALLBACK answerDone(LPARAM) { return 1; }

    void SetUp() override {
        for (UINT event : kHostEvents) menuInitHook(event, &answerDone);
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
        // The button bitmaps the library registered (the core frees them
        // when it ends).
        CZylToolBar::UnRegisterAllBitmaps();
        for (WORD b = 1; b <= 8; ++b) bmpFree(b);
        delete app;
        for (UINT event : kHostEvents) menuExitHook(event);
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

// The viewport window with a 64 x 48 image in buffer 1, the macro
// recorder on and the warnings off (a warning answers its default).
class ViewportRecordingTest : public ViewportTest {
protected:
    void SetUp() override {
        ViewportTest::SetUp();
        utlEnableWarnings(FALSE);
        recEnable(TRUE);
        makeGreyImage(1, 64, 48);
        viewUpdate(1);
        drainMessages();
    }
    void TearDown() override {
        recEnable(FALSE);
        utlEnableWarnings(TRUE);
        ViewportTest::TearDown();
    }

    // The macro lines recorded since the last call.
    static std::string recorded() {
        std::string text(recGetRecordedText(nullptr, 0) + 1, '\0');
        recGetRecordedText(text.data(), DWORD(text.size()));
        text.resize(text.size() - 1);
        recClearRecordedText();
        return text;
    }
};

}  // namespace mvptest

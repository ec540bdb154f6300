// A 4096 x 4096 RGB image shown in a viewport of 1024 x 768 pixels at zoom
// 0.25, 1 and 4: the engine renders the display bitmap and the viewport
// paints it (stretching it at zoom 4), which is what a change of zoom costs;
// a repaint of the window alone (as when it is uncovered) is timed on its
// own. Beside them in the same run OpenCV's
// resize of the same pixels: area interpolation of the whole image to a
// quarter, a copy at zoom 1, nearest-neighbour enlargement of the part the
// viewport shows at zoom 4. Prints the times and the ratios ours/OpenCV
// (the goals: at most 1 on eight cores, at most 2 on one, as under
// `taskset -c 0`).
#include <multiview/multiview.h>
#include <zylpal/palette.h>

#include <afx/frame.h>
#include <afx/mdi.h>
#include <afx/winapp.h>
#include <benchmark/benchmark.h>
#include <hosa/hooks.h>
#include <kpx/buffers.h>
#include <kpx/kpx.h>
#include <kpx/views.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "runs.h"

namespace {

constexpr int kSide = 4096;
constexpr int kClientWidth = 1024, kClientHeight = 768;

void drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

LRESULT CALLBACK answerDone(LPARAM) { return 1; }

// The workbench's part of the run: an application with the viewport window.
struct Workbench {
    CWinApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
    HWND viewport = nullptr;

    bool Start() {
        for (UINT event : {14005u, 14006u, 14033u, 14040u, 14050u, 14057u}) menuInitHook(event, &answerDone);
        app = new CWinApp("ViewportBench");
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 1400, 1100})) return false;
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        if (!palInitPalette() || !mvpInitDLL(0, 0, 0)) return false;
        viewport = mvpNewDocument();
        if (viewport == nullptr) return false;
        drain();
        // The frame grows until the viewport's client area is 1024 x 768.
        HWND frame = reinterpret_cast<HWND>(mvpGetProperty(-1, MVP_PROP_FRAME));
        RECT outer, client;
        GetWindowRect(frame, &outer);
        GetClientRect(viewport, &client);
        SetWindowPos(frame, nullptr, 0, 0, outer.right - outer.left + kClientWidth - client.right,
                     outer.bottom - outer.top + kClientHeight - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
        drain();
        return true;
    }
};

// The viewport's work at a change of zoom: the engine renders the display
// bitmap, and the update paints the window with it before it returns.
void render() {
    viewInvalidate(1, KPX_INVALIDATE_ALL, 0);
    viewUpdate(1);
}
// A repaint of the window from the display bitmap it already has.
void paint(const Workbench& bench) {
    InvalidateRect(bench.viewport, nullptr, FALSE);
    UpdateWindow(bench.viewport);
}

void BM_ViewportPaint(benchmark::State& state) {
    static Workbench bench;
    static bool started = bench.Start();
    if (!started) {
        state.SkipWithError("the viewport window did not open");
        return;
    }
    const std::string loadAtStart = benchruns::LoadAverage();
    benchruns::WorkFolder("viewport_bench");
    // Pixels of a pattern, the same for both sides.
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 3);
    uint32_t seed = 12345;
    for (auto& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = uint8_t(seed >> 24);
    }
    if (!bmpCreate(1, kSide, kSide, 24, KPX_TYPE_RGB)) {
        state.SkipWithError("no image");
        return;
    }
    for (int y = 0; y < kSide; ++y) bmpWriteRow(1, 0, y, kSide, pixels.data() + size_t(y) * kSide * 3, 0);
    const cv::Mat source(kSide, kSide, CV_8UC3, pixels.data());
    const double zooms[] = {0.25, 1.0, 4.0};
    // One result per zoom, as the viewport keeps its display bitmap from
    // one paint to the next: neither side measures making its memory anew.
    cv::Mat targets[std::size(zooms)];
    benchruns::Figures figures;
    for (auto _ : state) {
        for (int run = 0; run < benchruns::RunCount(); ++run) {
            for (size_t z = 0; z < std::size(zooms); ++z) {
                const double zoom = zooms[z];
                cv::Mat& target = targets[z];
                const std::string step = "zoom " + std::to_string(zoom).substr(0, 4);
                viewSetZoom(1, zoom);
                drain();
                benchruns::Measure(figures, "ours update", step, [&] { render(); });
                benchruns::Measure(figures, "ours repaint", step, [&] { paint(bench); });
                benchruns::Measure(figures, "OpenCV", step, [&] {
                    if (zoom < 1.0) {
                        cv::resize(source, target, cv::Size(), zoom, zoom, cv::INTER_AREA);
                    } else if (zoom == 1.0) {
                        source.copyTo(target);
                    } else {
                        const cv::Rect shown(0, 0, int(kClientWidth / zoom), int(kClientHeight / zoom));
                        cv::resize(source(shown), target, cv::Size(), zoom, zoom, cv::INTER_NEAREST);
                    }
                    benchmark::DoNotOptimize(target.data);
                });
            }
        }
    }
    for (const std::string& step : figures.Steps()) {
        // The update already paints the window: adding the repaint to it
        // would count the paint twice.
        const double ours = figures.Median(step, "ours update"), repaint = figures.Median(step, "ours repaint");
        const double peer = figures.Median(step, "OpenCV");
        state.counters[step + " ours ms"] = ours * 1e3;
        state.counters[step + " OpenCV ms"] = peer * 1e3;
        state.counters[step + " ratio"] = ours / peer;
        state.counters[step + " repaint ratio"] = repaint / peer;
        std::printf("%s: ours %.2f ms (render and paint), OpenCV resize %.2f ms, ours/OpenCV %.2f; "
                    "a repaint alone %.2f ms, %.2f\n",
                    step.c_str(), ours * 1e3, peer * 1e3, ours / peer, repaint * 1e3, repaint / peer);
    }
    benchruns::PrintLoadLine(loadAtStart);
    bmpFree(1);
}
BENCHMARK(BM_ViewportPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The window system draws off the screen unless a display is asked for.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

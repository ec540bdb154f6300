#pragma once
// A top-level window with a graph that has a known drawing: an x axis
// line, a text, and a curve of three points in an area.
#include <gtest/gtest.h>
#include <windows.h>

#include <orvtest/message_boxes.h>

#include "chart/chart.h"

class ChartFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chartOpen("", "HC"), 0);
        window = CreateWindowEx(0, "STATIC", "Chart", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr, nullptr,
                                nullptr);
        ASSERT_TRUE(window);
        const int page = chartOpenPage(window, 1.0, 1000.0, 268, 3, "Chart");
        graph = chartCreateGraph(window, 0, 0, 0, 0, page);
        ASSERT_GT(graph, 0);
        ASSERT_EQ(chartSelect(graph, 0), 0);
        for (int i = 0; i < 16; ++i) chartSetColor(i, 0, 0, 0);
        chartSetColor(2, 0, 128, 0);
    }
    void TearDown() override {
        chartClose();
        if (IsWindow(window)) DestroyWindow(window);
        orvtest::drainQueue();
    }

    // The axis line from (250, 200) to (1250, 200), the text "Title" at
    // (750, 910), and a green line through three points of an area over
    // the plot rectangle 250..1250 x 200..800.
    void drawSample() {
        chartClear(0);
        chartLine(250, 200, 1250, 200);
        chartFont(2, 0, 150, 0);
        chartText(750, 910, 3, CHART_ALIGN_CENTER | CHART_ALIGN_ABOVE, 0, "Title");
        const double x[] = {0, 750, 1500}, y[] = {0, 500, 1000};
        const uint32_t colours[] = {2, 2, 2};
        chartDataDimensions(3, 1);
        chartDataX(3, x);
        chartDataAmplitudes(3, 0, y);
        chartDataColors(3, colours);
        const int area = chartBeginArea(graph, 0.25, 0.2, 1.0, 0.6, 1000.0);
        chartCurve(0, 0, 0, CHART_CURVE_BASE | CHART_CURVE_LINES, 2);
        chartEndArea(graph, area, 0);
    }

    HWND window = nullptr;
    int graph = -1;
};

// The object tracer on numbered files of a moving disc that Pillow wrote:
// the series' names, the outline found in each frame against the disc
// drawn, and whole runs through the open dialogs and the rectangle tool
// (mouse messages posted to the engine's view).
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <kpx/views.h>
#include <orvtest/engine_view.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <pixutil/object_tracer.h>
#include <zylbase/colour_conversions.h>
#include <zylbase/image_files.h>

#include <afx/commdlg.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_monitor.h"
#include "object_tracer_search.h"
#include "object_tracer_series.h"
#include "windows_fixture.h"

namespace object_tracer_test {
namespace {

namespace fs = std::filesystem;

constexpr int kRadius = 14;
// An edge is the first minimum of the smoothed profile past the drop: on
// the disc's dark rim, or up to half the smoothing window past it where a
// ray crosses the rim at a slant.
constexpr double kRimBand = 2.5;
constexpr int kRay = 36;  // the rectangle drawn around the disc is this wide
constexpr BYTE kLime[3] = {0, 255, 0};

// Where the disc of file number n lies.
POINT discCentre(int n) { return POINT{30 + 5 * n, 30 + 3 * n}; }

// The files `prefix` + each number (as written) + ".tif" in a folder of
// the test's own.
fs::path writeDiscs(const std::string& prefix, const std::vector<std::string>& numbers) {
    const fs::path folder = orvtest::tempDir() / "series";
    fs::create_directories(folder);
    std::vector<std::string> args{(orvtest::sourceDir() / "pixutil/tests/object_tracer_discs.py").string(),
                                  std::to_string(kRadius)};
    for (const std::string& number : numbers) {
        const POINT c = discCentre(std::stoi(number));
        args.insert(args.end(),
                    {(folder / (prefix + number + ".tif")).string(), std::to_string(c.x), std::to_string(c.y)});
    }
    const auto made = orvtest::runTool(orvtest::kPython, args);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return folder;
}

// How far a pixel lies outside the rim of the disc of file n.
double offRim(POINT p, int n) {
    const POINT c = discCentre(n);
    return std::hypot(p.x - c.x, p.y - c.y) - kRadius;
}

TEST(TracerSeries, NamesOfTheNumbersBetweenFirstAndLast) {
    struct Case {
        const char *first, *last;
        std::vector<std::string> names;  // First() to Last() in the series' direction
    };
    const Case cases[] = {
        {"/d/run9.tif", "/d/run12.tif", {"/d/run9.tif", "/d/run10.tif", "/d/run11.tif", "/d/run12.tif"}},
        {"/d/img005.tif",
         "/d/IMG001.TIF",
         {"/d/img005.tif", "/d/img004.tif", "/d/img003.tif", "/d/img002.tif", "/d/img001.tif"}},
        {"/d/a7b07.png", "/d/a7b07.png", {"/d/a7b07.png"}},
    };
    for (const Case& c : cases) {
        pixutil::CTracerSeries series;
        ASSERT_TRUE(series.SetFirst(c.first)) << c.first;
        ASSERT_TRUE(series.SetLast(c.last)) << c.last;
        std::vector<std::string> names;
        for (int n = series.First();; n += series.Direction()) {
            names.push_back(series.FileName(n));
            if (n == series.Last()) break;
        }
        EXPECT_EQ(names, c.names) << c.first;
    }
}

TEST(TracerSeries, NamesOutsideTheRulesRefused) {
    pixutil::CTracerSeries series;
    EXPECT_FALSE(series.SetFirst("/d/run.tif")) << "no number";
    EXPECT_FALSE(series.SetFirst("/d/run1234567890.tif")) << "more digits than a number holds";
    ASSERT_TRUE(series.SetFirst("/d/run1.tif"));
    for (const char* last : {"/e/run5.tif", "/d/walk5.tif", "/d/run5.png", "/d/run.tif"})
        EXPECT_FALSE(series.SetLast(last)) << last;
}

class ObjectTracer : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        pixtest::closeEngineMonitor();
        buffer = imgAlloc(16, 16, 1);
        ASSERT_NE(buffer, KPX_NO_BUFFER);
        view = orvtest::showInEngineView(buffer);
        AfxSetCommonDialogChooser(&choose, this);
    }
    void TearDown() override {
        AfxSetCommonDialogChooser(nullptr, nullptr);
        imgFree(buffer);
        pixtest::closeEngineMonitor();
        WindowsFixture::TearDown();
    }

    // The open dialogs' answers in turn (empty: Cancel).
    static INT_PTR choose(CCommonDialog* dialog, void* context) {
        auto* self = static_cast<ObjectTracer*>(context);
        auto* file = static_cast<CFileDialog*>(dialog);
        self->titles.push_back(file->m_strTitle.GetString());
        self->offered.push_back(file->m_ofn.lpstrFile ? file->m_ofn.lpstrFile : "");
        if (self->answers.empty() || self->answers.front().empty()) return IDCANCEL;
        file->SetResult(self->answers.front().c_str());
        self->answers.pop_front();
        return IDOK;
    }

    // A rectangle dragged around the disc of file n and confirmed (or ended
    // with the middle button), queued for the tracer's rectangle tool.
    void drawRectangleAround(int n, UINT end = WM_RBUTTONDOWN) const {
        const POINT c = discCentre(n);
        const int half = kRay / 2;
        ::PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x - half, c.y - half));
        ::PostMessage(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x + half - 1, c.y + half - 1));
        ::PostMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(c.x + half - 1, c.y + half - 1));
        ::PostMessage(view, end, 0, MAKELPARAM(c.x, c.y));
    }

    int trace(const fs::path& first, const fs::path& last) {
        answers = {first.string(), last.string()};
        return bmpxObjectTracer(buffer, firstName, lastName);
    }

    // The outline in the buffer's overlay as pixels, played into an RGB copy.
    std::vector<POINT> outlinePixels() const {
        const WORD copy = imgAlloc(16, 16, 1);
        std::vector<POINT> pixels;
        if (bmpxConvertColorSpace(buffer, copy, 24, 0, 0) && ovlCopy(buffer, copy) && ovlPlayToBmp(copy)) {
            WORD width = 0, height = 0;
            bmpGetDimension(copy, &width, &height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (bmpReadPixel(copy, x, y, 1) == DWORD(kLime[2] | kLime[1] << 8 | kLime[0] << 16))
                        pixels.push_back(POINT{x, y});
        }
        imgFree(copy);
        return pixels;
    }

    // The disc's level at the centre of file n's disc in the buffer.
    DWORD levelAtDisc(int n) const { return bmpReadPixel(buffer, discCentre(n).x, discCentre(n).y, 1); }

    WORD buffer = KPX_NO_BUFFER;
    HWND view = nullptr;
    std::deque<std::string> answers;
    std::vector<std::string> titles, offered;
    char firstName[MAX_PATH] = "";
    char lastName[MAX_PATH] = "";
};

TEST_F(ObjectTracer, OutlineOfEachFrameFollowsTheDisc) {
    const fs::path folder = writeDiscs("run", {"9", "10", "11", "12"});
    pixutil::TracerSearch search;
    search.rayLength = kRay;
    // Starting from the disc of the frame before, as the tracer does.
    for (int n = 9; n <= 12; ++n) {
        ASSERT_TRUE(imgLoad(buffer, (folder / ("run" + std::to_string(n) + ".tif")).string().c_str()));
        const auto found = pixutil::findRoundObject(buffer, discCentre(n - 1), search);
        ASSERT_TRUE(found) << n;
        EXPECT_LE(std::abs(found->position.x - discCentre(n).x), 1) << n;
        EXPECT_LE(std::abs(found->position.y - discCentre(n).y), 1) << n;
        EXPECT_GE(found->outline.size(), 22u) << n;
        for (POINT p : found->outline) EXPECT_LE(std::abs(offRim(p, n)), kRimBand) << n << ": " << p.x << "," << p.y;
    }
}

TEST_F(ObjectTracer, FollowsTheDiscThroughUnpaddedNumbers) {
    const fs::path folder = writeDiscs("run", {"9", "10", "11", "12"});
    drawRectangleAround(9);
    EXPECT_EQ(trace(folder / "run9.tif", folder / "run12.tif"), BMPX_TRACE_DONE);
    EXPECT_EQ(titles, (std::vector<std::string>{"Select First File For Tracing", "Select Last File For Tracing"}));
    EXPECT_EQ(offered.at(1), (folder / "run9.tif").string()) << "the last file starts from the first";
    EXPECT_EQ(std::string(firstName), (folder / "run9.tif").string());
    EXPECT_EQ(std::string(lastName), (folder / "run12.tif").string());
    EXPECT_EQ(levelAtDisc(12), 200u) << "the last file stays in the buffer";
    const std::vector<POINT> outline = outlinePixels();
    ASSERT_FALSE(outline.empty());
    for (POINT p : outline) EXPECT_LE(std::abs(offRim(p, 12)), kRimBand + 1.0) << p.x << "," << p.y;
}

TEST_F(ObjectTracer, RunsBackwardsThroughPaddedNumbers) {
    const fs::path folder = writeDiscs("img", {"005", "004", "003", "002", "001"});
    std::strcpy(lastName, (folder / "img001.tif").string().c_str());
    drawRectangleAround(5);
    EXPECT_EQ(trace(folder / "img005.tif", folder / "img001.tif"), BMPX_TRACE_DONE);
    EXPECT_EQ(offered.at(1), (folder / "img001.tif").string()) << "the last name given";
    EXPECT_EQ(levelAtDisc(1), 200u);
    for (POINT p : outlinePixels()) EXPECT_LE(std::abs(offRim(p, 1)), kRimBand + 1.0) << p.x << "," << p.y;
}

TEST_F(ObjectTracer, MissingFileEndsWithTwoNamingIt) {
    const fs::path folder = writeDiscs("run", {"9", "10", "12"});
    drawRectangleAround(9);
    orvtest::MessageBoxScript boxes;
    boxes.answers = {IDOK};
    EXPECT_EQ(trace(folder / "run9.tif", folder / "run12.tif"), BMPX_TRACE_LOAD_FAILED);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].find((folder / "run11.tif").string()), std::string::npos) << boxes.boxes[0];
}

TEST_F(ObjectTracer, CancelsAnswerZero) {
    const fs::path folder = writeDiscs("run", {"1", "2"});
    fs::create_directories(orvtest::tempDir() / "other");
    fs::copy_file(folder / "run2.tif", orvtest::tempDir() / "other/run2.tif");
    struct Case {
        const char* what;
        std::deque<std::string> answers;
    };
    const Case cases[] = {
        {"first file cancelled", {""}},
        {"last file cancelled", {(folder / "run1.tif").string(), ""}},
        {"last file elsewhere", {(folder / "run1.tif").string(), (orvtest::tempDir() / "other/run2.tif").string()}},
    };
    for (const Case& c : cases) {
        answers = c.answers;
        EXPECT_EQ(bmpxObjectTracer(buffer, nullptr, nullptr), BMPX_TRACE_CANCELLED) << c.what;
    }
    drawRectangleAround(1, WM_MBUTTONDOWN);
    EXPECT_EQ(trace(folder / "run1.tif", folder / "run2.tif"), BMPX_TRACE_CANCELLED) << "rectangle not confirmed";
    EXPECT_EQ(ovlGetSize(buffer), 0u) << "nothing traced";
}

}  // namespace
}  // namespace object_tracer_test

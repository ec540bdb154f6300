// The separation line editor driven by mouse messages posted to the view
// and commands posted to its dialog once it shows: the tools change the
// network, OK writes what is left into the destination.
#include "imgproc_fixture.h"

#include <imgproc/filters.h>
#include <imgproc/separator_edit.h>
#include <kpx/display.h>
#include <kpx/mouse.h>
#include <kpx/views.h>
#include <win/modal_answers.h>
#include <windows.h>

#include <orvtest/orvtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using imgproctest::greyImage;
using imgproctest::greyValues;
using imgproctest::ScopedImage;

constexpr int kSide = 96;
constexpr int kZoom = 2;

// Three bright discs with rounded profiles, touching pairwise: their lines
// meet at one junction below the middle of the top pair and run out to
// the top, the lower left and the lower right edges.
std::vector<uint32_t> threeDiscs()
{
    const double centres[3][2] = {{30, 30}, {66, 30}, {48, 62}};
    std::vector<uint32_t> values(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            double v = 40;
            for (const auto& c : centres) {
                const double d = std::hypot(x - c[0], y - c[1]) / 22.0;
                if (d < 1)
                    v = std::max(v, 40 + 200 * std::sqrt(1 - d * d));
            }
            values[size_t(y) * kSide + size_t(x)] = uint32_t(std::lround(v));
        }
    return values;
}

// One editing run: what happens once the dialog shows, and how it ends.
struct Editing {
    std::function<void(HWND dialog, HWND view)> act;
    int answer = IDOK;
    bool saw = false;
};

class LineEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(viewSetImage(1, source));
        monitor = FindWindow("KpxMonitor", "Images");
        ASSERT_NE(monitor, nullptr);
        SetWindowPos(monitor, nullptr, 0, 0, 400, 400, SWP_NOMOVE | SWP_NOZORDER);
        view = FindWindowEx(monitor, nullptr, "KpxView", nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(viewSetZoom(1, kZoom));
        ASSERT_TRUE(viewSetScroll(1, 0, 0, 0));
        ASSERT_TRUE(viewSetFocus(1));
    }
    void TearDown() override
    {
        winSetModalDialogHandler(nullptr, nullptr);
        DestroyWindow(monitor);
        mouSetContext(0);
    }

    // Runs the editor on the discs into a new destination; its pixels.
    std::vector<uint32_t> edit(Editing& run, unsigned expected = 1, const char* name = nullptr)
    {
        ScopedImage destination(imgAlloc(kSide, kSide, 1));
        current = &run;
        winSetModalDialogHandler(
            [](HWND dialog, void* self) {
                auto* test = static_cast<LineEditor*>(self);
                test->current->saw = true;
                if (test->current->act)
                    test->current->act(dialog, test->view);
                return test->current->answer;
            },
            this);
        EXPECT_EQ(imgSep_Edit(source, destination, name), expected);
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_TRUE(run.saw);
        EXPECT_EQ(viewGetImage(1), source.number) << "the view shows the source again";
        return greyValues(destination, kSide, kSide, 1);
    }

    // Posts a mouse message at image pixel (x, y) of the view.
    static void mouse(HWND view, UINT message, int x, int y, WPARAM keys = 0)
    {
        PostMessage(view, message, keys, MAKELPARAM(kZoom * x + 1, kZoom * y + 1));
    }
    static void click(HWND view, int x, int y, WPARAM keys = 0)
    {
        mouse(view, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
        mouse(view, WM_LBUTTONUP, x, y, keys);
    }
    static void rightClick(HWND view, int x, int y, WPARAM keys = 0)
    {
        mouse(view, WM_RBUTTONDOWN, x, y, keys | MK_RBUTTON);
        mouse(view, WM_RBUTTONUP, x, y, keys);
    }
    static void command(HWND dialog, int id) { PostMessage(dialog, WM_COMMAND, WPARAM(id), 0); }

    static int count(const std::vector<uint32_t>& pixels, uint32_t value, int x0 = 0, int y0 = 0, int x1 = kSide,
                     int y1 = kSide)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += pixels[size_t(y) * kSide + size_t(x)] == value;
        return n;
    }

    ScopedImage source{greyImage(kSide, kSide, 1, threeDiscs())};
    HWND monitor = nullptr;
    HWND view = nullptr;
    Editing* current = nullptr;
};

// The three branches of the network: above the junction, lower left and
// lower right, as areas of the image.
struct Area {
    int x0, y0, x1, y1;
};
constexpr Area kTop{36, 0, 60, 30};
constexpr Area kLowerLeft{0, 56, 40, 96};
constexpr Area kLowerRight{56, 56, 96, 96};

int linesIn(const std::vector<uint32_t>& pixels, Area a)
{
    int n = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x)
            n += pixels[size_t(y) * kSide + size_t(x)] == 255;
    return n;
}

TEST_F(LineEditor, OkWithoutEditingWritesTheSeparatorsLines)
{
    // The view while the dialog shows: the lines in orange over the discs
    // (kept as a picture with ORVANTIX_KEEP_TEST_FILES).
    Editing run;
    COLORREF junction = 0, disc = 0;
    run.act = [&](HWND, HWND) {
        const std::string picture = (orvtest::tempDir() / "line_editor.png").string();
        EXPECT_TRUE(winRenderWindowToImage(monitor, picture.c_str()));
        HDC dc = GetDC(view);
        junction = GetPixel(dc, kZoom * 48 + 1, kZoom * 5 + 1);
        disc = GetPixel(dc, kZoom * 30 + 1, kZoom * 30 + 1);
        ReleaseDC(view, dc);
    };
    const std::vector<uint32_t> lines = edit(run);
    EXPECT_EQ(junction, RGB(255, 64, 0));
    EXPECT_EQ(disc, RGB(240, 240, 240)) << "the disc's centre, 240, has its overlay bit clear";
    MILLFN_DESC separator;
    millfnSetSeparator(&separator);
    void* record = separator.load(nullptr);
    ScopedImage reference(imgAlloc(kSide, kSide, 1));
    ASSERT_EQ(separator.execute(source, reference, record, 0), 1);
    separator.free(&record);
    EXPECT_EQ(lines, greyValues(reference, kSide, kSide, 1));
    EXPECT_EQ(count(lines, 0) + count(lines, 255), kSide * kSide);
    EXPECT_GT(linesIn(lines, kTop), 10);
    EXPECT_GT(linesIn(lines, kLowerLeft), 10);
    EXPECT_GT(linesIn(lines, kLowerRight), 10);
}

TEST_F(LineEditor, PickRemovesOneSegmentAndShiftRightUndoesIt)
{
    Editing plain;
    const std::vector<uint32_t> all = edit(plain);

    struct Case {
        const char* what;
        std::function<void(HWND)> clicks;  // on the view while the pick tool runs
        bool topRemoved;
        int beeps;
    };
    const Case cases[] = {
        {"pick", [](HWND v) { click(v, 48, 8); }, true, 0},
        {"pick, undo", [](HWND v) { click(v, 48, 8); rightClick(v, 48, 8, MK_SHIFT); }, false, 0},
        {"pick, undo, pick", [](HWND v) { click(v, 48, 8); rightClick(v, 48, 8, MK_SHIFT); click(v, 48, 8); }, true, 0},
        {"undo with nothing to undo", [](HWND v) { rightClick(v, 48, 8, MK_SHIFT); }, false, 1},
    };
    for (const Case& c : cases) {
        Editing run;
        run.act = [&](HWND dialog, HWND view) {
            command(dialog, 1252);
            c.clicks(view);
            rightClick(view, 5, 5);  // leaves the tool
        };
        const int beeps = int(winBeepCount());
        const std::vector<uint32_t> edited = edit(run);
        EXPECT_EQ(linesIn(edited, kTop), c.topRemoved ? 0 : linesIn(all, kTop)) << c.what;
        EXPECT_EQ(linesIn(edited, kLowerLeft), linesIn(all, kLowerLeft)) << c.what;
        EXPECT_EQ(linesIn(edited, kLowerRight), linesIn(all, kLowerRight)) << c.what;
        for (size_t i = 0; i < all.size(); ++i)
            ASSERT_TRUE(edited[i] == 0 || all[i] == 255) << c.what << ": nothing new at " << i;
        EXPECT_EQ(int(winBeepCount()) - beeps, c.beeps) << c.what;
    }
}

TEST_F(LineEditor, NoneAndAllButtonsThenConnectRestoresAPath)
{
    Editing none;
    none.act = [](HWND dialog, HWND) { command(dialog, 1259); };
    EXPECT_EQ(count(edit(none), 255), 0);

    Editing again;
    again.act = [](HWND dialog, HWND) {
        command(dialog, 1259);
        command(dialog, 1260);
    };
    Editing plain;
    EXPECT_EQ(edit(again), edit(plain));
    const std::vector<uint32_t> all = edit(plain);

    // With every line off, the connect tool from the top end to the lower
    // left end walks through the junction; a click commits the path.
    Editing connect;
    connect.act = [](HWND dialog, HWND view) {
        command(dialog, 1259);
        command(dialog, 1257);
        click(view, 48, 0);                      // the start: the top end
        mouse(view, WM_MOUSEMOVE, 30, 95);      // shows the path to the lower left end
        mouse(view, WM_MOUSEMOVE, 10, 95);
        click(view, 10, 95);                     // commits it
        rightClick(view, 10, 95);                // clears the start
        rightClick(view, 10, 95);                // leaves the tool
    };
    const std::vector<uint32_t> path = edit(connect);
    EXPECT_EQ(linesIn(path, kTop), linesIn(all, kTop));
    EXPECT_EQ(linesIn(path, kLowerLeft), linesIn(all, kLowerLeft));
    EXPECT_EQ(linesIn(path, kLowerRight), 0);
}

TEST_F(LineEditor, PolygonDrawsAStraightLineAndCircleAndJunctionRemove)
{
    Editing plain;
    const std::vector<uint32_t> all = edit(plain);

    Editing polygon;
    polygon.act = [](HWND dialog, HWND view) {
        command(dialog, 1254);
        click(view, 5, 40);
        mouse(view, WM_LBUTTONDOWN, 25, 40, MK_LBUTTON);
        mouse(view, WM_LBUTTONDBLCLK, 25, 40, MK_LBUTTON);  // ends the polyline
        mouse(view, WM_LBUTTONUP, 25, 40);
        rightClick(view, 5, 5);  // no polyline: leaves the tool
    };
    const std::vector<uint32_t> drawn = edit(polygon);
    for (int x = 5; x <= 25; ++x)
        EXPECT_EQ(drawn[40 * kSide + size_t(x)], 255u) << x;
    EXPECT_EQ(count(drawn, 255), count(all, 255) + 21);

    // A circle of radius 10 (the default) at the top branch's middle: only
    // that branch loses pixels, none farther than 10 pixels from the centre.
    Editing circle;
    circle.act = [](HWND dialog, HWND view) {
        command(dialog, 1253);
        click(view, 48, 12);
        rightClick(view, 5, 5);
    };
    const std::vector<uint32_t> cut = edit(circle);
    EXPECT_EQ(linesIn(cut, kTop), 0);
    EXPECT_EQ(linesIn(cut, kLowerLeft), linesIn(all, kLowerLeft));

    // The junction tool at the junction removes every segment there.
    Editing junction;
    junction.act = [&](HWND dialog, HWND view) {
        command(dialog, 1258);
        int jx = 0, jy = 0, best = 0;
        // The junction: the line pixel with the most line neighbours.
        for (int y = 1; y + 1 < kSide; ++y)
            for (int x = 1; x + 1 < kSide; ++x) {
                if (all[size_t(y) * kSide + size_t(x)] != 255)
                    continue;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        n += all[size_t(y + dy) * kSide + size_t(x + dx)] == 255;
                if (n > best) {
                    best = n;
                    jx = x;
                    jy = y;
                }
            }
        mouse(view, WM_LBUTTONDOWN, jx, jy, MK_LBUTTON);
        mouse(view, WM_MOUSEMOVE, jx, jy + 1, MK_LBUTTON);
        mouse(view, WM_LBUTTONUP, jx, jy + 1);
        rightClick(view, 5, 5);
    };
    EXPECT_EQ(count(edit(junction), 255), 0);
}

TEST_F(LineEditor, OutputModesOfTheStoredRecordAndCancel)
{
    Editing plain;
    const std::vector<uint32_t> lines = edit(plain);
    const std::vector<uint32_t> discs = threeDiscs();
    struct Case {
        int mode;
        uint32_t onLine;  // what a line pixel becomes (else the source, or 255 - line)
    };
    for (Case c : {Case{1, 0}, Case{3, 0}, Case{4, 255}}) {
        const std::string name = "mode" + std::to_string(c.mode);
        orvtest::writeFile(orvtest::homeDir() / "Process" / (name + ".Sep"),
                           "[Separator]\nProfile=1\nSmooth=2\nF-C=10\nBright=" + std::to_string(c.mode) + "\n");
        Editing run;
        const std::vector<uint32_t> result = edit(run, 1, name.c_str());
        for (size_t i = 0; i < lines.size(); ++i) {
            const uint32_t off = c.mode == 1 ? 255 : discs[i];
            ASSERT_EQ(result[i], lines[i] == 255 ? c.onLine : off) << "mode " << c.mode << " at " << i;
        }
    }

    Editing cancel;
    cancel.act = [](HWND dialog, HWND) { command(dialog, 1259); };
    cancel.answer = IDCANCEL;
    EXPECT_EQ(count(edit(cancel, 2), 0), kSide * kSide) << "Cancel leaves the destination";
    ScopedImage other(imgAlloc(4, 4, 1));
    EXPECT_EQ(imgSep_Edit(source, other, "missing"), 0u);
}

}  // namespace

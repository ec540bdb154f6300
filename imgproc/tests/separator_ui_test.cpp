// The separator's dialog and its line editor, driven inside their modal
// loops: the preview's red lines on the image, the result hook, the
// hand-over to the editor; the editor's tools by mouse messages posted to
// the view and commands posted to its dialog once it shows, OK writing what
// is left into the destination.
#include "imgproc_fixture.h"

#include <imgproc/filters.h>
#include <kpx/buffers.h>
#include <imgproc/separator.h>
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

namespace separator_ui_test {

using imgproctest::greyImage;
using imgproctest::greyValues;
using imgproctest::ScopedImage;

constexpr int kSide = 96;
// SetUp gives the view this zoom and a zero scroll, so image pixel x covers the client columns 2x
// and 2x + 1. The helpers mouse() and shownAt() compute their positions from that and go wrong if
// a test changes zoom or scroll.
constexpr int kZoom = 2;

// Three bright discs with rounded profiles, touching pairwise: their lines
// meet at one junction below the middle of the top pair and run out to
// the top, the lower left and the lower right edges.
std::vector<uint32_t> threeDiscs()
{
    // The centres lie 36 to 37 pixels apart and the radius is 22, so neighbouring discs overlap
    // and leave a saddle between them. At (48, 30), halfway between the top pair, d is 18 / 22 and
    // the value 40 + 200 * 0.575 = 155, against 240 at a centre and 40 outside.
    const double centres[3][2] = {{30, 30}, {66, 30}, {48, 62}};
    std::vector<uint32_t> values(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            double v = 40;
            for (const auto& c : centres) {
                const double d = std::hypot(x - c[0], y - c[1]) / 22.0;
                // Outside a disc the square root would have a negative argument. The maximum lets
                // the nearer disc win where two overlap.
                if (d < 1)
                    v = std::max(v, 40 + 200 * std::sqrt(1 - d * d));
            }
            values[size_t(y) * kSide + size_t(x)] = uint32_t(std::lround(v));
        }
    return values;
}

// One editing run: what happens once the dialog shows, and how it ends.
struct Editing {
    // Runs inside the modal dialog handler. The tests' actions post messages and return, so the
    // answer is given before those messages are worked off; the tests rely on the editor handling
    // them first and ending afterwards.
    std::function<void(HWND dialog, HWND view)> act;
    int answer = IDOK;
    // Set by the handler, so edit() can tell a dialog that showed from a call that returned
    // without opening one.
    bool saw = false;
};

// The fixture shows a fresh disc image in view 1 and answers the modal dialogs from a handler.
// edit() calls the line editor directly and returns the destination's pixels; separate() runs the
// separator's dialog, from which the editor can be opened. Both block until the dialog has ended,
// so whatever a test does to a dialog has to happen in the callback it passes in.
class Separator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The image has to be set before the window is looked up, because FindWindow below expects
        // the monitor window to exist.
        ASSERT_TRUE(viewSetImage(1, source));
        monitor = FindWindow("KpxMonitor", "Images");
        ASSERT_NE(monitor, nullptr);
        // At zoom 2 the image takes 192 × 192 pixels, so a window of this size shows it whole and
        // any image pixel can be clicked or read.
        SetWindowPos(monitor, nullptr, 0, 0, 400, 400, SWP_NOMOVE | SWP_NOZORDER);
        view = FindWindowEx(monitor, nullptr, "KpxView", nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(viewSetZoom(1, kZoom));
        ASSERT_TRUE(viewSetScroll(1, 0, 0, 0));
        ASSERT_TRUE(viewSetFocus(1));
    }
    void TearDown() override
    {
        // The handler's context is this fixture, so it must not stay installed after the test,
        // even when an assertion ended the test early.
        winSetModalDialogHandler(nullptr, nullptr);
        DestroyWindow(monitor);
        mouSetContext(0);
    }

    // Runs the editor on the discs into a new destination; its pixels.
    std::vector<uint32_t> edit(Editing& run, unsigned expected = 1, const char* name = nullptr,
                               WORD image = KPX_NO_BUFFER)
    {
        // The Cancel test counts zeros in this buffer, so it depends on a newly allocated image
        // starting out as zeros.
        ScopedImage destination(imgAlloc(kSide, kSide, 1));
        // The handler is passed as a plain function and cannot capture, so it reaches the caller's
        // run through the fixture. The pointer is good just for the duration of this call.
        current = &run;
        winSetModalDialogHandler(
            [](HWND dialog, void* self) {
                auto* test = static_cast<Separator*>(self);
                test->current->saw = true;
                if (test->current->act)
                    test->current->act(dialog, test->view);
                return test->current->answer;
            },
            this);
        // A data member cannot be a default argument, so KPX_NO_BUFFER stands for the fixture's
        // source. A null name means the default set; otherwise it names a .Sep file in the Process
        // folder. The expected result is 1 after OK and 2 after Cancel.
        EXPECT_EQ(imgSep_Edit(image == KPX_NO_BUFFER ? source.number : image, destination, name), expected);
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_TRUE(run.saw);
        // This holds for a run on another image too: the view had the source before the editor
        // opened and must get it back.
        EXPECT_EQ(viewGetImage(1), source.number) << "the view shows the source again";
        return greyValues(destination, kSide, kSide, 1);
    }

    // Runs the separator's dialog; `onDialog` sees each dialog as it shows
    // (its caption tells which) and names the button to press.
    int separate(WORD image, WORD destination, DWORD showExecute, DWORD offerEdit,
                 std::function<int(HWND dialog, const std::string& caption)> onDialog)
    {
        drive(std::move(onDialog));
        const int code = fltDefineSeparator(nullptr, image, destination, showExecute, offerEdit);
        winSetModalDialogHandler(nullptr, nullptr);
        return code;
    }

    // Installs the handler and leaves it in place, for tests that start the dialog themselves;
    // they must remove it afterwards. The handler is called again for a dialog opened from the
    // first one, so one callback may see several.
    void drive(std::function<int(HWND dialog, const std::string& caption)> onDialog)
    {
        driver = std::move(onDialog);
        winSetModalDialogHandler(
            [](HWND dialog, void* self) {
                char caption[128] = "";
                GetWindowText(dialog, caption, sizeof caption);
                return static_cast<Separator*>(self)->driver(dialog, caption);
            },
            this);
    }

    // Posts a mouse message at image pixel (x, y) of the view.
    static void mouse(HWND view, UINT message, int x, int y, WPARAM keys = 0)
    {
        // The added 1 picks the second of the two client pixels: image pixel (48, 8) becomes (97,
        // 17), and 97 / 2 is 48 again. Posting keeps the messages in the order of the calls,
        // behind a command that starts a tool.
        PostMessage(view, message, keys, MAKELPARAM(kZoom * x + 1, kZoom * y + 1));
    }
    static void click(HWND view, int x, int y, WPARAM keys = 0)
    {
        // As in real mouse input, the button's own flag is set in the down message and absent from
        // the up message. Shift, when given, is in both.
        mouse(view, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
        mouse(view, WM_LBUTTONUP, x, y, keys);
    }
    static void rightClick(HWND view, int x, int y, WPARAM keys = 0)
    {
        mouse(view, WM_RBUTTONDOWN, x, y, keys | MK_RBUTTON);
        mouse(view, WM_RBUTTONUP, x, y, keys);
    }
    // A zero high word in the command reads as a button click. It is posted, not sent, so that it
    // takes its turn among the mouse messages.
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

    // Created with the fixture, before SetUp, and released after TearDown has destroyed the window
    // that shows it. gtest builds a new fixture for each test, so edits do not carry over.
    ScopedImage source{greyImage(kSide, kSide, 1, threeDiscs())};
    HWND monitor = nullptr;
    HWND view = nullptr;
    Editing* current = nullptr;
    // Kept as a member because the handler calls it for as long as the dialogs run, after drive()
    // has returned.
    std::function<int(HWND, const std::string&)> driver;
};

// The three branches of the network: above the junction, lower left and
// lower right, as areas of the image.
struct Area {
    // The bounds are half-open: x1 and y1 are the first column and row outside the area.
    int x0, y0, x1, y1;
};
// The three areas do not overlap and leave out the surroundings of the junction, near (48, 41),
// the point equally far from the three centres. A count in one area therefore speaks for one
// branch.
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

// The separator's lines on the discs with the default set.
std::vector<uint32_t> separatorLines(WORD source)
{
    // Reaches the separator through its filter descriptor and not through the editor, which gives
    // the tests an independent reference. The source must hold its own pixels at this point, not a
    // dialog's preview.
    MILLFN_DESC separator;
    millfnSetSeparator(&separator);
    void* record = separator.load(nullptr);
    ScopedImage lines(imgAlloc(kSide, kSide, 1));
    EXPECT_EQ(separator.execute(source, lines, record, 0), 1);
    // The record that load() returned belongs to the caller and goes back through the same
    // descriptor.
    separator.free(&record);
    return greyValues(lines, kSide, kSide, 1);
}

COLORREF shownAt(HWND view, int x, int y, int zoom)
{
    dspUpdateIdle();
    // UpdateWindow paints an invalid area at once, without waiting for the message loop. Without
    // it GetPixel could read the picture from before the dialog's last change.
    UpdateWindow(view);
    HDC dc = GetDC(view);
    // Half a zoom step further is the middle of the enlarged pixel: at zoom 2, image pixel (48, 5)
    // is read at (97, 11).
    const COLORREF c = GetPixel(dc, zoom * x + zoom / 2, zoom * y + zoom / 2);
    ReleaseDC(view, dc);
    return c;
}

// The junction: the line pixel with the most line neighbours.
POINT junctionOf(const std::vector<uint32_t>& lines)
{
    POINT best{0, 0};
    int most = 0;
    // The outermost rows and columns are left out so that the 3 × 3 neighbourhood stays inside the
    // image.
    for (int y = 1; y + 1 < kSide; ++y)
        for (int x = 1; x + 1 < kSide; ++x) {
            if (lines[size_t(y) * kSide + size_t(x)] != 255)
                continue;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    n += lines[size_t(y + dy) * kSide + size_t(x + dx)] == 255;
            // The count includes the pixel itself, which adds the same 1 to each candidate. On a
            // tie the first in row order stays; without any line the result is (0, 0).
            if (n > most) {
                most = n;
                best = POINT{x, y};
            }
        }
    return best;
}

TEST_F(Separator, EditorOkWithoutEditingWritesTheSeparatorsLines)
{
    // The view while the dialog shows: the lines in orange over the discs
    // (kept as a picture with ORVANTIX_KEEP_TEST_FILES).
    Editing run;
    // The two samples are a pixel of the top line at (48, 5) and the centre of the upper left disc
    // at (30, 30). They are taken while the dialog is open, because the view shows the plain
    // source again afterwards.
    COLORREF junction = 0, disc = 0;
    run.act = [&](HWND, HWND) {
        const std::string picture = (orvtest::tempDir() / "line_editor.png").string();
        EXPECT_TRUE(winRenderWindowToImage(monitor, picture.c_str()));
        junction = shownAt(view, 48, 5, kZoom);
        disc = shownAt(view, 30, 30, kZoom);
    };
    const std::vector<uint32_t> lines = edit(run);
    EXPECT_EQ(junction, RGB(255, 64, 0));
    EXPECT_EQ(disc, RGB(240, 240, 240)) << "the disc's centre, 240, has its overlay bit clear";
    EXPECT_EQ(lines, separatorLines(source));
    // The default set writes a pure mask, so zeros and 255s together must make up the whole image.
    EXPECT_EQ(count(lines, 0) + count(lines, 255), kSide * kSide);
    EXPECT_GT(linesIn(lines, kTop), 10);
    EXPECT_GT(linesIn(lines, kLowerLeft), 10);
    EXPECT_GT(linesIn(lines, kLowerRight), 10);
}

// Each case is a complete editor run that separates the image anew, so the cases do not build on
// each other. The unedited result serves as the reference for all of them.
TEST_F(Separator, EditorPickRemovesOneSegmentAndShiftRightUndoesIt)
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
        // The beep counter keeps running through the process, so the case looks at the difference.
        const int beeps = int(winBeepCount());
        const std::vector<uint32_t> edited = edit(run);
        EXPECT_EQ(linesIn(edited, kTop), c.topRemoved ? 0 : linesIn(all, kTop)) << c.what;
        EXPECT_EQ(linesIn(edited, kLowerLeft), linesIn(all, kLowerLeft)) << c.what;
        EXPECT_EQ(linesIn(edited, kLowerRight), linesIn(all, kLowerRight)) << c.what;
        // Picking may take lines away but not add any: a pixel that is set after the edit must
        // have been set in the unedited result.
        for (size_t i = 0; i < all.size(); ++i)
            ASSERT_TRUE(edited[i] == 0 || all[i] == 255) << c.what << ": nothing new at " << i;
        EXPECT_EQ(int(winBeepCount()) - beeps, c.beeps) << c.what;
    }
}

TEST_F(Separator, EditorNoneAndAllButtonsThenConnectRestoresAPath)
{
    Editing none;
    none.act = [](HWND dialog, HWND) { command(dialog, 1259); };
    EXPECT_EQ(count(edit(none), 255), 0);

    // Switching everything off first matters here, since the lines start switched on and the
    // button for all of them alone would change nothing.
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
    // Switching the lines off hides them from the result but leaves them known to the editor, and
    // the connect tool finds its way along them.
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
    // The path turns at the junction into the lower left branch, so the third branch has to stay
    // off.
    EXPECT_EQ(linesIn(path, kLowerRight), 0);
}

TEST_F(Separator, EditorPolygonDrawsAStraightLineAndCircleAndJunctionRemove)
{
    Editing plain;
    const std::vector<uint32_t> all = edit(plain);

    Editing polygon;
    polygon.act = [](HWND dialog, HWND view) {
        command(dialog, 1254);
        click(view, 5, 40);
        // The second corner and the double click fall on the same pixel, so the double click ends
        // the polyline without adding another stretch.
        mouse(view, WM_LBUTTONDOWN, 25, 40, MK_LBUTTON);
        mouse(view, WM_LBUTTONDBLCLK, 25, 40, MK_LBUTTON);  // ends the polyline
        mouse(view, WM_LBUTTONUP, 25, 40);
        rightClick(view, 5, 5);  // no polyline: leaves the tool
    };
    const std::vector<uint32_t> drawn = edit(polygon);
    for (int x = 5; x <= 25; ++x)
        EXPECT_EQ(drawn[40 * kSide + size_t(x)], 255u) << x;
    // Columns 5 to 25 inclusive are 21 pixels. The exact sum also shows that none of them was a
    // line before and that no other line changed.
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
    // The circle spans rows 2 to 22 while this area reaches from row 0 to 29. Zero here means the
    // tool takes the whole segment it touches, not just the part inside the circle.
    EXPECT_EQ(linesIn(cut, kTop), 0);
    EXPECT_EQ(linesIn(cut, kLowerLeft), linesIn(all, kLowerLeft));

    // The junction tool at the junction removes every segment there.
    Editing junction;
    junction.act = [&](HWND dialog, HWND view) {
        command(dialog, 1258);
        const POINT j = junctionOf(all);
        const int jx = j.x, jy = j.y;
        mouse(view, WM_LBUTTONDOWN, jx, jy, MK_LBUTTON);
        mouse(view, WM_MOUSEMOVE, jx, jy + 1, MK_LBUTTON);
        mouse(view, WM_LBUTTONUP, jx, jy + 1);
        rightClick(view, 5, 5);
    };
    // The three branches all end at this junction, so removing its segments empties the network.
    EXPECT_EQ(count(edit(junction), 255), 0);
}

TEST_F(Separator, EditorCircleShrunkWhileHeldCatchesAgainAndKeepsItsRadius)
{
    Editing plain;
    const std::vector<uint32_t> all = edit(plain);
    const POINT j = junctionOf(all);
    // Six pixels from the junction lies between the two radii used below: a circle of 10 reaches
    // past the junction into the other branches, a circle of 2 stays clear of it.
    const POINT above{j.x, j.y - 6};  // on the top branch

    // The default radius, 10, reaches every branch from there.
    Editing wide;
    wide.act = [&](HWND dialog, HWND view) {
        command(dialog, 1253);
        click(view, above.x, above.y);
        rightClick(view, 5, 5);
    };
    // This needs the radius still at its default of 10 when the test starts.
    EXPECT_EQ(count(edit(wide), 255), 0);

    // Shrunk to the smallest radius, 2, while the button is held: the first
    // catch is undone and only the top branch goes.
    Editing narrow;
    narrow.act = [&](HWND dialog, HWND view) {
        command(dialog, 1253);
        mouse(view, WM_LBUTTONDOWN, above.x, above.y, MK_LBUTTON);
        mouse(view, WM_MOUSEMOVE, above.x + 1, above.y, MK_LBUTTON);
        mouse(view, WM_LBUTTONUP, above.x + 1, above.y);
        rightClick(view, 5, 5);
    };
    std::vector<uint32_t> edited = edit(narrow);
    EXPECT_EQ(linesIn(edited, kTop), 0);
    EXPECT_EQ(linesIn(edited, kLowerLeft), linesIn(all, kLowerLeft));
    EXPECT_EQ(linesIn(edited, kLowerRight), linesIn(all, kLowerRight));

    // The next run starts with radius 2.
    edited = edit(wide);
    // The same clicks cleared the whole network in the first wide run. That they now take just the
    // top branch shows that the radius outlives an editor run.
    EXPECT_EQ(linesIn(edited, kTop), 0);
    EXPECT_EQ(linesIn(edited, kLowerLeft), linesIn(all, kLowerLeft));

    // The brush catches along a drag from the lower right branch's end at
    // the right edge halfway to the junction.
    int edgeY = kSide / 2;
    // Searches the last column downwards from the middle for the line's end. The bound is tested
    // first, so the index stays inside the image when there is no line.
    while (edgeY < kSide && all[size_t(edgeY) * kSide + kSide - 1] != 255)
        ++edgeY;
    ASSERT_LT(edgeY, kSide);
    Editing brush;
    brush.act = [&](HWND dialog, HWND view) {
        command(dialog, 1256);
        // The drag stops halfway so that the brush does not reach the junction and catch the other
        // branches.
        const POINT from{kSide - 1, edgeY}, to{(kSide - 1 + j.x) / 2, (edgeY + j.y) / 2};
        mouse(view, WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
        // Eight interpolated moves imitate a continuous drag. Multiplying before dividing keeps
        // the steps even: with the junction at x = 48 the drag goes from 95 to 71 in steps of 3,
        // and the last move lands exactly on the end point.
        for (int k = 1; k <= 8; ++k)
            mouse(view, WM_MOUSEMOVE, from.x + (to.x - from.x) * k / 8, from.y + (to.y - from.y) * k / 8, MK_LBUTTON);
        mouse(view, WM_LBUTTONUP, to.x, to.y);
        rightClick(view, 5, 5);
    };
    edited = edit(brush);
    EXPECT_EQ(linesIn(edited, kLowerRight), 0);
    EXPECT_EQ(linesIn(edited, kTop), linesIn(all, kTop));
}

TEST_F(Separator, EditorShowsASixteenBitImageThroughItsDisplayMap)
{
    std::vector<uint32_t> wide = threeDiscs();
    // The brightest value, 240 * 200 = 48000, still fits into 16 bits.
    for (uint32_t& v : wide)
        v *= 200;
    ScopedImage sixteen(greyImage(kSide, kSide, 2, wide));
    // 51000 is 255 * 200, so each shown grey level stands for 200 steps and the view looks like
    // the 8-bit discs.
    ASSERT_TRUE(bmpSetDisplayMap(sixteen, 0, 51000, 0));
    Editing run;
    COLORREF disc = 0, line = 0;
    run.act = [&](HWND, HWND) {
        disc = shownAt(view, 30, 30, kZoom);
        line = shownAt(view, 48, 5, kZoom);
    };
    const std::vector<uint32_t> lines = edit(run, 1, nullptr, sixteen);
    EXPECT_EQ(disc, RGB(240, 240, 240)) << "48000 of 0 to 51000 shows as 240";
    EXPECT_EQ(line, RGB(255, 64, 0));
    EXPECT_GT(linesIn(lines, kTop), 10);
}

TEST_F(Separator, EditorOutputModesOfTheStoredRecordAndCancel)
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
        // The file has to exist before the editor is asked for this name. The comparison below
        // takes the lines from the default set, so apart from Bright these values must give the
        // same lines as the defaults.
        orvtest::writeFile(orvtest::homeDir() / "Process" / (name + ".Sep"),
                           "[Separator]\nProfile=1\nSmooth=2\nF-C=10\nBright=" + std::to_string(c.mode) + "\n");
        Editing run;
        const std::vector<uint32_t> result = edit(run, 1, name.c_str());
        for (size_t i = 0; i < lines.size(); ++i) {
            // Mode 1 writes black lines on white, mode 3 black lines on the source and mode 4
            // white lines on the source. A disc's centre of 240 thus becomes 255 in mode 1 and
            // stays 240 in the other two.
            const uint32_t off = c.mode == 1 ? 255 : discs[i];
            ASSERT_EQ(result[i], lines[i] == 255 ? c.onLine : off) << "mode " << c.mode << " at " << i;
        }
    }

    Editing cancel;
    cancel.act = [](HWND dialog, HWND) { command(dialog, 1259); };
    cancel.answer = IDCANCEL;
    EXPECT_EQ(count(edit(cancel, 2), 0), kSide * kSide) << "Cancel leaves the destination";
    ScopedImage other(imgAlloc(4, 4, 1));
    // No handler is installed at this point, so nothing would answer a dialog; the call has to
    // give up with 0 before it opens one.
    EXPECT_EQ(imgSep_Edit(source, other, "missing"), 0u);
}


TEST_F(Separator, DialogPreviewsRedLinesOnTheImageAndCancelPutsItBack)
{
    const std::vector<uint32_t> discs = threeDiscs();
    // Taken before the dialog opens, because the preview is drawn into the source image itself.
    const std::vector<uint32_t> lines = separatorLines(source);
    MILLFN_DESC descriptor;
    millfnSetSeparator(&descriptor);
    ASSERT_NE(descriptor.dialog, nullptr);
    bool shown = false;
    // The callback returns an int, so it can use EXPECT but not ASSERT, which needs a void
    // function.
    drive([&](HWND dialog, const std::string& caption) {
        shown = true;
        EXPECT_EQ(caption.rfind("Separator", 0), 0u) << caption;
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1122))) << "no editing through the descriptor";
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1119))) << "no hook, no result text";
        // The preview in the image: the lines at 255, everything else with
        // its lowest bit cleared; shown red over grey.
        const std::vector<uint32_t> preview = greyValues(source, kSide, kSide, 1);
        // Clearing the lowest bit keeps 255 free for the lines: a source value of 255 would become
        // 254, and the saddle's 155 becomes 154.
        for (size_t i = 0; i < preview.size(); ++i)
            EXPECT_EQ(preview[i], lines[i] == 255 ? 255u : (discs[i] & ~1u)) << i;
        EXPECT_EQ(shownAt(view, 48, 5, kZoom), RGB(255, 0, 0));
        // One filter dialog at a time.
        MILLFN_DESC rank;
        millfnSetRank(&rank);
        // Called while the separator's dialog is still running. Both attempts must return 0, and
        // the pixel read after them shows that the preview survived.
        EXPECT_EQ(rank.dialog(nullptr, source, 0), 0);
        EXPECT_EQ(fltDefineSeparator(nullptr, source, KPX_NO_BUFFER, 0, 0), 0);
        EXPECT_EQ(shownAt(view, 30, 30, kZoom), RGB(240, 240, 240));
        if (std::getenv("ORVANTIX_KEEP_TEST_FILES") != nullptr) {
            winRenderWindowToImage(monitor, (orvtest::tempDir() / "separator_preview.png").string().c_str());
            winRenderWindowToImage(dialog, (orvtest::tempDir() / "separator_dialog.png").string().c_str());
        }
        return IDCANCEL;
    });
    EXPECT_EQ(descriptor.dialog(nullptr, source, 1), IDCANCEL);
    winSetModalDialogHandler(nullptr, nullptr);
    // Without this check a dialog that did not open would skip all the expectations in the
    // callback unnoticed.
    EXPECT_TRUE(shown);
    // The preview had cleared the lowest bits, so equality here means the original pixels came
    // back and not merely the lines were wiped.
    EXPECT_EQ(greyValues(source, kSide, kSide, 1), discs);
    EXPECT_FALSE(std::filesystem::exists(orvtest::homeDir() / "Process" / "default.Sep"));
}

TEST_F(Separator, DialogPreviewsColourOnAGreyCopyAndSixteenBitThroughItsMap)
{
    const std::vector<uint32_t> discs = threeDiscs();
    const std::vector<uint32_t> lines = separatorLines(source);
    // The discs in colour (each channel the grey value) and in 16 bits
    // (times 200, shown through a map of 0 to 51000).
    ScopedImage colour(imgAlloc(kSide, kSide, 3));
    std::vector<uint32_t> wide(discs.size());
    for (int y = 0; y < kSide; ++y) {
        std::vector<BYTE> row(size_t(kSide) * 3);
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = BYTE(discs[size_t(y) * kSide + size_t(x)]);
        bmpWriteRow(colour, 0, y, kSide, row.data(), 0);
    }
    for (size_t i = 0; i < discs.size(); ++i)
        wide[i] = discs[i] * 200;
    ScopedImage sixteen(greyImage(kSide, kSide, 2, wide));
    ASSERT_TRUE(bmpSetDisplayMap(sixteen, 0, 51000, 0));

    // The view is given the image and the zoom anew in each round, since shownAt() reads at
    // positions computed for kZoom.
    for (WORD image : {colour.number, sixteen.number}) {
        ASSERT_TRUE(viewSetImage(1, image));
        ASSERT_TRUE(viewSetZoom(1, kZoom));
        COLORREF line = 0, disc = 0;
        const int code = separate(image, KPX_NO_BUFFER, 0, 0, [&](HWND, const std::string&) {
            line = shownAt(view, 48, 5, kZoom);
            disc = shownAt(view, 30, 30, kZoom);
            return IDCANCEL;
        });
        EXPECT_EQ(code, IDCANCEL);
        EXPECT_EQ(line, RGB(255, 0, 0)) << image;
        EXPECT_EQ(viewGetImage(1), image) << "the view shows the image again";
        if (image == sixteen.number) {
            EXPECT_EQ(disc, RGB(240, 240, 240)) << "240 × 200 through the map of 0 to 51000";
            EXPECT_EQ(greyValues(sixteen, kSide, kSide, 2), wide);
        } else {
            EXPECT_EQ(disc, RGB(0, 0, 0)) << "a colour image previews the chosen mode, lines on black";
        }
    }
}

TEST_F(Separator, DialogSmoothSetsTheSigmaSizeAndOkKeepsTheSet)
{
    bool sigmaBefore = true, sigmaAfter = false;
    const int code = separate(source, KPX_NO_BUFFER, 0, 0, [&](HWND dialog, const std::string&) {
        sigmaBefore = IsWindowEnabled(GetDlgItem(dialog, 1103));
        // Setting the text notifies the dialog before the call returns, so the next line already
        // sees the sigma field's new state.
        SetDlgItemText(dialog, 1101, "3");
        sigmaAfter = IsWindowEnabled(GetDlgItem(dialog, 1103));
        SendMessage(GetDlgItem(dialog, 1108), BM_CLICK, 0, 0);  // dark particles
        return IDOK;
    });
    EXPECT_EQ(code, IDOK);
    EXPECT_FALSE(sigmaBefore);
    EXPECT_TRUE(sigmaAfter);
    MILLFN_DESC descriptor;
    millfnSetSeparator(&descriptor);
    void* record = descriptor.load(nullptr);
    ASSERT_NE(record, nullptr);
    // Copied out first, because the record may not be read once free() has taken it back.
    const SEP_PARAM stored = *static_cast<SEP_PARAM*>(record);
    descriptor.free(&record);
    EXPECT_EQ(stored.uSmooth, 3u);
    // The test typed just the smooth size of 3; the dialog set this 6.0 along with it.
    EXPECT_EQ(stored.dSize, 6.0);
    EXPECT_EQ(stored.uProfile, 2u);
}

// The result hook's view of the preview: how many line pixels (254) and
// other pixels (255) it saw, as its text.
void CALLBACK countLines(WORD image, LONG value, char* text, int size)
{
    WORD width = 0, height = 0;
    bmpGetDimension(image, &width, &height);
    const std::vector<uint32_t> pixels = greyValues(image, width, height, 1);
    int lines = 0, rest = 0;
    // The conditional picks the counter to increase. A value other than 254 or 255 first sets
    // lines to -100000, so a single stray pixel spoils the text and the comparison fails.
    for (uint32_t p : pixels)
        (p == 254 ? lines : p == 255 ? rest : lines = -100000) += 1;
    std::snprintf(text, size_t(size), "%d lines, %d other, value %ld", lines, rest, long(value));
}

// Leaves the text as it was handed in, which the dialog must take as no result and hide the field.
void CALLBACK saysNothing(WORD, LONG, char*, int) {}

TEST_F(Separator, DialogShowsTheResultHooksTextOrHidesTheField)
{
    const std::vector<uint32_t> lines = separatorLines(source);
    int expectedLines = 0;
    for (uint32_t p : lines)
        expectedLines += p == 255;
    struct Case {
        SEP_RESULT_HOOK hook;
        bool shown;
        std::string text;
    };
    const Case cases[] = {
        {countLines, true,
         std::to_string(expectedLines) + " lines, " + std::to_string(kSide * kSide - expectedLines) +
             " other, value 255"},
        {saysNothing, false, ""},
    };
    for (const Case& c : cases) {
        imgSep_SetResultHook(c.hook);
        // Starts as the opposite of what is expected, so the case fails if the dialog does not
        // open and the callback does not run.
        bool visible = !c.shown;
        std::string text;
        separate(source, KPX_NO_BUFFER, 0, 0, [&](HWND dialog, const std::string&) {
            visible = IsWindowVisible(GetDlgItem(dialog, 1119));
            char buffer[128] = "";
            GetDlgItemText(dialog, 1119, buffer, sizeof buffer);
            text = buffer;
            return IDCANCEL;
        });
        EXPECT_EQ(visible, c.shown);
        if (c.shown) {
            EXPECT_EQ(text, c.text);
        }
    }
    // The hook is global to the process and would otherwise still be called in the tests that
    // follow.
    imgSep_SetResultHook(nullptr);
}

TEST_F(Separator, DialogThickensThePreviewBelowZoomOne)
{
    int atOne = 0, atThird = 0;
    for (auto [zoom, count] : {std::pair<double, int*>{1.0, &atOne}, std::pair<double, int*>{0.3, &atThird}}) {
        ASSERT_TRUE(viewSetZoom(1, zoom));
        // A structured binding cannot be captured directly before C++20, hence the copy of the
        // pointer under the same name.
        separate(source, KPX_NO_BUFFER, 0, 0, [&, count = count](HWND, const std::string&) {
            for (uint32_t p : greyValues(source, kSide, kSide, 1))
                *count += p == 255;
            return IDCANCEL;
        });
    }
    // Cancel has put the source back after both rounds, so it can be separated again for the
    // reference count.
    const std::vector<uint32_t> lines = separatorLines(source);
    int thin = 0;
    for (uint32_t p : lines)
        thin += p == 255;
    EXPECT_EQ(atOne, thin);
    EXPECT_GT(atThird, 3 * thin) << "radius 2 thickens each line pixel to about five across";
}

TEST_F(Separator, DialogEditLinesCancelReturnsToTheDialogAndOkWritesTheEditedLines)
{
    const std::vector<uint32_t> discs = threeDiscs();
    const std::vector<uint32_t> lines = separatorLines(source);
    ScopedImage destination(imgAlloc(kSide, kSide, 1));
    std::vector<std::string> seen;
    bool editEnabled = false;
    const int code = separate(source, destination, 1, 1, [&](HWND dialog, const std::string& caption) {
        // Keeps the first word of the caption, which gives the order of the dialogs as a short
        // list.
        seen.push_back(caption.substr(0, caption.find(' ')));
        if (caption.rfind("Separator", 0) == 0) {
            editEnabled = IsWindowVisible(GetDlgItem(dialog, 1122)) && IsWindowEnabled(GetDlgItem(dialog, 1122));
            // Answering with the edit button's number makes the separator's dialog open the line
            // editor.
            return 1122;
        }
        // The second dialog seen is the first editor and is cancelled. The separator's dialog then
        // comes back as the third, and the fourth, the editor again, removes the top line and ends
        // with OK.
        if (seen.size() == 2)
            return IDCANCEL;  // back to the separator's dialog
        EXPECT_EQ(greyValues(source, kSide, kSide, 1), discs) << "the editor separates the image, not the preview";
        command(dialog, 1252);
        click(view, 48, 8);
        rightClick(view, 5, 5);
        return IDOK;
    });
    // Tells an end through the editor's OK from the dialog's own IDOK, which is 1.
    EXPECT_EQ(code, 11);
    EXPECT_TRUE(editEnabled);
    EXPECT_EQ(seen, (std::vector<std::string>{"Separator", "Edit", "Separator", "Edit"}));
    const std::vector<uint32_t> edited = greyValues(destination, kSide, kSide, 1);
    EXPECT_EQ(linesIn(edited, kTop), 0);
    EXPECT_EQ(linesIn(edited, kLowerLeft), linesIn(lines, kLowerLeft));
    EXPECT_EQ(linesIn(edited, kLowerRight), linesIn(lines, kLowerRight));
    EXPECT_EQ(greyValues(source, kSide, kSide, 1), discs);

    // Editing needs a suitable image: an empty buffer stands for the
    // displayed image, and without one the dialog does not run.
    ScopedImage empty(imgAlloc(kSide, kSide, 1));
    // After this the number refers to no image, and destroying the monitor takes away the
    // displayed image that could have stood in for it.
    bmpFree(empty);
    DestroyWindow(monitor);
    EXPECT_EQ(separate(empty, destination, 1, 1, [](HWND, const std::string&) { return IDCANCEL; }), 0);
}

}  // namespace separator_ui_test

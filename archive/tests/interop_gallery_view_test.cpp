// The gallery window on a real archive: images written by Pillow filed as
// records, the window rendered to PNG and its pixels read back with Pillow.
#include <afx/frame.h>

#include "archive_fixture.h"
#include "commands.h"
#include "gallery_view.h"
#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "png_pixels.h"
#include "settings.h"
#include "zylbase/image_files.h"
#include "zylutil/stock_objects.h"

namespace {

// Class 1 thumbnails (pitch 157 x 146) in a 500 x 320 window: 3 columns,
// 2 rows.
constexpr RECT kWindow{0, 0, 500, 320};

// Tests fill the archive first and then call openWindow, so the window starts with the finished
// records.
class GalleryWindow : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // Set before any window opens, since the cell numbers used in the tests rest on the 3 by 2
        // page this size gives.
        arcUserSettings().galleryThumbnailSize = 1;
        createArchive("Gallery");
        // The archive's list owns it; its window must not delete it.
        active().m_bAutoDelete = FALSE;
    }
    // The window goes first because its view still works on the archive, which the base class
    // takes down last. The frame is null in a test that failed before opening it.
    void TearDown() override {
        if (frame) frame->DestroyWindow();  // deletes frame and view
        for (WORD b : buffers) imgFree(b);
        ArchiveTest::TearDown();
    }

    // Files an image that Pillow writes from a Python expression.
    void fileImage(const std::string& name, const std::string& pillowImage) {
        // The expression is pasted after "image = " and may go on with further lines, as the wide
        // image does to draw its blue half.
        const std::string path = (orvtest::tempDir() / (name + ".tif")).string();
        const auto made = orvtest::runTool(
            orvtest::kPython,
            {"-c", "from PIL import Image, ImageDraw\nimage = " + pillowImage + "\nimage.save('" + path + "')"});
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const WORD buffer = imgAlloc(1, 1, 3);
        // Noted before the load, so TearDown frees the buffer even when loading fails.
        buffers.push_back(buffer);
        ASSERT_TRUE(imgLoad(buffer, path.c_str()));
        ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(buffer), name}), 1);
    }

    // The frame creates the view itself from the class in the context and ties it to the archive.
    // It must come from new, because a frame window deletes itself when destroyed.
    void openWindow() {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CArcVwGallery);
        context.m_pCurrentDoc = &active();
        frame = new CFrameWnd;
        // A popup without border or caption has a client area of the full 500 x 320, which the
        // expected 3 columns and 2 rows need.
        ASSERT_TRUE(frame->Create(nullptr, "Gallery", WS_POPUP | WS_VISIBLE, kWindow, nullptr, nullptr, 0, &context));
        frame->InitialUpdateFrame(&active(), TRUE);
        // The frame gives its main view this id, so the view can be found as a child window.
        view = dynamic_cast<CArcVwGallery*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
        ASSERT_NE(view, nullptr);
    }

    // The view rendered to a PNG file of the test folder.
    std::string render(const std::string& name) {
        const std::string png = (orvtest::tempDir() / (name + ".png")).string();
        EXPECT_TRUE(winRenderWindowToImage(view->m_hWnd, png.c_str()));
        return png;
    }

    // Presses and releases at the middle of the cell's thumbnail. Shift and Control travel in the
    // message's key flags, and MK_LBUTTON is left out on release because the button is then up.
    void click(int cell, UINT keys) {
        const RECT r = view->Model()->Layout().ThumbnailRect(cell);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        view->SendMessage(WM_LBUTTONUP, keys, at);
    }

    // The cells whose selection frame is drawn, of the first six.
    std::vector<int> framedCells(const std::string& png) {
        // One point per cell, 2 pixels left of the cell and 30 below its top, where the selection
        // frame runs. Cells 0 to 5 fill the 3 by 2 page.
        std::vector<POINT> at;
        for (int cell = 0; cell < 6; ++cell) {
            const RECT c = view->Model()->Layout().CellRect(cell);
            at.push_back({c.left - 2, c.top + 30});
        }
        const std::vector<COLORREF> found = arctest::pngPixels(png, at);
        std::vector<int> framed;
        // The colours come back in the order of the points, so the index is the cell. A colour
        // that is neither frame nor background fails the test, as the point then missed what it
        // should probe.
        for (int cell = 0; cell < static_cast<int>(found.size()); ++cell)
            if (found[cell] == GetSysColor(COLOR_HIGHLIGHT)) framed.push_back(cell);
            else EXPECT_EQ(found[cell], GetSysColor(COLOR_BTNFACE)) << "cell " << cell;
        return framed;
    }

    CFrameWnd* frame = nullptr;
    CArcVwGallery* view = nullptr;
    std::vector<WORD> buffers;
};

// Two images with thumbnails, then records without image; the third
// record has attached documents.
class FilledGallery : public GalleryWindow {
protected:
    // The two images take positions 0 and 1 and the added records 2 to 7, so 'record 1' stands at
    // position 2. The question about a new volume must be provided for before the first image is
    // filed.
    void SetUp() override {
        GalleryWindow::SetUp();
        acceptNewVolume();
        fileImage("Wide",
                  "Image.new('RGB', (400, 200), (255, 0, 0))\nImageDraw.Draw(image).rectangle([200, 0, 399, 199], "
                  "fill=(0, 0, 255))");
        fileImage("Tall", "Image.new('RGB', (100, 300), (0, 160, 0))");
        addRecords(active(), 6);
        const std::string sql = "UPDATE images SET [" + active().GetFieldName(11, true) + "] = 2 WHERE [" +
                                active().GetFieldName(10, true) + "] = 'record 1'";
        ASSERT_EQ(dbExecSQL(active().Database(), sql.c_str()), 0);
        // The update went straight to the database, so the archive has to query again before it
        // shows the changed value.
        ASSERT_TRUE(active().Requery(nullptr, false));
        ASSERT_EQ(active().RecordCount(), 8);
        openWindow();
    }
};

// The rectangles come from the view's own layout, so the test checks what is painted at those
// places and not the layout's arithmetic.
TEST_F(FilledGallery, ThumbnailsFittedIntoTheirCellsPlaceholderAndBadge) {
    const GalleryLayout& layout = view->Model()->Layout();
    ASSERT_EQ(layout.Columns(), 3);
    ASSERT_EQ(layout.Rows(), 2);
    const std::string png = render("gallery_page");
    // A 2:1 image leaves margins above and below in its cell, a 1:3 image left and right, and the
    // probes look for background on exactly those sides.
    const RECT wide = layout.FittedThumbnailRect(0, 400, 200), tall = layout.FittedThumbnailRect(1, 100, 300);
    const RECT spot = layout.PlaceholderRect(3), badge = layout.BadgeRect(2);
    const int wideMiddle = (wide.top + wide.bottom) / 2, tallMiddle = (tall.top + tall.bottom) / 2;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Probe {
        POINT at;
        COLORREF colour;
        const char* what;
    };
    // Points lie 5 pixels inside or 3 outside an image's edge, clear of blended edge pixels. The
    // last probe repeats the badge's paper spot in cell 3, whose record has no documents.
    const Probe probes[] = {
        {{wide.left + 5, wideMiddle}, RGB(255, 0, 0), "the wide image's left half"},
        {{wide.right - 5, wideMiddle}, RGB(0, 0, 255), "the wide image's right half"},
        {{(wide.left + wide.right) / 2, wide.top - 3}, face, "the margin above the wide image"},
        {{(wide.left + wide.right) / 2, wide.bottom + 3}, face, "the margin below the wide image"},
        {{(tall.left + tall.right) / 2, tallMiddle}, RGB(0, 160, 0), "the tall image"},
        {{tall.left - 3, tallMiddle}, face, "the margin left of the tall image"},
        {{tall.right + 3, tallMiddle}, face, "the margin right of the tall image"},
        {{spot.left + 10, spot.top + 10}, RGB(255, 255, 255), "the placeholder's picture"},
        {{spot.left + 2, spot.top + 2}, face, "the placeholder's transparent corner"},
        {{badge.left + 12, badge.top + 22}, RGB(255, 255, 255), "the badge's paper"},
        {{badge.left + 2, badge.top + 20}, face, "the badge's transparent edge"},
        {{layout.BadgeRect(3).left + 12, layout.BadgeRect(3).top + 22}, face, "no badge without documents"},
    };
    std::vector<POINT> at;
    for (const Probe& p : probes) at.push_back(p.at);
    const std::vector<COLORREF> found = arctest::pngPixels(png, at);
    // Fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(found.size(), std::size(probes));
    // Thumbnails are stored compressed: their colours may be a little off.
    const auto near = [](COLORREF a, COLORREF b) {
        // Compares red, green and blue one by one, each allowed to differ by 12: 150 passes for a
        // green of 160, 147 does not.
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12)
                return false;
        return true;
    };
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_TRUE(near(found[i], probes[i].colour)) << probes[i].what << ": " << std::hex << found[i];
}

TEST_F(FilledGallery, FramesFollowClicksAndKeys) {
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<int> framed;
        int current;
    };
    // The steps build on each other and must keep their order. Shift-click on 2 extends from the
    // current record 4, giving 2 to 4, while 4 stays current; the next key then moves from 4 to 5
    // and drops the rest. Select all takes all eight records, but only six cells are probed.
    const Step steps[] = {
        {"plain_click", [&] { click(4, 0); }, {4}, 4},
        {"shift_click", [&] { click(2, MK_SHIFT); }, {2, 3, 4}, 4},
        {"control_click", [&] { click(0, MK_CONTROL); }, {0, 2, 3, 4}, 4},
        {"next_key", [&] { view->SendMessage(WM_COMMAND, 3454); }, {5}, 5},
        {"shift_previous_key",
         [&] {
             // A command message carries no key flags, so Shift is set as key state. SendMessage
             // returns after the command is handled, and the key must be up again before the later
             // steps.
             winSetKeyDown(VK_SHIFT, true);
             view->SendMessage(WM_COMMAND, 3453);
             winSetKeyDown(VK_SHIFT, false);
         },
         {4, 5},
         5},
        {"select_all", [&] { view->SendMessage(WM_COMMAND, 3481); }, {0, 1, 2, 3, 4, 5}, 5},
        {"first_key", [&] { view->SendMessage(WM_COMMAND, 3482); }, {0}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(framedCells(render(std::string("gallery_") + step.name)), step.framed);
        EXPECT_EQ(active().CurrentPosition(), step.current);
    }
}

// With all eight records selected, moving 4 pixels counts as a drag and keeps the selection.
// Moving 3 still counts as a click, and the release leaves only record 1 selected.
TEST_F(FilledGallery, PressOnASelectedRecordSelectsItAloneUnlessDragged) {
    view->SendMessage(WM_COMMAND, 3481);
    const RECT r = view->Model()->Layout().ThumbnailRect(1);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 4, y));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x + 4, y));
    EXPECT_EQ(active().Selection().Selected().size(), 8u);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 3, y));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x + 3, y));
    EXPECT_EQ(active().Selection().Selected(), std::vector<int>{1});
    EXPECT_EQ(view->RecordAt(CPoint(x, y)), 1);
    // A point near the window's corner belongs to no record.
    EXPECT_EQ(view->RecordAt(CPoint(5, 5)), -1);
}

// The red text of an archive without records: its width in pixels, and
// centred horizontally with its baseline 4 pixels below the middle.
int emptyTextWidth(const std::string& png) {
    // Prints the box around the clearly red pixels, with right and bottom one past the last pixel.
    // Without any red pixel min fails, nothing is printed and the function returns -1, which fits
    // neither text.
    const auto found = orvtest::runTool(
        orvtest::kPython,
        {"-c", "from PIL import Image\nimage = Image.open('" + png +
                   "').convert('RGB')\nred = [(x, y) for x in range(image.width) for y in range(image.height)"
                   " if (lambda r, g, b: r > 128 and g < 64 and b < 64)(*image.getpixel((x, y)))]\n"
                   "print(min(x for x, y in red), min(y for x, y in red), max(x for x, y in red) + 1,"
                   " max(y for x, y in red) + 1)"});
    std::istringstream box(found.out);
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!(box >> left >> top >> right >> bottom)) return -1;
    EXPECT_NEAR((left + right) / 2, kWindow.right / 2, 2);
    // The window's middle is at 160, so the box must end between 161 and 168; this leaves room for
    // letters that reach below the baseline.
    EXPECT_LE(bottom, kWindow.bottom / 2 + 8);
    EXPECT_GE(bottom, kWindow.bottom / 2 + 1);
    return right - left;
}

// The width matches the painted text only as long as the view draws with this same stock font.
int textWidth(UINT id) {
    const HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, utlGetStockObject(3));
    const std::string text = arcUtil().GetString(id);
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    DeleteDC(dc);
    return size.cx;
}

TEST_F(GalleryWindow, EmptyArchiveSaysWhetherRecordsAreHidden) {
    openWindow();
    // Ink may be up to 8 pixels narrower than its text, so widths more than 10 apart keep one
    // picture from matching both texts.
    ASSERT_GT(std::abs(textWidth(4105) - textWidth(4140)), 10) << "the texts cannot be told apart";
    // The ink lies inside the text's advance width, less the side bearings.
    const auto shows = [](int ink, UINT id) { return ink <= textWidth(id) && ink >= textWidth(id) - 8; };
    EXPECT_TRUE(shows(emptyTextWidth(render("gallery_empty")), 4105));
    // Records the archive's query does not show yet: they are there, hidden.
    addRecords(active(), 2);
    // Adding records does not query the archive again, so the view is made to repaint before the
    // second picture.
    view->Invalidate(FALSE);
    EXPECT_TRUE(shows(emptyTextWidth(render("gallery_hidden")), 4140));
}

}  // namespace
